/*
 * Draws the immediate-mode controls through Dear ImGui and notes what was drawn. A drawing control
 * does nothing unless a pass is running; otherwise it calls the library and hands its rectangle to
 * record. They share the one GuiState: window sets the current window id that box and record read,
 * and textField and scrollView compare the caller's value with the one they stored last pass, to
 * tell an outside change from the user's own input.
 */
#include "engine/gui/gui.h"

#include <string>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/gui/gui_state.h"

namespace orn::engine {

namespace {

constexpr float kDefaultFontSize = 13;  // the GUI library's built-in font

// The controls run in every pass of a frame, but only the repaint pass adds items, so a control is
// not listed once per input event.
void record(GuiItemKind kind, std::string_view text, const GuiRect& rect, const glm::vec4& color = {1, 1, 1, 1},
            float fontSize = kDefaultFontSize) {
    GuiState& state = guiState();
    if (state.recording())
        state.building.drawn.push_back({kind, std::string(text), rect, color, fontSize, state.windowId});
}

// Call it right after the control: the library remembers only the last item. Its corners become
// origin and size.
GuiRect lastItemRect() {
    ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

// Ends what was begun when the scope is left, also by an exception.
template <class End>
struct Ending {
    End end;
    ~Ending() { end(); }
};
template <class End>
Ending(End) -> Ending<End>;

// A control id that stays the same from pass to pass as long as the same controls are drawn.
std::string controlId(const char* kind) { return std::string("##") + kind + std::to_string(guiState().controlCount++); }

}  // namespace

const GuiEvent& Gui::currentEvent() { return guiState().event; }

void Gui::window(int id, const GuiRect& rect, std::string_view title, const std::function<void()>& contents) {
    GuiState& state = guiState();
    if (!state.inPass) return;
    ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoSavedSettings;
    if (title.empty()) flags |= ImGuiWindowFlags_NoTitleBar;
    // The library shows only the part before ## but hashes the whole name: title Log with id 2
    // gives Log##window2. Windows may share a title, while a changed title makes a new library
    // window.
    std::string name = std::string(title) + "##window" + std::to_string(id);
    ImGui::Begin(name.c_str(), nullptr, flags);
    // Recorded before windowId changes, so the item carries the enclosing window's id.
    record(GuiItemKind::Window, title, rect);
    const int outer = state.windowId;
    state.windowId = id;
    Ending end{[&state, outer] {
        state.windowId = outer;
        ImGui::End();
    }};
    contents();
}

void Gui::box(const GuiRect& rect) {
    if (!guiState().inPass) return;
    // With no window open the origin is the screen's corner. In a window at (100, 50), a box at
    // (10, 20) sized 30 by 40 gets the corners (110, 70) and (140, 110).
    ImVec2 origin = guiState().windowId < 0 ? ImVec2(0, 0) : ImGui::GetWindowPos();
    ImVec2 min(origin.x + rect.x, origin.y + rect.y);
    ImVec2 max(min.x + rect.width, min.y + rect.height);
    ImGui::GetWindowDrawList()->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_FrameBg));
    ImGui::GetWindowDrawList()->AddRect(min, max, ImGui::GetColorU32(ImGuiCol_Border));
    record(GuiItemKind::Box, "", {min.x, min.y, rect.width, rect.height});
}

void Gui::label(std::string_view text, const GuiStyle& style) {
    if (!guiState().inPass) return;
    const float size = style.fontSize > 0 ? style.fontSize : kDefaultFontSize;
    // The scale is relative to the built-in font, so size 26 gives 2. It stays set on the window,
    // hence the return to 1 below.
    ImGui::SetWindowFontScale(size / kDefaultFontSize);
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImVec4(style.textColor.r, style.textColor.g, style.textColor.b, style.textColor.a));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
    ImGui::SetWindowFontScale(1);
    record(GuiItemKind::Label, text, lastItemRect(), style.textColor, size);
}

bool Gui::button(std::string_view text, float width) {
    GuiState& state = guiState();
    if (!state.inPass) return false;
    std::string label(text);
    label += controlId("button");
    const bool pressed = ImGui::Button(label.c_str(), ImVec2(width, 0));
    record(GuiItemKind::Button, text, lastItemRect());
    // Noted in whichever pass it happens, as a click completes in the mouse-up pass and not in the
    // repaint.
    if (pressed) state.building.pressed.emplace_back(text);
    return pressed;
}

void Gui::textField(std::string& text, float width) {
    GuiState& state = guiState();
    if (!state.inPass) return;
    const std::string id = controlId("field");
    const ImGuiID imguiId = ImGui::GetID(id.c_str());
    // While the field has the focus the GUI library keeps its own copy of the text; a change
    // made from outside since the last pass replaces that copy, so the field shows it.
    struct Outside {
        std::string* text;
        // True when text differs from what this field held after its last pass: stored "ab" and
        // now "xyz" means the caller changed it. A field seen for the first time has nothing
        // stored and counts as unchanged.
        bool changed;
    } outside{&text, state.fieldTexts.count(imguiId) && state.fieldTexts[imguiId] != text};
    auto takeOutsideChange = [](ImGuiInputTextCallbackData* data) {
        auto* change = static_cast<Outside*>(data->UserData);
        if (change->changed) {
            data->DeleteChars(0, data->BufTextLen);
            data->InsertChars(0, change->text->c_str());
            change->changed = false;
        }
        return 0;
    };
    // The library reads 0 as its default width, so 0 becomes -1, which reaches to the right edge.
    ImGui::SetNextItemWidth(width > 0 ? width : width == 0 ? -1.0f : width);
    ImGui::InputText(id.c_str(), &text, ImGuiInputTextFlags_CallbackAlways, takeOutsideChange, &outside);
    state.fieldTexts[imguiId] = text;
    record(GuiItemKind::TextField, text, lastItemRect());
}

void Gui::scrollView(glm::vec2& position, float reserveBelow, const std::function<void()>& contents) {
    GuiState& state = guiState();
    if (!state.inPass) return;
    const std::string id = controlId("scroll");
    ImGui::BeginChild(id.c_str(), ImVec2(0, -reserveBelow), false, ImGuiWindowFlags_HorizontalScrollbar);
    const ImGuiID childId = ImGui::GetID(id.c_str());
    auto known = state.scrollOffsets.find(childId);
    // An offset equal to the one last reported is left alone, so the user's scrolling stands. A
    // new view or a different offset means the caller moved it, and that position is requested.
    if (known == state.scrollOffsets.end() || known->second != std::pair(position.x, position.y)) {
        ImGui::SetScrollX(position.x);
        ImGui::SetScrollY(position.y);
    }
    ImVec2 min = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    record(GuiItemKind::ScrollView, "", {min.x, min.y, size.x, size.y});
    Ending end{[&] {
        // Read before EndChild, while the scrolled view is still the current window.
        position = {ImGui::GetScrollX(), ImGui::GetScrollY()};
        state.scrollOffsets[childId] = {position.x, position.y};
        ImGui::EndChild();
    }};
    contents();
}

void Gui::sameRow() {
    if (guiState().inPass) ImGui::SameLine();
}

float Gui::rowHeight() { return guiState().inPass ? ImGui::GetFrameHeightWithSpacing() : 0; }

float Gui::spacing() { return guiState().inPass ? ImGui::GetStyle().ItemSpacing.x : 0; }

}  // namespace orn::engine
