// A game script over the JVM-backed bridge: it records three seconds from a WAV-fed
// microphone, encodes, decodes and plays the message back into a clip, and logs in through
// the SDK, whose answer and coded message come back from Java into its callbacks.

#include <cmath>
#include <fstream>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/time.h"
#include "jvm_fixture.h"
#include "platform/tools.h"
#include "platform/voice_recorder.h"
#include "script/host_fixture.h"

namespace orn::test {
namespace {

const char* const kMain = R"LUA(
local F = OrnFramework
result = {}
function Main()
    assert(Engine.Microphone.SetWavFile(wavPath), "the WAV file did not load")
    sdk = F.OrnPlatformSDK()
    sdk:register("PlatformSDK")
    sdk:attachScript({
        onLoginSDK = function(self, json) result.login = json end,
        onSDKCallBack = function(self, json) result.callback = json end,
    }, false)
    F.OrnPlatformListener.addListener(12, F.OrnDelegate(function(payload) result.coded = payload end))
end
function record()
    result.canRecord = VoiceRecorder.CanRecord
    VoiceRecorder.StartRecord(F.OrnDelegate(function() result.ended = (result.ended or 0) + 1 end))
end
function finish()
    VoiceRecorder.EndRecord()
    local message = VoiceRecorder.ConvertClipToBuffer(VoiceRecorder.Clip, true)
    local clip = VoiceRecorder.ConvertBufferToClip(message, true)
    result.recorded = VoiceRecorder.Clip.samples
    result.played = clip.samples
    result.bytes = #message
    local peak = 0
    for _, s in ipairs(clip:GetData()) do peak = math.max(peak, math.abs(s)) end
    result.peak = peak
    sdk:initSDK()
    sdk:loginSDK("hero", 3)
end
)LUA";

class LuaOverJvmTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ORN_REQUIRE_JNI_SIDE(side);
        platform::JavaSide::install(side);
        platform::Tools::deviceId.reset();
        engine::Time::setSimulatedRealtime(true);
    }
    void TearDown() override {
        HostFixture::TearDown();
        platform::JavaSide::install(nullptr);
    }
    // Five seconds of a 300 Hz tone at 0.4 of full scale, 16-bit mono at 8000 Hz.
    std::string writeTone() {
        std::string path = (dataDir / "tone.wav").string();
        std::vector<int16_t> samples(5 * 8000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(0.4 * 32767 * std::sin(2 * std::numbers::pi * 300 * double(i) / 8000));
        auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
        uint32_t bytes = uint32_t(samples.size() * 2);
        std::string wav = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) +
                          u16(2) + u16(16) + "data" + u32(bytes);
        wav.append(reinterpret_cast<const char*>(samples.data()), bytes);
        std::ofstream(path, std::ios::binary) << wav;
        return path;
    }
    std::shared_ptr<platform::JniJavaSide> side;
};

TEST_F(LuaOverJvmTest, RecordsPlaysBackAndLogsIn) {
    writeLoose("Main.lua", "wavPath = [[" + writeTone() + "]]\n" + kMain);
    ASSERT_TRUE(boot(OrnPlatform::PlatformName::Android));
    run("record()");
    frames(24, 0.125f);  // three seconds, exactly (eighths add up without rounding)
    run("finish()");
    frames(1);  // the coded message from Java arrives between frames
    auto r = [&](const char* field) { return run(std::string("return result.") + field)[0]; };
    EXPECT_TRUE(r("canRecord").asBool()) << "Java's MicEnabled answers true";
    EXPECT_EQ(r("ended").asInteger(), 1);
    EXPECT_EQ(r("recorded").asInteger(), 3 * 8000);
    EXPECT_EQ(r("played").asInteger(), 3 * 8000);
    EXPECT_EQ(r("bytes").asInteger(), 4 + 150 * 300 / 8);
    EXPECT_NEAR(r("peak").asNumber(), 0.4, 0.15) << "the tone survives the codec";
    EXPECT_EQ(r("login").asString(), R"({"user":"hero","server":3,"name":"勇者🐉"})");
    EXPECT_EQ(r("callback").asString(), R"({"mod":"init", "rs":1})") << "initSDK answered null";
    EXPECT_EQ(r("coded").asString(), "login;hero");
    // The application listener told the activity where it lives, and the activity's first
    // notice waits for a script to bind.
    EXPECT_EQ(platform::javaString("com.orn.game.TestActivity", "ListenerName"), "App");
    run(R"(notices = {}
           als = ApplicationListenerScript()
           als:init()
           als:attachScript({onConfigurationChanged = function(m) notices[#notices + 1] = m end}, false))");
    frames(2);
    EXPECT_EQ(run("return table.concat(notices, '|')")[0].asString(), "orientation=landscape");
    platform::VoiceRecorder::reset();
}

// The channel SDK over the JVM: the payment goes to Java, whose SDK answers later on its UI
// thread; the outcome comes back through the native callback into the script's handlers.
TEST_F(LuaOverJvmTest, PaymentsAndSdkCallbacksComeFromJava) {
    writeLoose("Main.lua", R"LUA(
paid, failed, logins = {}, {}, {}
function Main()
    local C = ChannelSDK
    channel = C.ChannelSDKScript()
    channel:init()
    channel:attachScript({
        onPaySuccess = function(r) paid[#paid + 1] = r.orderId .. "/" .. r.gameOrderId .. "/" .. r.extraParam end,
        onPayFailed = function(r) failed[#failed + 1] = r.orderId .. "/" .. r.gameOrderId end,
        onLoginSuccess = function(u) logins[#logins + 1] = u.userId .. "/" .. u.userName .. "/" .. u.token end,
    }, false)
end
function buy(game, amount) ChannelSDK.pay(ChannelSDK.Order(game, "gem", "宝石", amount, 1, "x-" .. game)) end
)LUA");
    ASSERT_TRUE(boot(OrnPlatform::PlatformName::Android));
    run("buy('g1', 600) buy('g2', 6480)");
    auto count = [&](const char* list) { return run(std::string("return #") + list)[0].asInteger(); };
    EXPECT_EQ(count("paid") + count("failed"), 0) << "nothing is paid before the SDK answers";
    ASSERT_TRUE(platform::javaBool("com.orn.game.TestActivity", "awaitIdle"));
    frames(1);
    EXPECT_EQ(run("return paid[1]")[0].asString(), "ch-g1/g1/x-g1");
    EXPECT_EQ(count("paid"), 1);
    EXPECT_EQ(run("return failed[1]")[0].asString(), "ch-g2/g2") << "the declined payment is reported as failed";
    // The SDK's own callbacks reach the script, and the queries and reports go to Java.
    platform::javaVoid("com.orn.game.OrnChannelSDK", "RaiseLogin");
    ASSERT_TRUE(platform::javaBool("com.orn.game.TestActivity", "awaitIdle"));
    frames(1);
    EXPECT_EQ(run("return logins[1]")[0].asString(), "u-1/英雄/secret-token");
    EXPECT_TRUE(run("return ChannelSDK.isSupportFunction(ChannelSDK.FunctionType.SwitchAccount)")[0].asBool());
    EXPECT_FALSE(run("return ChannelSDK.isSupportFunction(ChannelSDK.FunctionType.Exit)")[0].asBool());
    run("ChannelSDK.submitRoleData(ChannelSDK.Role('r9', '龙', 30, 's1', '一区'))");
    EXPECT_EQ(platform::javaString("com.orn.game.OrnChannelSDK", "LastRole"), "r9|龙|30|s1|一区");
    run("ChannelSDK.showToolBar(ChannelSDK.ToolBarPlace.TopRight)");
    EXPECT_EQ(platform::javaString("com.orn.game.OrnChannelSDK", "ToolBar"), "at 2");
    // A script cannot invent a payment while the real SDK is installed.
    auto invented = run("return pcall(ChannelSDK.raise, 'onPaySuccess', ChannelSDK.PayResult('fake', 'g3', ''))");
    EXPECT_FALSE(invented[0].asBool());
    EXPECT_NE(invented[1].asString().find("only headless"), std::string::npos) << invented[1].asString();
    EXPECT_EQ(count("paid"), 1);
    // After fini, a late callback finds nobody and is dropped.
    run("channel:fini()");
    platform::javaVoid("com.orn.game.OrnChannelSDK", "RaiseLogin");
    ASSERT_TRUE(platform::javaBool("com.orn.game.TestActivity", "awaitIdle"));
    frames(1);
    EXPECT_EQ(count("logins"), 1);
}

}  // namespace
}  // namespace orn::test
