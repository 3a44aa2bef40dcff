// Device services on the stand-in: the screen size switch and notification scheduling.

#include "platform/tools.h"

#include <gtest/gtest.h>

#include "core/platform.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "platform/java_stand_in.h"
#include "platform/local_push.h"

namespace orn::platform {
namespace {

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::instance().reset();
        JavaStandIn::shared()->reset();
        JavaSide::install(nullptr);
    }
    void TearDown() override {
        JavaStandIn::shared()->reset();
        // Restores the real clock; otherwise the frozen one would stay in place for later tests.
        LocalPush::now = [] { return LocalPush::Clock::now(); };
        OrnPlatform::targetPlatform = OrnPlatform::PlatformName::Window;
        engine::Engine::instance().reset();
    }
    void screenAnswer(std::vector<int32_t> size) {
        JavaStandIn::Answer a;
        a.value.ints = std::move(size);
        JavaStandIn::shared()->setAnswer("Tools", "GetCurrRealScreenSize", a);
    }
};

// Only a pair of positive numbers that differs from the current size switches the screen, and it
// also turns on full screen. {1280, 720} equals the current size, so the screen stays windowed.
TEST_F(ToolsTest, ResetRealScreenSizeSwitchesOnlyToARealNewSize) {
    struct Case {
        std::vector<int32_t> answer;
        int width, height;
        bool fullScreen;
    } cases[] = {
        {{0, 1920}, 1280, 720, false},   {{1080}, 1280, 720, false},     {{}, 1280, 720, false},
        {{1280, 720}, 1280, 720, false}, {{1080, -1}, 1280, 720, false}, {{1080, 2340}, 1080, 2340, true},
    };
    for (const auto& c : cases) {
        // Brings back 1280x720 for each case, since the answer is compared with the current size.
        engine::Engine::instance().reset();
        screenAnswer(c.answer);
        Tools::ResetRealScreenSize();
        EXPECT_EQ(engine::Screen::width(), c.width) << c.answer.size();
        EXPECT_EQ(engine::Screen::height(), c.height);
        EXPECT_EQ(engine::Screen::fullScreen(), c.fullScreen);
    }
}

TEST_F(ToolsTest, LocalPushMovesPastTimesByMode) {
    OrnPlatform::targetPlatform = OrnPlatform::PlatformName::Android;
    // The same frozen instant serves the test and LocalPush, so the delays can be compared to the
    // millisecond.
    const auto now = LocalPush::Clock::now();
    LocalPush::now = [now] { return now; };
    using std::chrono::hours;
    // A past time moves on once by the period of its mode: one hour ago becomes 23 hours ahead in
    // mode 1 (a day) and 167 in mode 2 (a week). Mode 0 has no period, so nothing is scheduled.
    // Thirty hours ago plus one day is still six hours past.
    struct Case {
        LocalPush::Clock::duration fromNow;
        int mode;
        std::optional<int64_t> delayMs;
    } cases[] =
        {
            {-hours(1), 1, 23 * 3600 * 1000LL},  {-hours(1), 2, (7 * 24 - 1) * 3600 * 1000LL},
            {-hours(1), 0, std::nullopt},        {hours(2), 0, 2 * 3600 * 1000LL},
            {-hours(30), 1, -6 * 3600 * 1000LL},  // still past after a day: passed on, negative
        };
    for (const auto& c : cases) {
        JavaStandIn::shared()->reset();
        LocalPush::Message(9, "m", now + c.fromNow, c.mode);
        auto calls = JavaStandIn::shared()->callsTo("Tools", "LocalNotification");
        if (!c.delayMs) {
            EXPECT_TRUE(calls.empty()) << c.mode;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        // The delay crosses as a 64-bit number; a week in milliseconds, 604800000, still fits in
        // 32 bits, but longer delays need not.
        EXPECT_EQ(std::get<int64_t>(calls[0].args[2]), *c.delayMs) << c.mode;
        EXPECT_EQ(std::get<int32_t>(calls[0].args[3]), c.mode);
    }
    OrnPlatform::targetPlatform = OrnPlatform::PlatformName::Window;
    JavaStandIn::shared()->reset();
    LocalPush::Message(9, "m", now + hours(1), 0);
    LocalPush::OnApplicationPause(true);
    EXPECT_TRUE(JavaStandIn::shared()->callsTo("Tools", "LocalNotification").empty()) << "Android only";
    EXPECT_TRUE(JavaStandIn::shared()->callsTo("Tools", "ClearAllNotifications").empty());
}

}  // namespace
}  // namespace orn::platform
