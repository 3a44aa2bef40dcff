#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orn::engine {

enum class LogSeverity { Info, Warning, Error };

std::string_view logSeverityName(LogSeverity severity);

struct LogLine {
    LogSeverity severity;
    std::string text;
};

// The engine's log. Safe from any thread: a write takes one mutex, appends to a bounded
// history and calls the listeners in the order they were added, in the writing thread and
// under that mutex (so a listener must not wait on another thread that may be logging).
// A line written from inside a listener goes to the history only, so listeners cannot recurse.
class Log {
public:
    using Listener = std::function<void(LogSeverity, const std::string&)>;

    static constexpr std::size_t historyCapacity = 1000;

    static void write(LogSeverity severity, std::string_view text);
    static void info(std::string_view text) { write(LogSeverity::Info, text); }
    static void warning(std::string_view text) { write(LogSeverity::Warning, text); }
    static void error(std::string_view text) { write(LogSeverity::Error, text); }

    // Returns an id for removeListener; ids are never 0.
    static int addListener(Listener listener);
    static void removeListener(int id);

    // The last historyCapacity lines, oldest first.
    static std::vector<LogLine> history();
    static void clearHistory();
};

}  // namespace orn::engine
