#pragma once

#include <string>

namespace orn::ui {

// Draws the UI as the layout query sees it into a PNG of the screen's size: each visible widget
// in draw order, clipped by its panels, with its colour and final alpha (sprites as their
// rectangles, textures from their pixels, labels' lines in the UI font), on the dark backdrop
// of an empty screen. Writes through a temporary name; false with the reason when it could not.
bool drawSnapshot(const std::string& pngPath, std::string& error);

}  // namespace orn::ui
