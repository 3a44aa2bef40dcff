// WAV files for the headless microphone, its capture in (simulated) real time, and the
// delivery of messages from outside the engine.

#include <cstring>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/microphone.h"
#include "engine/audio/wav_file.h"
#include "engine/scene/send_message.h"
#include "engine/time.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using Bytes = std::vector<unsigned char>;

// Appends the lowest byte first, the order WAV files use.
void put32(Bytes& b, uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (8 * k)));
}
void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Builds a 44-byte header followed by the data. Nothing is checked, so a test can ask for
// impossible formats. A claimedData other than 0 is written as the size of the data chunk in place
// of the real one.
Bytes wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data,
          uint32_t claimedData = 0) {
    Bytes b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the first 8 bytes: 44 - 8 = 36, plus the data.
    put32(b, uint32_t(36 + data.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, format);
    put16(b, channels);
    put32(b, rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 8000 gives 32000 and 4.
    put32(b, rate * channels * bits / 8);
    put16(b, uint16_t(channels * bits / 8));
    put16(b, bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, claimedData ? claimedData : uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(WavFile, ReadsTheCommonFormatsAndMixesToMono) {
    std::string error;
    // 16-bit stereo: (16384 + -16384) / 2 and (32767 + 32767) / 2.
    auto stereo = parseWav(wav(1, 2, 8000, 16, {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0xFF, 0x7F}), error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_EQ(stereo->frequency, 8000);
    ASSERT_EQ(stereo->samples.size(), 2u);
    EXPECT_FLOAT_EQ(stereo->samples[0], 0);
    EXPECT_NEAR(stereo->samples[1], 1, 1e-4);
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 128 becomes 0.
    auto eight = parseWav(wav(1, 1, 11025, 8, {0, 128, 255}), error);
    ASSERT_TRUE(eight);
    EXPECT_FLOAT_EQ(eight->samples[0], -1);
    EXPECT_FLOAT_EQ(eight->samples[1], 0);
    Bytes half(4);
    float h = 0.5f;
    std::memcpy(half.data(), &h, 4);
    // Format 3 holds floats, which come through without scaling.
    auto floats = parseWav(wav(3, 1, 8000, 32, half), error);
    ASSERT_TRUE(floats);
    EXPECT_FLOAT_EQ(floats->samples[0], 0.5f);
    // A data chunk that claims more than the file holds keeps what is there.
    auto cut = parseWav(wav(1, 1, 8000, 16, {1, 0, 2, 0}, 1000000), error);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->samples.size(), 2u);
}

// Each refusal has to give a reason as well, so the error text starts out empty for every case.
TEST(WavFile, RefusesWhatItCannotRead) {
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", Bytes(64, 'x')},
        {"ADPCM", wav(2, 1, 8000, 4, {1, 2})},
        {"no channels", wav(1, 0, 8000, 16, {1, 2})},
        {"no rate", wav(1, 1, 0, 16, {1, 2})},
        {"12-bit", wav(1, 1, 8000, 12, {1, 2})},
        {"header only", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseWav(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    EXPECT_FALSE(readWavFile("/nonexistent/x.wav", error));
    // The message names the file, so that a failed load can be traced to its path.
    EXPECT_NE(error.find("/nonexistent/x.wav"), std::string::npos);
}

class MicrophoneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Real time now moves with engine.step(), so seconds of capture pass without waiting and
        // the sample counts are exact.
        Time::setSimulatedRealtime(true);
    }
};

TEST_F(MicrophoneTest, CapturesWhatItHearsInRealTime) {
    EXPECT_TRUE(Microphone::devices().empty()) << "no source, no device";
    EXPECT_FALSE(Microphone::start("", false, 2, 8000));
    Microphone::setSource({0.25f, -0.25f}, 8000);  // at the clip's rate: sample for sample
    ASSERT_EQ(Microphone::devices().size(), 1u);
    auto clip = Microphone::start(Microphone::deviceName, false, 2, 8000);
    ASSERT_TRUE(clip);
    // Two seconds at 8000 samples a second.
    EXPECT_EQ(clip->samples(), 16000);
    EXPECT_FALSE(Microphone::start("", false, 2, 8000)) << "already capturing";
    EXPECT_FALSE(AudioClip::create("huge", 1 << 30, 2, 48000)) << "beyond the largest clip";
    engine.step(0.5f);
    // Half a second at 8000 is 4000 samples. The source repeats its two values, so even samples
    // are 0.25 and odd ones -0.25.
    EXPECT_EQ(Microphone::position(""), 4000);
    EXPECT_EQ(clip->data()[0], 0.25f);
    EXPECT_EQ(clip->data()[3], -0.25f);
    EXPECT_EQ(clip->data()[4001], 0.0f) << "not captured yet";
    // 2.5 s have now passed, more than the 2 s the clip holds. Capture stops at the end, and the
    // last sample, 15999, is odd and so -0.25.
    engine.step(2.0f);
    EXPECT_FALSE(Microphone::isRecording("")) << "without looping it stops when the clip is full";
    EXPECT_EQ(clip->data()[15999], -0.25f);
}

TEST_F(MicrophoneTest, LoopingWrapsAroundTheClip) {
    Microphone::setSine(100, 1, 1);
    auto clip = Microphone::start("", true, 1, 8000);
    engine.step(1.25f);
    EXPECT_TRUE(Microphone::isRecording(""));
    // 1.25 s are 10000 samples; less the 8000 of the one-second clip, the position is 2000.
    EXPECT_EQ(Microphone::position(""), 2000);
    Microphone::end("");
    EXPECT_FALSE(Microphone::isRecording(""));
}

TEST_F(EngineTest, AnAudioSourcePlaysItsClipToTheEndOrRoundAgain) {
    auto source = SceneObject::create("speaker")->addComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->isPlaying());                        // nothing to play
    source->clip = AudioClip::create("ping", 8000, 1, 8000);  // one second
    const struct {
        bool loop;
        float pitch;
        float after;  // seconds of frames
        bool playing;
        float time;
    } cases[] = {
        {false, 1, 0.5f, true, 0.5f},  {false, 1, 1.25f, false, 0}, {true, 1, 1.25f, true, 0.25f},
        {false, 2, 0.25f, true, 0.5f}, {false, 2, 0.75f, false, 0},
    };
    for (const auto& c : cases) {
        source->loop = c.loop;
        source->pitch = c.pitch;
        // Play() starts from the beginning even if the last case left the source playing: the
        // looping case ends at 0.25, and the next one still expects 0.5 and not 0.75.
        source->Play();
        for (float t = 0; t < c.after - 1e-4f; t += 0.25f) engine.step(0.25f);
        EXPECT_EQ(source->isPlaying(), c.playing) << c.loop << " " << c.pitch << " " << c.after;
        EXPECT_NEAR(source->time(), c.time, 1e-4f) << c.loop << " " << c.pitch << " " << c.after;
    }
    source->Play();
    source->setEnabled(false);  // a disabled source falls silent
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(EngineTest, PostedMessagesArriveAtTheNextFrame) {
    struct Receiver : Behaviour, MessageReceiver {
        std::vector<std::string> got;
        // The result says whether the message was taken. Returning false for "other" makes it
        // count as having no receiver.
        bool receiveMessage(std::string_view method, const std::string& text) override {
            if (method != "hear") return false;
            got.push_back(text);
            return true;
        }
    };
    auto target = SceneObject::create("Target");
    auto on = target->addComponent<Receiver>();
    auto off = target->addComponent<Receiver>();
    off->setEnabled(false);
    SendMessage::post("Target", "hear", "one");
    SendMessage::post("Target", "other", "x");
    SendMessage::post("Nobody", "hear", "y");
    // post() only queues the message; the step below delivers it.
    EXPECT_TRUE(on->got.empty());
    engine.step(0.1f);
    EXPECT_EQ(on->got, std::vector<std::string>{"one"});
    EXPECT_TRUE(off->got.empty()) << "a disabled receiver hears nothing";
    int warnings = 0;
    for (const auto& line : Log::history()) warnings += line.text.find("SendMessage: no receiver") != std::string::npos;
    // One warning is for "other", which the receiver turned down, and one for "Nobody", which
    // doesn't exist.
    EXPECT_EQ(warnings, 2);
}

TEST_F(EngineTest, MessagesMayBePostedFromAnyThread) {
    struct Counter : Behaviour, MessageReceiver {
        // A plain int is enough, because messages are delivered within engine.step() on the test's
        // own thread and not on the senders' threads.
        int got = 0;
        bool receiveMessage(std::string_view, const std::string&) override { return ++got, true; }
    };
    auto counter = SceneObject::create("Counter")->addComponent<Counter>();
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([] {
            for (int i = 0; i < 250; ++i) SendMessage::post("Counter", "count", std::to_string(i));
        });
    for (int frame = 0; frame < 5; ++frame) engine.step(0.01f);  // delivery overlaps the senders
    for (auto& s : senders) s.join();
    // Messages posted after the fifth frame are still queued, so one more step after the joins
    // delivers them: 4 threads * 250 = 1000, with none lost or doubled.
    engine.step(0.01f);
    EXPECT_EQ(counter->got, 1000);
}

}  // namespace
}  // namespace orn::engine::testing
