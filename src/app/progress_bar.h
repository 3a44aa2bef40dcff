#pragma once
// A one-line progress bar on a terminal; on anything else it stays silent, so logs and
// pipes see only the summary.

#include <cstdio>
#include <string>

namespace orn::app {

class ProgressBar {
public:
    ProgressBar(std::FILE* out, size_t total);
    ~ProgressBar() { finish(); }
    // Shows `done` of the total with a label (the item being worked on).
    void update(size_t done, const std::string& label);
    // Ends the bar's line.
    void finish();

private:
    std::FILE* mOut;
    size_t mTotal;
    bool mTerminal;
    bool mShown = false;
};

}  // namespace orn::app
