/*
 * Turns a frame's input into a series of GUI library frames and runs the behaviours' onGUI in
 * each. Injected clicks and text wait in the shared GuiState until run collects them with the keys
 * that went down, then calls runOnePass for each event and lastly for layout and repaint. The
 * controls fill the building record meanwhile, and run publishes it as the last frame at the end.
 * runGizmos walks the same behaviour list for onDrawGizmos.
 */
#include "engine/gui/gui_pass.h"

#include <utility>

#include <imgui.h>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/gui/gizmos.h"
#include "engine/gui/gui_behaviour.h"
#include "engine/gui/gui_state.h"
#include "engine/input.h"
#include "engine/screen.h"

namespace orn::engine {

// Built on first use and shared by the controls, the behaviours and the pass.
GuiState& guiState() {
    static GuiState state;
    return state;
}

namespace {

// The keys a text field and buttons understand, mapped to the engine's key codes.
constexpr std::pair<ImGuiKey_, KeyCode> kKeyMap[] = {
    {ImGuiKey_Tab, KeyCode::Tab},
    {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
    {ImGuiKey_RightArrow, KeyCode::RightArrow},
    {ImGuiKey_UpArrow, KeyCode::UpArrow},
    {ImGuiKey_DownArrow, KeyCode::DownArrow},
    {ImGuiKey_PageUp, KeyCode::PageUp},
    {ImGuiKey_PageDown, KeyCode::PageDown},
    {ImGuiKey_Home, KeyCode::Home},
    {ImGuiKey_End, KeyCode::End},
    {ImGuiKey_Insert, KeyCode::Insert},
    {ImGuiKey_Delete, KeyCode::Delete},
    {ImGuiKey_Backspace, KeyCode::Backspace},
    {ImGuiKey_Space, KeyCode::Space},
    {ImGuiKey_Enter, KeyCode::Return},
    {ImGuiKey_Escape, KeyCode::Escape},
    {ImGuiKey_KeyPadEnter, KeyCode::KeypadEnter},
    {ImGuiKey_A, KeyCode::A},
    {ImGuiKey_C, KeyCode::C},
    {ImGuiKey_V, KeyCode::V},
    {ImGuiKey_X, KeyCode::X},
    {ImGuiKey_Y, KeyCode::Y},
    {ImGuiKey_Z, KeyCode::Z},
};

void createContext(GuiState& state) {
    state.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no settings file: the layout comes from the code alone
    io.LogFilename = nullptr;
    // The library looks keys up by these indices, so KeysDown can be indexed directly with the
    // engine's key codes.
    for (auto [imguiKey, key] : kKeyMap) io.KeyMap[imguiKey] = static_cast<int>(key);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);  // builds the font atlas the layout measures with
}

void runOnePass(GuiState& state, const GuiEvent& event) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Time in the library advances per pass, not by the real clock: a lone click makes four passes
    // (press, release, layout, repaint), so 4/60 of a second.
    io.DeltaTime = 1.0f / 60;
    // A key is down for its own pass only, so the same key in a later frame counts as a new press.
    for (bool& down : io.KeysDown) down = false;
    if (event.type == GuiEventType::KeyDown) io.KeysDown[static_cast<int>(event.key)] = true;
    // Mouse position and button keep their values through other passes, so the button stays down
    // from the press pass until the release pass.
    if (event.type == GuiEventType::MouseDown || event.type == GuiEventType::MouseUp) {
        io.MousePos = ImVec2(event.mousePosition.x, event.mousePosition.y);
        io.MouseDown[0] = event.type == GuiEventType::MouseDown;
    }
    if (event.type == GuiEventType::Text) io.AddInputCharactersUTF8(state.pendingText.c_str());

    ImGui::NewFrame();
    state.inPass = true;
    state.event = event;
    state.windowId = -1;
    // Restarting the count gives the n-th control the same id in every pass, which lets the
    // library match a release to its press.
    state.controlCount = 0;
    // The screen itself is a window without decoration, for the controls drawn outside any window.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##screen", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoNav);
    ImGui::PopStyleVar();
    for (std::size_t i = 0; i < state.behaviours.size(); ++i) {
        // Holding a shared pointer keeps the behaviour alive through its own onGUI, even if that
        // drops the last other reference.
        std::shared_ptr<GuiBehaviour> behaviour = state.behaviours[i].lock();  // the list may grow
        if (!behaviour || !behaviour->hasStarted() || !behaviour->isActiveAndEnabled()) continue;
        Engine::instance().deliver(*behaviour, "onGUI", [&] { behaviour->onGUI(); });
    }
    ImGui::End();
    state.inPass = false;
    ImGui::Render();
}

}  // namespace

// Queued as two events, so they get separate passes of the same frame: the button goes down in one
// and is released in the next.
void GuiPass::injectClick(glm::vec2 screenPosition) {
    auto& pending = guiState().pendingMouse;
    pending.push_back({GuiEventType::MouseDown, KeyCode::None, screenPosition});
    pending.push_back({GuiEventType::MouseUp, KeyCode::None, screenPosition});
}

void GuiPass::injectText(std::string utf8) { guiState().pendingText += utf8; }

const GuiFrameRecord& GuiPass::lastFrame() { return guiState().last; }

void GuiPass::run() {
    GuiState& state = guiState();
    // Dropping dead entries first matters for the loop below, which uses the result of lock
    // without a null check.
    std::erase_if(state.behaviours, [](const std::weak_ptr<GuiBehaviour>& weak) {
        auto behaviour = weak.lock();
        return !behaviour || behaviour->destroyed();
    });
    state.building = {};
    bool anyActive = false;
    for (const auto& weak : state.behaviours)
        if (auto behaviour = weak.lock(); behaviour->hasStarted() && behaviour->isActiveAndEnabled()) anyActive = true;
    if (!anyActive) {  // nothing draws: input meant for the GUI has nobody to reach
        state.pendingMouse.clear();
        state.pendingText.clear();
        state.last = {};
        return;
    }
    if (!state.context) createContext(state);
    ImGui::SetCurrentContext(state.context);

    std::vector<GuiEvent> events;
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        if (Input::getKeyDown(static_cast<KeyCode>(k)))
            events.push_back({GuiEventType::KeyDown, static_cast<KeyCode>(k), {}});
    events.insert(events.end(), state.pendingMouse.begin(), state.pendingMouse.end());
    // Emptied before the passes run, so a click injected from onGUI waits for the next frame.
    state.pendingMouse.clear();
    if (!state.pendingText.empty()) events.push_back({GuiEventType::Text, KeyCode::None, {}});
    // These two come last, so the repaint records the state after all the frame's input has been
    // handled.
    events.push_back({GuiEventType::Layout, KeyCode::None, {}});
    events.push_back({GuiEventType::Repaint, KeyCode::None, {}});
    for (const GuiEvent& event : events) {
        runOnePass(state, event);
        // The event itself carries no characters; runOnePass reads them from pendingText, so they
        // must last until its pass is over.
        if (event.type == GuiEventType::Text) state.pendingText.clear();
    }
    // Replaced only after the last pass, so onGUI still sees the previous frame's record through
    // lastFrame.
    state.last = std::move(state.building);
    state.building = {};
}

void GuiPass::runGizmos() {
    // Comes before the editor check, so outside the editor the line list is empty rather than
    // stale.
    Gizmos::beginPass();
    if (!Application::settings().isEditor) return;
    for (std::size_t i = 0; i < guiState().behaviours.size(); ++i) {
        std::shared_ptr<GuiBehaviour> behaviour = guiState().behaviours[i].lock();
        if (!behaviour || behaviour->destroyed() || !behaviour->isActiveAndEnabled()) continue;
        Engine::instance().deliver(*behaviour, "onDrawGizmos", [&] { behaviour->onDrawGizmos(); });
    }
}

void GuiPass::reset() {
    GuiState& state = guiState();
    // The state holds a plain pointer, so the context must be destroyed before the assignment
    // overwrites it. The next run with an active behaviour creates a new one.
    if (state.context) ImGui::DestroyContext(state.context);
    state = GuiState{};
    Gizmos::reset();
}

}  // namespace orn::engine
