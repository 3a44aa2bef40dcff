#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gui/gui_event.h"
#include "engine/gui/gui_record.h"

struct ImGuiContext;

namespace orn::engine {

class GuiBehaviour;

// What the GUI pass and the controls share while a pass runs. Internal to the GUI folder.
struct GuiState {
    ImGuiContext* context = nullptr;
    std::vector<std::weak_ptr<GuiBehaviour>> behaviours;  // creation order
    std::vector<GuiEvent> pendingMouse;
    std::string pendingText;

    bool inPass = false;
    GuiEvent event;
    int windowId = -1;
    int controlCount = 0;  // numbers the controls of a pass, so their ids are stable across passes
    GuiFrameRecord building;
    GuiFrameRecord last;
    // The text each field held after the last pass, to tell a change made from outside from typing.
    std::unordered_map<unsigned, std::string> fieldTexts;
    // The scroll offset each scroll view reported after the last pass.
    std::unordered_map<unsigned, std::pair<float, float>> scrollOffsets;

    bool recording() const { return inPass && event.type == GuiEventType::Repaint; }
};

GuiState& guiState();

}  // namespace orn::engine
