/*
 * Checks how frames move the clock, the key state and the application's notifications, from a
 * whole run() down to single step() calls. Recorders write what they are told into one journal; a
 * test advances the engine by a chosen frame length and then compares the journal, the Time values
 * or the Input state. An action hung on a recorder's "update" lets a test call the engine from
 * inside a frame.
 */
#include <gmock/gmock.h>

#include "engine/application.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FrameLoop : public EngineTest {
protected:
    // The label names the object and also prefixes its journal lines, so recorder("a") writes
    // "a.update".
    std::shared_ptr<Recorder> recorder(const std::string& label) {
        return SceneObject::create(label)->addComponent<Recorder>(journal, label);
    }
    std::vector<std::string> journal;
};

TEST_F(FrameLoop, RunStopsAtTheQuitCodeOrWhenTheFramesRunOut) {
    struct Case {
        const char* name;
        RunOptions options;
        int quitAtFrame;  // 0: never
        int expectedCode;
        int64_t expectedFrames;
    };
    // The options hold the frame budget, the frame rate and the realtime switch. A budget of -1
    // sets no limit, so the first case can end only through its quit in frame 3; a budget that
    // runs out gives code 0. A rate of -1 still has to run its two frames with a positive delta.
    for (const Case& c :
         {Case{"quit", {-1, 30, false}, 3, 7, 3}, Case{"budget", {5, 30, false}, 0, 0, 5},
          Case{"quit before budget", {10, 60, false}, 2, 4, 2}, Case{"no frames", {0, 30, false}, 0, 0, 0},
          Case{"realtime", {3, 200, true}, 0, 0, 3}, Case{"bad fps", {2, -1, false}, 0, 0, 2}}) {
        SCOPED_TRACE(c.name);
        // The reset destroys the previous case's recorder, which still writes to the journal, so
        // the journal is cleared after it and not before.
        engine.reset();
        journal.clear();
        auto quitter = recorder("app");
        quitter->on["update"] = [&] {
            // The running frame is already counted during update: quitting at 3 leaves a count of
            // 3, and the 0 of "never" cannot match.
            if (Time::frameCount() == c.quitAtFrame) Application::quit(c.expectedCode);
        };
        EXPECT_EQ(engine.run(c.options), c.expectedCode);
        EXPECT_EQ(Time::frameCount(), c.expectedFrames);
        EXPECT_EQ(journal.back(), "app.onApplicationQuit");
        EXPECT_TRUE(engine.isPlaying());
        if (c.options.frames > 0) {
            EXPECT_GT(Time::deltaTime(), 0.0f);
        }
    }
}

TEST_F(FrameLoop, FixedStepTimeFollowsTheRateAndTheScale) {
    // Four frames at 20 per second last 1 / 20 = 0.05 s each, 0.2 s together.
    engine.run({4, 20, false});
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_NEAR(Time::time(), 0.2, 1e-6);
    // At half scale the 0.1 s step adds 0.05 s to the scaled time, making 0.25 s, but the full 0.1
    // s to the unscaled time, making 0.3 s.
    Time::setTimeScale(0.5f);
    engine.step(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::time(), 0.25, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.3, 1e-6);
    EXPECT_EQ(Time::frameCount(), 5);
    Time::setTimeScale(0.0f);
    engine.step(0.1f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::time(), 0.25, 1e-6);

    // A bad scale leaves the scale reading 0, and a bad step length passes as a frame of zero
    // length. The last good step was 0.1 s long, so the 0 read here must come from the bad one.
    for (float bad : {-1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        Time::setTimeScale(bad);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        engine.step(bad);
        EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
    }
    EXPECT_GE(Time::realtimeSinceStartup(), 0.0);
}

TEST_F(FrameLoop, InjectedKeysShowTheirEdgeInExactlyOneFrame) {
    struct Seen {
        bool down, held, up;
        bool operator==(const Seen&) const = default;
    };
    // Steps first and reads afterwards: the step applies what was injected before it, and the
    // edges can be read until the next one.
    auto frame = [&] {
        engine.step(0.1f);
        return Seen{Input::getKeyDown(KeyCode::Space), Input::getKey(KeyCode::Space), Input::getKeyUp(KeyCode::Space)};
    };
    Input::injectKeyDown(KeyCode::Space);
    EXPECT_FALSE(Input::getKey(KeyCode::Space)) << "injection takes effect at the next frame";
    EXPECT_EQ(frame(), (Seen{true, true, false}));
    Input::injectKeyDown(KeyCode::Space);  // a repeat while held is no new edge
    EXPECT_EQ(frame(), (Seen{false, true, false}));
    Input::injectKeyUp(KeyCode::Space);
    EXPECT_EQ(frame(), (Seen{false, false, true}));
    EXPECT_EQ(frame(), (Seen{false, false, false}));
    Input::injectKeyDown(KeyCode::Space);
    Input::injectKeyUp(KeyCode::Space);
    EXPECT_EQ(frame(), (Seen{true, false, true})) << "a tap inside one frame";
    EXPECT_EQ(frame(), (Seen{false, false, false}));
    // Count and -5 lie outside the range of real keys; injecting them must do no harm, and asking
    // for one must report a key that is not held.
    Input::injectKeyDown(KeyCode::Count);
    Input::injectKeyDown(static_cast<KeyCode>(-5));
    engine.step(0.1f);
    EXPECT_FALSE(Input::getKey(static_cast<KeyCode>(-5)));
}

TEST_F(FrameLoop, KeyNamesRoundTrip) {
    // The codes run without a gap from 0 to Count, so the loop meets each key. The round trip also
    // demands that no two keys share a name.
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(keyCodeFromName(keyCodeName(key)), key) << keyCodeName(key);
    }
    EXPECT_EQ(keyCodeFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(keyCodeFromName("F12"), KeyCode::F12);
    EXPECT_EQ(keyCodeFromName("NoSuchKey"), KeyCode::None);
    EXPECT_EQ(keyCodeName(KeyCode::Count), "");
}

TEST_F(FrameLoop, PauseFocusAndQuitReachEveryLiveBehaviourOnChange) {
    recorder("a");
    // A disabled behaviour still hears of pause, focus and quit, so b appears beside a throughout.
    // Repeating setPaused(true) changes nothing and adds no lines.
    recorder("b")->setEnabled(false);
    journal.clear();
    engine.setPaused(true);
    engine.setPaused(true);
    engine.setFocus(false);
    engine.setFocus(true);
    engine.setPaused(false);
    engine.quitApplication();
    EXPECT_THAT(journal, ElementsAre("a.pause", "b.pause", "a.blur", "b.blur", "a.focus", "b.focus", "a.resume",
                                     "b.resume", "a.onApplicationQuit", "b.onApplicationQuit"));
    EXPECT_FALSE(engine.paused());
    EXPECT_TRUE(engine.focused());
}

TEST_F(FrameLoop, StepAndResetFromInsideAFrameAreRefused) {
    auto a = recorder("a");
    // All three calls come in the middle of a frame. They return without effect, run with code 1,
    // and log one error each, so the frame count stays at 1 and the object survives.
    a->on["update"] = [&] {
        EXPECT_TRUE(engine.inFrame());
        engine.step(0.1f);
        engine.reset();
        EXPECT_EQ(engine.run({3}), 1);
    };
    engine.step(0.1f);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_TRUE(Object::exists(a));
    EXPECT_EQ(errors().size(), 3u);
    EXPECT_FALSE(engine.inFrame());
}

}  // namespace
}  // namespace orn::engine::testing
