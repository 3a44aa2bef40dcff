#include "engine/record/input_tape.h"

#include <filesystem>
#include <thread>

#include <unistd.h>

#include <fmt/format.h>

#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene/send_message.h"
#include "engine/time.h"
#include "engine_fixture.h"

namespace orn::engine::record {
namespace {

using engine::testing::EngineTest;

// What a run saw from outside, frame by frame.
struct Seen {
    std::vector<int> draws;             // the generator, seeded by the OS at the reset
    std::vector<int64_t> keyFrames;     // the frames where Space went down
    std::vector<int64_t> touchFrames;   // the frames with a finger on the screen
    std::vector<double> clock;          // wall-clock readings of frame 3
    std::vector<std::string> messages;  // the platform side's, with the frame they came in
    bool operator==(const Seen&) const = default;
};

struct Bridge : Behaviour, MessageReceiver {
    explicit Bridge(std::vector<std::string>& heard) : heard(heard) {}
    bool receiveMessage(std::string_view method, const std::string& text) override {
        heard.push_back(fmt::format("{} {}({})", Time::frameCount(), method, text));
        return true;
    }
    std::vector<std::string>& heard;
};

class InputTapeTest : public EngineTest {
protected:
    void TearDown() override {
        Time::setSimulatedRealtime(false);
        EngineTest::TearDown();
        std::filesystem::remove(path);
    }

    // Five frames; `inject` presses Space from another thread before frame 2, as a device's
    // input thread does, and taps, and the platform side posts a message before frame 4.
    Seen run(bool inject) {
        Seen seen;
        engine.reset();  // draws the generator's seed from the OS
        SceneObject::create("Bridge")->addComponent<Bridge>(seen.messages);
        for (int i = 0; i < 3; ++i) seen.draws.push_back(Random::rangeInt(0, 1 << 30));
        for (int frame = 1; frame <= 5; ++frame) {
            if (inject && frame == 2)
                std::thread([] {
                    Input::injectKeyDown(KeyCode::Space);
                    Input::injectTap({10, 20});
                }).join();
            if (inject && frame == 4) std::thread([] { SendMessage::post("Bridge", "paid", "order 7"); }).join();
            engine.step(1.0f / 30);
            if (Input::getKeyDown(KeyCode::Space)) seen.keyFrames.push_back(Time::frameCount());
            if (!Input::touches().empty()) seen.touchFrames.push_back(Time::frameCount());
            if (frame == 3) seen.clock = {Time::realtimeSinceStartup(), Time::realtimeSinceStartup()};
        }
        return seen;
    }

    Seen record() {
        TapeWriter writer;
        std::string error;
        EXPECT_TRUE(writer.open(path, error)) << error;
        writer.write({Kind::Session, 0, ""});
        Seen seen;
        {
            InputTape tape(writer);
            seen = run(true);
        }
        writer.write({Kind::End, 5, ""});
        EXPECT_TRUE(writer.close()) << writer.error();
        return seen;
    }

    std::vector<Record> recorded() {
        std::string error;
        auto records = readTapeFile(path, error);
        EXPECT_TRUE(records) << error;
        return records.value_or(std::vector<Record>{});
    }

    std::string path = (std::filesystem::temp_directory_path() / ("input_tape_" + std::to_string(::getpid()))).string();
};

TEST_F(InputTapeTest, AReplaySeesTheRecordedSeedKeysAndClockWithoutTheirSources) {
    const Seen live = record();
    ASSERT_EQ(live.keyFrames, std::vector<int64_t>{2});
    ASSERT_EQ(live.touchFrames, (std::vector<int64_t>{2, 3}));
    ASSERT_EQ(live.messages, std::vector<std::string>{"4 paid(order 7)"});
    InputTape tape(recorded());
    const Seen replayed = run(false);
    EXPECT_EQ(replayed, live);
    tape.checkFrameDone(6);
    EXPECT_FALSE(tape.diverged()) << tape.divergence();
}

TEST_F(InputTapeTest, AReplayThatReadsOrLeavesDifferentInputDivergesNamingTheFrame) {
    record();
    {
        // The replay reads the clock in frame 4 as well: the recording did not.
        InputTape tape(recorded());
        run(false);
        Time::realtimeSinceStartup();
        EXPECT_EQ(tape.divergence(),
                  "replay diverged at frame 5: the game read a clock reading that the recording did not read in this "
                  "frame");
        ASSERT_FALSE(errors().empty());
        EXPECT_EQ(errors().back(), tape.divergence());
    }
    {
        // The replay stops after frame 2: the clock readings of frame 3 are left.
        InputTape tape(recorded());
        engine.reset();
        engine.step(1.0f / 30);
        engine.step(1.0f / 30);
        tape.checkFrameDone(4);
        EXPECT_EQ(
            tape.divergence(),
            "replay diverged at frame 2: the recording has a clock reading in frame 3 that the game did not take");
    }
}

TEST_F(InputTapeTest, WhatTheGameSendsIsComparedWithTheRecording) {
    auto describe = [](std::string_view p) { return "'" + std::string(p) + "'"; };
    TapeWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, error)) << error;
    writer.write({Kind::Session, 0, ""});
    {
        InputTape tape(writer);
        EXPECT_FALSE(tape.sent(Kind::HttpRequest, "POST /login", describe));  // recording: it is sent
    }
    writer.write({Kind::End, 0, ""});
    ASSERT_TRUE(writer.close());

    struct Case {
        std::vector<std::string> sends;
        std::string divergence;
    };
    for (const Case& c : {Case{{"POST /login"}, ""},
                          Case{{"POST /logout"},
                               "replay diverged at frame 0: the game sent a different HTTP request than recorded: "
                               "recorded (frame 0) 'POST /login'; now 'POST /logout'"},
                          Case{{"POST /login", "GET /shop"},
                               "replay diverged at frame 0: the game sent a HTTP request the recording never sent: "
                               "'GET /shop'"}}) {
        InputTape tape(recorded());
        for (const std::string& send : c.sends) EXPECT_TRUE(tape.sent(Kind::HttpRequest, send, describe));
        EXPECT_EQ(tape.divergence(), c.divergence);
    }
}

}  // namespace
}  // namespace orn::engine::record
