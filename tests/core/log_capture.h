/*
 * Registers a listener with the engine log on construction and removes it on destruction, so a
 * capture holds just the lines logged during its lifetime. The mutex guards the stored lines, and
 * searches work on a copied list.
 */
#pragma once
// Collects what the engine log receives while a test runs.

#include <mutex>
#include <string>
#include <vector>

#include "engine/log.h"

namespace orn::test {

class LogCapture {
public:
    struct Line {
        engine::LogSeverity severity;
        std::string text;
    };

    LogCapture()
        : mId(engine::Log::addListener([this](engine::LogSeverity s, const std::string& t) {
              std::lock_guard lock(mMutex);
              mLines.push_back({s, t});
          })) {}
    ~LogCapture() { engine::Log::removeListener(mId); }

    std::vector<Line> lines() const {
        std::lock_guard lock(mMutex);
        return mLines;
    }
    // Whether some line contains `part`.
    bool contains(const std::string& part) const {
        // lines() takes the mutex itself and std::mutex is not recursive, so callers must not
        // already hold it.
        for (auto& l : lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    size_t count(const std::string& part) const {
        size_t n = 0;
        // Adds one per matching line, however often the text occurs in it.
        for (auto& l : lines()) n += l.text.find(part) != std::string::npos;
        return n;
    }
    void reset() {
        std::lock_guard lock(mMutex);
        mLines.clear();
    }

private:
    mutable std::mutex mMutex;
    std::vector<Line> mLines;
    // Must stay declared after the mutex and the lines: its initializer registers the listener,
    // which uses both.
    int mId;
};

}  // namespace orn::test
