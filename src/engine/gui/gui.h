#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/gui/gui_event.h"
#include "engine/gui/gui_record.h"
#include "engine/gui/gui_style.h"

namespace orn::engine {

// The controls a GuiBehaviour draws in onGUI(). Outside a window they are placed from the
// screen's top-left corner down; inside one, from the window's top-left corner down. Called
// outside the GUI pass they do nothing (and a button is never pressed).
class Gui {
public:
    static const GuiEvent& currentEvent();

    // A window at rect with its contents; an empty title draws no title bar. What the contents
    // throw ends the window (balanced) and goes on to the caller.
    static void window(int id, const GuiRect& rect, std::string_view title, const std::function<void()>& contents);
    // An empty framed box at rect (absolute, outside the flow).
    static void box(const GuiRect& rect);
    static void label(std::string_view text, const GuiStyle& style = {});
    // True in the pass where the button was released over itself after being pressed on it.
    // width 0: as wide as its text.
    static bool button(std::string_view text, float width = 0);
    // A one-line field editing text (typed text reaches it while it has the focus, after a
    // click on it). A change made to text from outside shows in the field at the next pass.
    // width > 0: that wide; 0: the rest of the row; < 0: the rest of the row less -width.
    static void textField(std::string& text, float width = 0);
    // Contents in a scrolled view filling the rest of the window's height minus reserveBelow;
    // position is the scroll offset in pixels, read back after the pass.
    static void scrollView(glm::vec2& position, float reserveBelow, const std::function<void()>& contents);
    // The next control goes on the same row as the last one.
    static void sameRow();
    // The height of a row of controls, with the gap below it; the gap between controls of a row.
    static float rowHeight();
    static float spacing();
};

}  // namespace orn::engine
