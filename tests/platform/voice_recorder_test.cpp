// The recorder over the headless microphone: start, automatic and scripted end, trimming
// to whole seconds, conversions, and every error text.

#include "platform/voice_recorder.h"

#include <gtest/gtest.h>

#include "engine/audio/microphone.h"
#include "platform_fixture.h"

namespace orn::test {
namespace {

using platform::VoiceRecorder;

class VoiceRecorderTest : public PlatformFixture {
protected:
    // The order matters: the base fixture comes up first, the recorder's static state is cleared
    // of what an earlier test left, and the microphone and the "MicEnabled" answer are in place
    // before the boot. The fatal assert on the boot keeps the test body from running without a
    // host.
    void SetUp() override {
        PlatformFixture::SetUp();
        VoiceRecorder::reset();
        engine::Microphone::setSine(440, 0.5f, 30);
        platform::JavaResult granted;
        granted.flag = true;
        answer("Tools", "MicEnabled", granted);
        ASSERT_TRUE(bootWith(""));
    }
    void TearDown() override {
        VoiceRecorder::reset();
        PlatformFixture::TearDown();
    }
    // The delegate captures this, so it must not be called once the fixture is gone; TearDown
    // resets the recorder before the base fixture goes down.
    DelegatePtr counter() {
        return std::make_shared<OrnDelegate>(Values{Value(std::make_shared<OrnHostCall>([this](const Values&) {
            ++calls;
            return CallResult{};
        }))});
    }
    int calls = 0;
};

TEST_F(VoiceRecorderTest, EndingAfterThreePointTwoSecondsKeepsFourWholeSeconds) {
    VoiceRecorder::StartRecord(counter());
    EXPECT_TRUE(VoiceRecorder::IsRecording());
    // Held here because the recorder swaps in another clip when it trims, and the old one could
    // not be examined otherwise.
    auto capture = VoiceRecorder::Clip();
    // 32 frames of 0.1 s are 3.2 s, which round up to 4 s, or 4 * 8000 = 32000 samples. The logged
    // size counts 4 bytes a sample: 128000 / 1024 = 125.00 KB.
    frames(32, 0.1f);
    VoiceRecorder::EndRecord();
    frames(1);
    EXPECT_TRUE(capture->destroyed()) << "the capture is released once trimmed";
    ASSERT_TRUE(VoiceRecorder::Clip());
    EXPECT_EQ(VoiceRecorder::Clip()->samples(), 32000);
    EXPECT_EQ(VoiceRecorder::Clip()->name(), "record");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("裁剪录音成功，裁剪后大小125.00KB"));
    EXPECT_TRUE(log.contains("录音结束."));
    // What the microphone heard is in the clip: a 440 Hz sine at half scale.
    float peak = 0;
    // At 8000 Hz a 440 Hz tone advances 11/200 of a cycle per sample, so its samples cover 200
    // evenly spaced phases and reach the crest.
    for (float s : VoiceRecorder::Clip()->data()) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
}

TEST_F(VoiceRecorderTest, NobodyEndingStopsAfterFifteenScaledSeconds) {
    // Frames of 1/8 s add up exactly, so the end comes at 15.0 s of real time too.
    VoiceRecorder::StartRecord(counter());
    // 119 * 0.125 = 14.875 s, one frame short of the limit; the 120th frame makes it 15.0 s.
    frames(119, 0.125f);
    EXPECT_TRUE(VoiceRecorder::IsRecording());
    frames(1, 0.125f);
    EXPECT_FALSE(VoiceRecorder::IsRecording());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(VoiceRecorder::Clip()->samples(), 15 * 8000);
}

TEST_F(VoiceRecorderTest, ErrorsAreLoggedAndChangeNothing) {
    VoiceRecorder::EndRecord();
    EXPECT_TRUE(log.contains("结束录音失败：未录音"));
    VoiceRecorder::StartRecord(counter());
    auto clip = VoiceRecorder::Clip();
    // The null delegate is what makes the count below telling: had this refused start replaced the
    // callback, calls would stay 0.
    VoiceRecorder::StartRecord(nullptr);
    EXPECT_TRUE(log.contains("开始录音失败：正在录音中"));
    EXPECT_EQ(VoiceRecorder::Clip(), clip);
    frames(10, 0.1f);
    VoiceRecorder::EndRecord();
    // No frame runs after EndRecord, so the callback is called from within it.
    EXPECT_EQ(calls, 1) << "the first callback stayed";
    // An empty source stands for a device without a microphone, which StartRecord reports instead
    // of recording.
    engine::Microphone::setSource({}, 0);
    VoiceRecorder::StartRecord(nullptr);
    EXPECT_TRUE(log.contains("开始录音失败：设备不支持"));
}

TEST_F(VoiceRecorderTest, AnOldAutomaticEndLeavesANewRecordingAlone) {
    VoiceRecorder::StartRecord(nullptr);
    frames(100, 0.1f);
    VoiceRecorder::EndRecord();
    VoiceRecorder::StartRecord(counter());
    // The first recording began at 0 s and ended at 10 s, when the second began. These 6 s bring
    // the time to 16 s, past the first one's limit at 15 s but only 6 s into the second.
    frames(60, 0.1f);  // the first recording's 15 s are over, the second's are not
    EXPECT_TRUE(VoiceRecorder::IsRecording());
}

// A source at 44.1 kHz is heard at 8 kHz band-limited: a 5 kHz tone (above 4 kHz) is filtered
// out rather than recorded as a 3 kHz alias, and a 1 kHz tone passes whole.
TEST_F(VoiceRecorderTest, ASourceAtAnotherRateIsHeardWithoutAliases) {
    struct Case {
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2) = 0.354, inside the 0.33 to 0.38
        // band; the filtered tone may leave no more than 0.02.
        int hz;
        double minRms, maxRms;
    } cases[] = {{5000, 0, 0.02}, {1000, 0.33, 0.38}};
    for (const auto& c : cases) {
        run("local s = {} for i = 0, 2 * 44100 - 1 do s[#s + 1] = 0.5 * math.sin(2 * math.pi * " +
            std::to_string(c.hz) +
            " * i / 44100) end\n"
            "Engine.Microphone.SetSamples(s, 44100)\n"
            "VoiceRecorder.StartRecord(OrnFramework.OrnDelegate(function() end))");
        frames(16, 0.125f);
        // 16 frames of 0.125 s give 2 s, or 16000 samples. Summing from 1600 to 14400 takes 12801
        // of them and leaves out about 0.2 s at either end.
        double rms = run(R"(VoiceRecorder.EndRecord()
            local d, sum = VoiceRecorder.Clip:GetData(), 0
            for i = 1600, 14400 do sum = sum + d[i] * d[i] end
            return math.sqrt(sum / 12801))")[0]
                         .asNumber();
        EXPECT_GE(rms, c.minRms) << c.hz << " Hz";
        EXPECT_LE(rms, c.maxRms) << c.hz << " Hz";
    }
}

TEST_F(VoiceRecorderTest, ClipAndBufferConversions) {
    auto clip = engine::AudioClip::create("c", 5, 1, 8000);
    clip->setData({1.0f, -1.0f, 2.0f, -7.5f, 0.5f}, 0);
    auto buffer = VoiceRecorder::ConvertClipToBuffer(clip, false);
    ASSERT_TRUE(buffer);
    // Samples become little-endian 16-bit values scaled by 32767: -1.0 gives -32767, or 0x8001,
    // stored as 01 80. 0.5 gives 16383.5, cut to 16383, or 0x3FFF; rounding up would store 00 40.
    EXPECT_EQ(*buffer, (std::vector<uint8_t>{0xFF, 0x7F, 0x01, 0x80, 0xFF, 0x7F, 0x01, 0x80, 0xFF, 0x3F}))
        << "samples beyond -1..1 are clamped";
    auto back = VoiceRecorder::ConvertBufferToClip(*buffer, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->samples(), 5);
    // Full scale returns as exactly 1, so the way back divides by 32767 too; 32768 would give
    // 0.99997 and fail.
    EXPECT_FLOAT_EQ(back->data()[0], 1.0f);
    // A null clip throws, while a buffer that cannot be decoded gives an empty result and a log
    // line.
    EXPECT_THROW(VoiceRecorder::ConvertClipToBuffer(nullptr, false), std::invalid_argument);
    EXPECT_FALSE(VoiceRecorder::ConvertBufferToClip({1, 0, 0, 0}, true)) << "a message without samples";
    EXPECT_TRUE(log.contains("解码失败"));
    EXPECT_EQ(*VoiceRecorder::ConvertByteToSbyte(std::vector<uint8_t>{0xFF, 0x01}), (std::vector<int8_t>{-1, 1}));
    EXPECT_FALSE(VoiceRecorder::ConvertByteToSbyte(std::nullopt));
    EXPECT_EQ(*VoiceRecorder::ConvertSbyteToByte(std::vector<int8_t>{-1}), (std::vector<uint8_t>{0xFF}));
}

TEST_F(VoiceRecorderTest, EncodeAndDecodeLogTheirSizes) {
    std::vector<uint8_t> second(16000, 0);
    auto encoded = VoiceRecorder::Encode(second);
    ASSERT_TRUE(encoded);
    // 16000 / 1024 is exactly 15.625, so the expected text also fixes that a half is rounded up.
    // The lengths logged below count 16-bit samples, 8000 for these 16000 bytes.
    EXPECT_TRUE(log.contains("编码开始，编码前大小15.63KB"));
    EXPECT_TRUE(log.contains("写入长度：8000"));
    EXPECT_TRUE(log.contains("编码结束，编码后大小"));
    auto decoded = VoiceRecorder::Decode(*encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), 16000u);
    EXPECT_TRUE(log.contains("读取长度：8000"));
    EXPECT_TRUE(log.contains("解码结束，解码后大小15.63KB"));
    EXPECT_FALSE(VoiceRecorder::Encode({}));
    EXPECT_TRUE(log.contains("编码失败"));
}

}  // namespace
}  // namespace orn::test
