#pragma once
// Prints the engine log on a terminal: the rich-text colour and bold tags of categorised
// lines become terminal colours on a terminal (unless NO_COLOR is set) and are stripped
// everywhere else. Near-white colours print as the terminal's own foreground, so the log
// reads on light backgrounds too.

#include <atomic>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/log.h"

namespace orn::app {

// `text` with <color=...>, </color>, <b> and </b> turned into ANSI escapes (colour true) or
// removed (colour false). Unknown tags and stray '<' are kept as they are.
std::string richTextToTerminal(std::string_view text, bool colour);

// "info", "warning" or "error"; nullopt for anything else.
std::optional<engine::LogSeverity> parseLogLevel(std::string_view name);

// The line as printed: "error: " / "warning: " (coloured when colour is on), then the text.
std::string terminalLine(engine::LogSeverity severity, std::string_view text, bool colour);

// The category a log line was written with: the name in its "<color=...><b>NAME : </b>"
// prefix (OrnLog), "None" for a line without one (print, the engine's own lines).
std::string_view lineCategory(std::string_view text);

// A comma-separated list of log categories ("Game,Network"; any case) as their names;
// nullopt (and `error` set) when one is not a category.
std::optional<std::set<std::string>> parseLogCategories(std::string_view list, std::string& error);

// Subscribes to the engine log for its lifetime and writes every line of at least `minimum`
// severity to `out`; with categories, only their lines and every error.
class TerminalLog {
public:
    TerminalLog(std::FILE* out, engine::LogSeverity minimum, std::set<std::string> categories = {});
    ~TerminalLog();
    TerminalLog(const TerminalLog&) = delete;
    TerminalLog& operator=(const TerminalLog&) = delete;

    // Error lines logged so far, printed or not.
    int errorCount() const { return mErrors; }

private:
    std::atomic<int> mErrors{0};
    int mListener;
};

}  // namespace orn::app
