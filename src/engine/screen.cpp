/*
 * Keeps one process-wide display record that the getters read, setResolution replaces whole and
 * reset returns to its member defaults.
 */
#include "engine/screen.h"

#include <fmt/format.h>

#include "engine/log.h"

namespace orn::engine {

namespace {

struct Display {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
};

Display& display() {
    static Display d;
    return d;
}

}  // namespace

int Screen::width() { return display().width; }
int Screen::height() { return display().height; }
bool Screen::fullScreen() { return display().fullScreen; }

void Screen::setResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        Log::error(fmt::format("Screen.SetResolution {} x {} refused", width, height));
        return;
    }
    // All three fields change together, so a refused size leaves the old full-screen flag in place
    // too.
    display() = {width, height, fullScreen};
}

void Screen::reset() { display() = Display{}; }

}  // namespace orn::engine
