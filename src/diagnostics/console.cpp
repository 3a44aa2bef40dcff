/*
 * Collects log lines and draws them in a GUI window with a command field. The log listener appends
 * to a mutex-guarded inbox; update() and onGUI() pass its lines through LogCallback into logList_,
 * which drawWindow reads. logList_ and cmd have no lock, so the methods that use them must not run
 * concurrently.
 */
#include "diagnostics/console.h"

#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "diagnostics/console_command.h"
#include "engine/gui/gui.h"
#include "engine/screen.h"

namespace orn::diagnostics {

// Shared between the console and its listener, which captures this and not the console: a listener
// call still under way when the console goes has a live mutex and vector.
struct OrnConsole::Inbox {
    std::mutex mutex;
    std::vector<std::pair<engine::LogSeverity, std::string>> lines;
};

OrnConsole::OrnConsole() : inbox_(std::make_shared<Inbox>()) {
    // The listener runs in whatever thread logs, so it only hands the line over.
    listenerId_ = engine::Log::addListener([inbox = inbox_](engine::LogSeverity severity, const std::string& text) {
        std::lock_guard lock(inbox->mutex);
        inbox->lines.emplace_back(severity, text);
    });
}

OrnConsole::~OrnConsole() {
    // onDestroy zeroes the id, so a listener it has removed is not removed again here.
    if (listenerId_) engine::Log::removeListener(listenerId_);
}

void OrnConsole::onDestroy() {
    engine::Log::removeListener(listenerId_);
    listenerId_ = 0;
}

void OrnConsole::LogCallback(const std::string& condition, const std::string& stackTrace, engine::LogSeverity type) {
    while (logList_.size() >= static_cast<std::size_t>(MAX_LOG)) logList_.pop_front();
    // The number stored with each line picks its style in drawWindow: 2 error, 1 warning, 0 the
    // rest. Only errors keep the stack trace.
    switch (type) {
        case engine::LogSeverity::Error:
            logList_.push_back({condition + stackTrace, 2});
            break;
        case engine::LogSeverity::Warning:
            logList_.push_back({condition, 1});
            break;
        default:
            logList_.push_back({condition, 0});
            break;
    }
}

void OrnConsole::SendCmd() {
    if (!cmd.empty()) postConsoleCommand(cmd);
    cmd.clear();
}

void OrnConsole::takeInbox() {
    std::vector<std::pair<engine::LogSeverity, std::string>> lines;
    {
        std::lock_guard lock(inbox_->mutex);
        // The swap empties the inbox in one short step, so logging threads do not wait while the
        // lines are processed.
        lines.swap(inbox_->lines);
    }
    // The engine's log carries a script error's traceback inside its text, right after the message.
    for (auto& [severity, text] : lines) LogCallback(text, std::string(), severity);
}

void OrnConsole::update() { takeInbox(); }

void OrnConsole::onGUI() {
    // Runs before the visibility check, so a hidden console keeps collecting and the inbox does
    // not pile up.
    takeInbox();
    if (!Visible) return;
    try {
        drawWindow();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("OrnConsole: drawing the console failed: ") + e.what());
    }
}

void OrnConsole::drawWindow() {
    // The margin is taken off on both sides: an EDGE_X of 20 on a 1000 wide screen leaves 960.
    const engine::GuiRect area{EDGE_X, EDGE_Y, engine::Screen::width() - 2 * EDGE_X,
                               engine::Screen::height() - 2 * EDGE_Y};
    engine::Gui::window(WND_ID, area, "", [this] {
        if (!logList_.empty()) {
            engine::Gui::scrollView(scrollPos, engine::Gui::rowHeight(), [this] {
                for (const LogData& entry : logList_)
                    engine::Gui::label(entry.str, entry.type == 2   ? errorStyle
                                                  : entry.type == 1 ? waringStyle
                                                                    : normalStyle);
            });
        }
        // SendCmd clears cmd, so after Return the field below is already drawn empty.
        if (engine::Gui::currentEvent().isKeyDown(engine::KeyCode::Return)) SendCmd();
        // The 100 matches the width of the button on the same row; change the two together.
        engine::Gui::textField(cmd, -(100 + engine::Gui::spacing()));
        engine::Gui::sameRow();
        if (engine::Gui::button("发送", 100)) SendCmd();
    });
}

}  // namespace orn::diagnostics
