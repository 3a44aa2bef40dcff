/*
 * Checks the process-wide log: delivery to listeners, the bounded history, and what a listener may
 * do while it is being called. Listeners run in the order they were added, one line at a time,
 * even when several threads write. A line logged from inside a listener reaches the history but no
 * listener, which keeps an echoing listener from calling itself without end. The fixture clears
 * the history before a test and removes its listeners afterwards.
 */
#include "engine/log.h"

#include <atomic>
#include <thread>

#include <gmock/gmock.h>

namespace orn::engine {
namespace {

using ::testing::ElementsAre;

// Listeners are process-wide: each test removes what it added.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clearHistory(); }
    void TearDown() override {
        // A test may already have removed one of these ids itself, so removing an id a second time
        // has to be harmless.
        for (int id : listeners) Log::removeListener(id);
    }
    int listen(Log::Listener listener) { return listeners.emplace_back(Log::addListener(std::move(listener))); }

    std::vector<int> listeners;
};

TEST_F(LogTest, ListenersSeeEveryLineFromManyThreadsInEachThreadsOrder) {
    constexpr int threads = 8, linesEach = 500;
    std::vector<std::vector<int>> seen(threads);  // guarded by the log's own mutex
    std::vector<std::string> order;
    listen([&](LogSeverity, const std::string& line) {
        // A line is the writer's letter, a space and a number: "c 17" gives thread 2, and the text
        // from position 2 gives 17.
        const int thread = line[0] - 'a';
        seen[thread].push_back(std::stoi(line.substr(2)));
        order.push_back("first");
    });
    listen([&](LogSeverity, const std::string&) { order.push_back("second"); });
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < linesEach; ++i)
                Log::write(LogSeverity::Info, std::string(1, char('a' + t)) + " " + std::to_string(i));
        });
    for (auto& writer : writers) writer.join();
    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t{linesEach});
        for (int i = 0; i < linesEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
    // Each line adds one "first" and one "second". If two lines were delivered at the same time, a
    // pair could read "first", "first".
    for (size_t i = 0; i < order.size(); i += 2) {
        ASSERT_EQ(order[i], "first");
        ASSERT_EQ(order[i + 1], "second");
    }
    // The threads write 8 * 500 = 4000 lines, so this needs a capacity of at most 4000.
    EXPECT_EQ(Log::history().size(), Log::historyCapacity);
}

TEST_F(LogTest, HistoryKeepsTheLatestLines) {
    // Writes "0" up to capacity + 4. The five oldest, "0" to "4", fall out, which leaves "5" in
    // front.
    for (size_t i = 0; i < Log::historyCapacity + 5; ++i) Log::warning(std::to_string(i));
    const auto history = Log::history();
    ASSERT_EQ(history.size(), Log::historyCapacity);
    EXPECT_EQ(history.front().text, "5");
    EXPECT_EQ(history.back().text, std::to_string(Log::historyCapacity + 4));
    EXPECT_EQ(history.back().severity, LogSeverity::Warning);
}

TEST_F(LogTest, ListenersMayLogAddRemoveAndThrowWithoutHarm) {
    std::vector<std::string> heard;
    int added = 0;
    const int self = listen([&](LogSeverity severity, const std::string& line) {
        heard.push_back(std::string(logSeverityName(severity)) + " " + line);
        Log::info("echo of " + line);  // goes to the history only
        // Added during the delivery of "one", so the new listener first hears "two". The check on
        // the id keeps it from being added again.
        if (!added) added = Log::addListener([&](LogSeverity, const std::string& l) { heard.push_back("late " + l); });
    });
    // Stands between the echoing listener and the late one, so "late two" shows that a throw does
    // not stop the listeners after it.
    listen([](LogSeverity, const std::string&) { throw std::runtime_error("listener failed"); });
    Log::error("one");
    Log::error("two");
    Log::removeListener(self);
    // This id was not added through listen(), so TearDown does not know it. Left in place, it
    // would keep a reference to a local that is gone after the test.
    Log::removeListener(added);
    Log::error("three");
    EXPECT_THAT(heard, ElementsAre("Error one", "Error two", "late two"));
    std::vector<std::string> history;
    for (const auto& line : Log::history()) history.push_back(line.text);
    // An echo follows the line that caused it. "three" has none, since the echoing listener was
    // removed before.
    EXPECT_THAT(history, ElementsAre("one", "echo of one", "two", "echo of two", "three"));
}

}  // namespace
}  // namespace orn::engine
