#include "app/watchdog.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "lua/call.h"
#include "lua/error.h"
#include "lua/interrupt.h"
#include "lua/state.h"

namespace orn::app {
namespace {

using namespace std::chrono_literals;

// An endless loop, compiled on LuaJIT, that only an interrupt ends. The rare os.time() gives
// ThreadSanitizer, which delivers signals only inside the calls it intercepts, a place to run
// LuaJIT's sampler; without it the sampler's signal would wait forever in a TSan build.
constexpr const char* kEndless = "local n = 0 while true do n = n + 1 if n % 1000000 == 0 then os.time() end end";

std::string interruptedBy(lua_State* L, const char* code) {
    try {
        lua::doString(L, code, "=loop");
    } catch (const lua::Error& e) {
        return e.message();
    }
    return "";
}

// The watchdog's thread asks, the script's thread delivers: the loop stops with the limit's
// message, and the state stays usable.
TEST(Watchdog, InterruptsALoopThatKeepsTheFrameBusy) {
    lua::State state;
    lua::enableInterrupts(state.get());
    Watchdog watchdog(0.05);
    EXPECT_NE(interruptedBy(state.get(), kEndless).find("watchdog: the script ran for more than 0.05 s"),
              std::string::npos);
    watchdog.beat();
    EXPECT_EQ(interruptedBy(state.get(), "return 1 + 1"), "") << "after a beat, healthy code runs";
}

// Frames that begin in time keep it quiet, however long the game runs; a request withdrawn
// before a check reaches no script.
TEST(Watchdog, BeatsKeepItQuietAndACancelledRequestIsNeverDelivered) {
    lua::State state;
    lua::enableInterrupts(state.get());
    {
        Watchdog watchdog(0.2);
        for (int frame = 0; frame < 40; ++frame) {
            watchdog.beat();
            ASSERT_EQ(interruptedBy(state.get(), "local n = 0 for i = 1, 1e5 do n = n + i end"), "") << frame;
            std::this_thread::sleep_for(10ms);
        }
    }
    lua::requestInterrupt("never seen");
    lua::cancelInterrupt();
    // Long enough for a check to come (LuaJIT samples every 20 ms of processor time).
    EXPECT_EQ(interruptedBy(state.get(), "local t = os.clock() while os.clock() - t < 0.2 do end"), "");
}

// Asked from another thread while the loop runs, as a signal handler or the watchdog would.
TEST(Watchdog, ARequestFromAnyThreadStopsTheRunningScript) {
    lua::State state;
    lua::enableInterrupts(state.get());
    std::thread asker([] {
        std::this_thread::sleep_for(50ms);
        lua::requestInterrupt("asked from elsewhere");
    });
    const std::string message = interruptedBy(state.get(), kEndless);
    asker.join();
    EXPECT_EQ(message, "asked from elsewhere");
}

}  // namespace
}  // namespace orn::app
