/*
 * Carries typed lines from a reader thread to the main thread. readLines() cuts the input into
 * lines and queues them in lines_ under mutex_; update() takes the whole queue and passes it
 * through the input tape before acting on it. stop_ and a join end the reader.
 */
#include "app/terminal_console.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

#include "app/repl.h"
#include "core/config.h"
#include "core/object.h"
#include "diagnostics/console_command.h"
#include "engine/record/input_tape.h"
#include "script/script_component.h"
#include "script/scripts.h"

namespace orn::app {

namespace {
constexpr int kPollMilliseconds = 100;  // how soon the reader notices it should stop
}

// reader_ is declared last, so the flag, the mutex and the queue exist before the thread touches
// them.
TerminalConsole::TerminalConsole(Mode mode, int inputFd, std::FILE* output)
    : mode_(mode), inputFd_(inputFd), output_(output), reader_([this] { readLines(); }) {}

TerminalConsole::~TerminalConsole() { stopReading(); }

void TerminalConsole::onDestroy() { stopReading(); }

void TerminalConsole::stopReading() {
    stop_ = true;
    // onDestroy() and the destructor both come here; the second call finds nothing left to join.
    if (reader_.joinable()) reader_.join();
}

void TerminalConsole::readLines() {
    std::string partial;
    char buffer[4096];
    while (!stop_) {
        pollfd wait{inputFd_, POLLIN, 0};
        const int ready = ::poll(&wait, 1, kPollMilliseconds);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return;
        if (ready == 0) continue;
        const ssize_t got = ::read(inputFd_, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // Leaves the loop instead of returning, so that the unfinished line in partial is still
        // handed over.
        if (got <= 0) break;  // the end of the input (or an error): no more lines
        partial.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        std::vector<std::string> complete;
        // What follows the last line break waits for the next read: "ab\ncd" queues "ab" and keeps
        // "cd".
        while ((end = partial.find('\n')) != std::string::npos) {
            std::string line = partial.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            complete.push_back(std::move(line));
            partial.erase(0, end + 1);
        }
        if (!complete.empty()) {
            std::lock_guard lock(mutex_);
            for (auto& line : complete) lines_.push_back(std::move(line));
        }
    }
    if (!partial.empty()) {  // a last line without its line break still counts
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(partial));
    }
}

void TerminalConsole::update() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        // The swap keeps the lock short, so the reader can go on queueing while the lines run.
        lines.swap(lines_);
    }
    // Called with an empty list too, because in a replay the lines come from the tape.
    engine::record::passTexts(engine::record::Kind::Console, lines);
    for (const std::string& line : lines) {
        if (mode_ == Mode::Console) {
            diagnostics::postConsoleCommand(line);
            continue;
        }
        auto scripts = OrnObject::sGetObject<OrnScripts>(OrnConfig_Module::MODULE_SCTIPT);
        lua_State* L = scripts && scripts->script() ? scripts->script()->state() : nullptr;
        if (!L) {
            std::fprintf(output_, "repl: no script state is running\n");
            continue;
        }
        const std::string answer = evaluateReplLine(L, line);
        if (!answer.empty()) std::fprintf(output_, "%s\n", answer.c_str());
        std::fflush(output_);
    }
}

}  // namespace orn::app
