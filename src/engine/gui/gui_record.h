#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace orn::engine {

// A rectangle in screen pixels from the top-left corner, y downwards.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class GuiItemKind { Window, Box, Label, Button, TextField, ScrollView };

// One thing the repaint pass drew, where, and how.
struct GuiItem {
    GuiItemKind kind;
    std::string text;  // label and button text, a text field's content, a window's title
    GuiRect rect;
    glm::vec4 color{1, 1, 1, 1};  // text colour
    float fontSize = 0;
    int windowId = -1;  // the window it was drawn in; -1 outside any window
};

// What one frame of the GUI pass drew (its repaint pass) and which buttons were pressed.
struct GuiFrameRecord {
    std::vector<GuiItem> drawn;
    std::vector<std::string> pressed;  // button texts, in the order they were pressed
};

}  // namespace orn::engine
