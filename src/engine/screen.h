#pragma once

namespace orn::engine {

// The display the headless engine pretends to drive: a size and a full-screen flag that
// the host may switch. Engine::reset restores 1280 x 720, windowed.
class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    // Sizes of 0 or less are refused (logged).
    static void setResolution(int width, int height, bool fullScreen);

private:
    friend class Engine;
    static void reset();
};

}  // namespace orn::engine
