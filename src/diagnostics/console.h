#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "diagnostics/log_data.h"
#include "engine/gui/gui_behaviour.h"
#include "engine/gui/gui_style.h"
#include "engine/log.h"

namespace orn::diagnostics {

// The in-game console: a window over most of the screen listing the recent log entries in
// colour, with a command line whose text is posted to the scripts. It hears the engine's log
// from the moment it is added; lines written on other threads wait in a lock-guarded inbox
// until the main thread takes them in (each update and GUI pass), so the list is only ever
// touched on the main thread.
class OrnConsole : public engine::GuiBehaviour {
public:
    static constexpr int MAX_LOG = 250;
    static constexpr int WND_ID = 5173;
    static constexpr float EDGE_X = 100;
    static constexpr float EDGE_Y = 50;

    OrnConsole();
    ~OrnConsole() override;

    std::string_view typeName() const override { return "OrnConsole"; }
    bool isKindOf(std::string_view type) const override { return type == "OrnConsole" || GuiBehaviour::isKindOf(type); }

    bool Visible = false;
    std::string cmd;
    glm::vec2 scrollPos{0, 1};
    engine::GuiStyle errorStyle{{1, 0, 0, 1}};
    engine::GuiStyle waringStyle{{1, 0.92f, 0.016f, 1}};
    engine::GuiStyle normalStyle{{0, 1, 0, 1}};

    const std::deque<LogData>& logList() const { return logList_; }

    // Makes room (drops the oldest while MAX_LOG or more are kept), then appends: an error as
    // condition directly followed by stackTrace (type 2), a warning as condition (type 1),
    // anything else as condition (type 0).
    void LogCallback(const std::string& condition, const std::string& stackTrace, engine::LogSeverity type);
    // Posts cmd to the scripts as "OrnTriggerScript" (trimmed, lower-cased) unless it is empty,
    // and empties it in every case.
    void SendCmd();

    void update() override;
    void onGUI() override;
    void onDestroy() override;

private:
    struct Inbox;
    void takeInbox();
    void drawWindow();

    std::deque<LogData> logList_;
    std::shared_ptr<Inbox> inbox_;
    int listenerId_ = 0;
};

}  // namespace orn::diagnostics
