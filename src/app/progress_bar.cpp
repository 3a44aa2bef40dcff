/*
 * Redraws one terminal line in place by starting each update with a carriage return.
 */
#include "app/progress_bar.h"

#include <algorithm>

#include <unistd.h>

namespace orn::app {

ProgressBar::ProgressBar(std::FILE* out, size_t total)
    : mOut(out), mTotal(total), mTerminal(isatty(fileno(out)) != 0) {}

void ProgressBar::update(size_t done, const std::string& label) {
    if (!mTerminal || mTotal == 0) return;
    constexpr size_t width = 30;
    // 5 of 20 fills 5 * 30 / 20 = 7 cells; the cap holds if done passes the total.
    size_t filled = std::min(width, done * width / mTotal);
    std::string bar(filled, '#');
    bar.resize(width, '.');
    // A longer label keeps its last 37 characters, and the padding to 40 wipes what a longer one
    // left behind.
    std::string shown = label.size() > 40 ? "..." + label.substr(label.size() - 37) : label;
    std::fprintf(mOut, "\r[%s] %zu/%zu %-40s", bar.c_str(), done, mTotal, shown.c_str());
    std::fflush(mOut);
    mShown = true;
}

void ProgressBar::finish() {
    if (!mShown) return;
    std::fputc('\n', mOut);
    mShown = false;
}

}  // namespace orn::app
