#include "engine/log.h"

#include <deque>
#include <memory>
#include <mutex>
#include <utility>

namespace orn::engine {

namespace {

using ListenerList = std::vector<std::pair<int, Log::Listener>>;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> history;
    // Replaced, never edited, so a write keeps walking its copy while a listener
    // adds or removes listeners.
    std::shared_ptr<const ListenerList> listeners = std::make_shared<const ListenerList>();
    int nextListenerId = 1;
};

// Never destroyed: objects torn down at exit may still log.
LogState& state() {
    static auto* s = new LogState;
    return *s;
}

// Set while this thread runs listeners, and so already holds the mutex.
thread_local bool insideListener = false;

std::unique_lock<std::mutex> lockUnlessInsideListener(LogState& s) {
    return insideListener ? std::unique_lock<std::mutex>() : std::unique_lock<std::mutex>(s.mutex);
}

void remember(LogState& s, LogSeverity severity, const std::string& line) {
    s.history.push_back({severity, line});
    if (s.history.size() > Log::historyCapacity) s.history.pop_front();
}

}  // namespace

std::string_view logSeverityName(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Info:
            return "Info";
        case LogSeverity::Warning:
            return "Warning";
        case LogSeverity::Error:
            return "Error";
    }
    return "Unknown";
}

void Log::write(LogSeverity severity, std::string_view text) {
    LogState& s = state();
    const std::string line(text);
    auto lock = lockUnlessInsideListener(s);
    remember(s, severity, line);
    if (insideListener) return;
    const auto listeners = s.listeners;
    insideListener = true;
    for (const auto& [id, listener] : *listeners) {
        try {
            listener(severity, line);
        } catch (...) {
            // A failing listener must neither take the writer down nor starve the others.
        }
    }
    insideListener = false;
}

int Log::addListener(Listener listener) {
    LogState& s = state();
    auto lock = lockUnlessInsideListener(s);
    auto next = std::make_shared<ListenerList>(*s.listeners);
    const int id = s.nextListenerId++;
    next->emplace_back(id, std::move(listener));
    s.listeners = std::move(next);
    return id;
}

void Log::removeListener(int id) {
    LogState& s = state();
    auto lock = lockUnlessInsideListener(s);
    auto next = std::make_shared<ListenerList>(*s.listeners);
    std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
    s.listeners = std::move(next);
}

std::vector<LogLine> Log::history() {
    LogState& s = state();
    auto lock = lockUnlessInsideListener(s);
    return {s.history.begin(), s.history.end()};
}

void Log::clearHistory() {
    LogState& s = state();
    auto lock = lockUnlessInsideListener(s);
    s.history.clear();
}

}  // namespace orn::engine
