// The SDK bridge and the listeners, driven from a real Lua state on the stand-in Java side.

#include <thread>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/send_message.h"
#include "platform/application_listener.h"
#include "platform/platform_listener.h"
#include "platform/voice_recorder.h"
#include "platform_fixture.h"

namespace orn::test {
namespace {

// A module whose script writes every call it hears into `heard`.
const char* const kScript = R"LUA(
heard = {}
sdkScript = {}
for _, m in ipairs({"onInitSdk", "onLoginSDK", "onLogoutSDK", "onPay", "onSwitchSDKAccount", "onShowUserCenter",
                    "onExitSDK", "onShowToolButton", "onSDKCallBack"}) do
    sdkScript[m] = function(self, text) heard[#heard + 1] = m .. "(" .. (self == sdkScript and "self" or "?") .. "," .. text .. ")" end
end
sdk = OrnFramework.OrnPlatformSDK()
sdk:register("PlatformSDK")
sdk:attachScript(sdkScript, false)
function lastHeard() return heard[#heard] or "" end
)LUA";

class PlatformSdkTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test runs Lua against a host
        // that did not boot.
        ASSERT_TRUE(bootWith(kScript));
    }
    // The Lua side falls back to "" when `heard` is empty, so the first result is a string even if
    // no call has arrived yet.
    std::string lastHeard() { return run("return lastHeard()")[0].asString(); }
};

// The answer decides which script method is called. Text that is not empty goes to the method of
// that call; an empty or null answer goes to onSDKCallBack with a small status text naming the
// module.
TEST_F(PlatformSdkTest, EachResultReachesItsScriptMethod) {
    struct Case {
        const char* call;
        const char* java;
        const char* scriptMethod;
        const char* mod;
    } cases[] = {
        {"sdk:initSDK()", "initSDK", "onInitSdk", "init"},
        {"sdk:loginSDK('u', 1)", "loginSDK", "onLoginSDK", "login"},
        {"sdk:logoutSDK()", "logoutSDK", "onLogoutSDK", "logout"},
        {"sdk:pay('order', 6.5)", "pay", "onPay", "pay"},
        {"sdk:switchSDKAccount()", "switchSDKAccount", "onSwitchSDKAccount", "switch"},
        {"sdk:showUserCenter()", "showUserCenter", "onShowUserCenter", "showUserCenter"},
        {"sdk:exitSDK()", "exitSDK", "onExitSDK", "exit"},
        {"sdk:showToolButton(true)", "showToolButton", "onShowToolButton", "showToolButton"},
    };
    for (const auto& c : cases) {
        for (const char* javaAnswer : std::initializer_list<const char*>{"", "abc", nullptr}) {
            // The null round sets no answer of its own, so the "abc" from the round before has to
            // be gone. Clearing the recorded calls also lets the check below expect exactly one.
            standIn().reset();
            if (javaAnswer) {
                platform::JavaResult r;
                r.text = javaAnswer;
                answer("OrnAndroidSDK", c.java, r);
            }
            // No frame runs between this call and the check: the answer has to reach the script
            // inside the call itself, unlike a message sent from Java, which waits for a frame.
            run(c.call);
            // For initSDK, "abc" gives `onInitSdk(self,abc)`, while "" and null both give
            // `onSDKCallBack(self,{"mod":"init", "rs":1})`. The "self" part shows that the script
            // table itself came in as the first argument. The text is compared exactly, including
            // the space after the comma.
            std::string expected = javaAnswer && *javaAnswer
                                       ? std::string(c.scriptMethod) + "(self,abc)"
                                       : std::string("onSDKCallBack(self,{\"mod\":\"") + c.mod + "\", \"rs\":1})";
            EXPECT_EQ(lastHeard(), expected) << c.call << " answered " << (javaAnswer ? javaAnswer : "null");
            EXPECT_EQ(standIn().callsTo("OrnAndroidSDK", c.java).size(), 1u) << c.call;
        }
    }
    // Script arguments cross as Java types: a whole number as int, others as double.
    run("sdk:pay('order', 6.5, 7)");
    // The resets in the loop have cleared its own pay calls, so the last recorded one is the
    // three-argument call just made.
    auto args = standIn().callsTo("OrnAndroidSDK", "pay").back().args;
    ASSERT_EQ(args.size(), 3u);
    // std::get throws when the variant holds another type, so these lines check the Java type
    // together with the value: 6.5 must be a double and 7 an int32_t.
    EXPECT_EQ(std::get<std::string>(args[0]), "order");
    EXPECT_EQ(std::get<double>(args[1]), 6.5);
    EXPECT_EQ(std::get<int32_t>(args[2]), 7);
}

TEST_F(PlatformSdkTest, BooleanQueriesParseOrFail) {
    // Case does not matter for the two accepted words. Other text, such as the "yes" further down,
    // raises an error in the calling script instead of counting as false.
    for (auto [text, expected] : {std::pair{"true", true}, {"FALSE", false}, {"True", true}}) {
        platform::JavaResult r;
        r.text = text;
        answer("OrnAndroidSDK", "canSwitchAccount", r);
        EXPECT_EQ(run("return sdk:canSwitchAccount()")[0].asBool(), expected) << text;
    }
    platform::JavaResult r;
    r.text = "yes";
    answer("OrnAndroidSDK", "getIsLogined", r);
    // pcall takes the function and its arguments separately, so `sdk` is passed by hand as self.
    // The first result is pcall's own success flag, not the answer of the query.
    EXPECT_EQ(run("local ok, e = pcall(sdk.getIsLogined, sdk) return ok, tostring(e)")[0].asBool(), false);
    // A Java exception reaches the calling script.
    standIn().setAnswer("OrnAndroidSDK", "loginSDK", {{}, "java.lang.RuntimeException: down", true});
    auto out = run("local ok, e = pcall(sdk.loginSDK, sdk, 'u') return ok, tostring(e)");
    EXPECT_FALSE(out[0].asBool());
    // The message of the Java exception has to survive the way into the Lua error text, so a
    // script can tell what went wrong.
    EXPECT_NE(out[1].asString().find("down"), std::string::npos) << out[1].asString();
}

// A message has the form "code;text". It is split at the first separator, so "12;a;b" gives code
// 12 and the text "a;b".
TEST_F(PlatformSdkTest, CodedMessagesReachTheirCallback) {
    // Code 12 is registered twice and the later delegate replaces the first, so no "first" entry
    // may show up. The codes 0 and -3 call nothing, and neither does 99, which has no delegate. Of
    // "7" and "7;" just one leads to a call, with empty text.
    run(R"(
        got = {}
        OrnFramework.OrnPlatformListener.addListener(12, OrnFramework.OrnDelegate(function(p) got[#got + 1] = "first " .. p end))
        OrnFramework.OrnPlatformListener.addListener(12, OrnFramework.OrnDelegate(function(p) got[#got + 1] = "12:" .. p end))
        OrnFramework.OrnPlatformListener.addListener(7, OrnFramework.OrnDelegate(function(p) got[#got + 1] = "7:" .. p end))
        for _, m in ipairs({"12;a;b", "0;x", "-3;x", "7", "7;", "99;nobody"}) do
            OrnAndroid.JavaStandIn.sendMessage("Platform Listener", "onPlatformFuncReceive", m)
        end
        OrnAndroid.JavaStandIn.sendMessage("Platform Listener", "onPlatformFuncReceive", "x1;bad code")
    )");
    EXPECT_EQ(run("return #got")[0].asInteger(), 0) << "nothing arrives before the next frame";
    frames(1);
    EXPECT_EQ(run("return table.concat(got, '|')")[0].asString(), "12:a;b|7:");
    // A code that does not parse as a number, here "x1", is reported in the log, and the messages
    // before it still arrive.
    EXPECT_TRUE(log.contains("is not a function code"));
}

// A notice that comes before a script is attached is kept and replayed later. One slot is enough:
// "second" overwrites "first", since only the newest configuration matters to the script.
TEST_F(PlatformSdkTest, ConfigurationNoticesWaitForTheScript) {
    auto listener = platform::ApplicationListener::instance();
    ASSERT_TRUE(listener) << "the boot component adds the application listener";
    // The boot has to register the listener with the Java activity exactly once.
    EXPECT_EQ(standIn().callsTo("activity", "setInitApplicationListener").size(), 1u);
    platform::JavaStandIn::sendMessage("App", "onConfigurationChanged", "first");
    platform::JavaStandIn::sendMessage("App", "onConfigurationChanged", "second");
    // This frame delivers both messages to the listener while no script exists yet, which is what
    // forces it to hold them.
    frames(1);
    run(R"(
        notices = {}
        als = ApplicationListenerScript()
        als:init()
        als:attachScript({onConfigurationChanged = function(msg) notices[#notices + 1] = msg end}, false)
    )");
    // The first frame after attaching must still be silent; the held notice comes with the second.
    // A later notice, "third", needs one frame only because nothing is held any more.
    frames(1);
    EXPECT_EQ(run("return #notices")[0].asInteger(), 0) << "held back for two frames";
    frames(1);
    EXPECT_EQ(run("return table.concat(notices, '|')")[0].asString(), "second");
    platform::JavaStandIn::sendMessage("App", "onConfigurationChanged", "third");
    frames(1);
    EXPECT_EQ(run("return table.concat(notices, '|')")[0].asString(), "second|third");
    EXPECT_TRUE(log.contains("Update 缓存:onConfigurationChanged"));
}

// Reports are compared with the last known state and posted on a change only. Starting from true,
// the sequence false, true, true therefore gives two posts, "false|true".
TEST_F(PlatformSdkTest, FocusChangesPostToScriptsOnce) {
    run(R"(
        focus = {}
        function OnHostMessage(kind, state) if kind == "OnApplicationFocus" then focus[#focus + 1] = tostring(state) end end
    )");
    // Both flags are static and can carry a value over from an earlier test, so the test sets a
    // known starting point first.
    platform::PlatformListener::IsFocused = true;
    platform::VoiceRecorder::OnApplicationFocusChanged(true);
    engine::Engine::instance().setFocus(false);
    EXPECT_FALSE(platform::VoiceRecorder::focused());
    engine::Engine::instance().setFocus(true);
    platform::PlatformListener().onApplicationFocus(true);  // equal to the last report: nothing
    // No frame is run before this check, so the posts to OnHostMessage have to happen during
    // setFocus.
    EXPECT_EQ(run("return table.concat(focus, '|')")[0].asString(), "false|true");
    EXPECT_TRUE(platform::VoiceRecorder::focused());
}

TEST_F(PlatformSdkTest, SpeechInputResultsReachTheirCallbacks) {
    platform::JavaResult r;
    r.number = 5;
    answer("iFlySDK", "iFlySDK_IAT_Run", r);
    // The raw string leaves the backslashes to Lua, which turns "\1\2\3" into the bytes 1, 2 and
    // 3. The number that Java answers, 5, comes back as the result of Run; the recognised text
    // comes later by message.
    auto out = run(R"(
        said = {}
        return iFlySDK_IAT.Run("\1\2\3", 3, OrnFramework.OrnDelegate(function(s) said[#said + 1] = "ok " .. s end),
                                            OrnFramework.OrnDelegate(function(s) said[#said + 1] = "no " .. s end))
    )");
    EXPECT_EQ(out[0].asInteger(), 5);
    auto args = standIn().callsTo("iFlySDK", "iFlySDK_IAT_Run").back().args;
    // The Lua string has to cross as a byte array and not as text, because recorded sound may hold
    // any byte value.
    EXPECT_EQ(std::get<std::vector<uint8_t>>(args[0]), (std::vector<uint8_t>{1, 2, 3}));
    // Success and failure are separate messages to "App", and each must find the delegate passed
    // for it: the third argument of Run or the fourth.
    platform::JavaStandIn::sendMessage("App", "OnIatSuccMessage", "你好");
    platform::JavaStandIn::sendMessage("App", "OnIatFailMessage", "noise");
    frames(1);
    EXPECT_EQ(run("return table.concat(said, '|')")[0].asString(), "ok 你好|no noise");
}

// A notice that arrives live while an older one is still held back wins: the held one is
// dropped, so the script never ends on the stale state.
TEST_F(PlatformSdkTest, AHeldNoticeNeverReplaysOverANewerOne) {
    // With no script attached, this notice is delivered to the listener and held there, ready for
    // a replay.
    platform::JavaStandIn::sendMessage("App", "onConfigurationChanged", "portrait");
    frames(1);
    run(R"(
        notices = {}
        als = ApplicationListenerScript()
        als:init()
        als:attachScript({onConfigurationChanged = function(msg) notices[#notices + 1] = msg end}, false)
    )");
    platform::JavaStandIn::sendMessage("App", "onConfigurationChanged", "landscape");
    // Three frames go past the two-frame hold, so a "portrait" that was still kept would have
    // shown up by now and broken the comparison.
    frames(3);
    EXPECT_EQ(run("return table.concat(notices, '|')")[0].asString(), "landscape");
}

// Before the boot component has added the listener (Main runs earlier), init says when to
// call it and binds nothing; called again later it binds.
TEST_F(PlatformSdkTest, ApplicationListenerScriptInitTooEarlySaysWhen) {
    // The boot has already added the listener, so the test removes it again to get the state that
    // an early init meets.
    auto app = engine::SceneObject::find("App");
    ASSERT_TRUE(app);
    engine::destroy(app->getComponent<platform::ApplicationListener>());
    frames(1);
    run("als = ApplicationListenerScript() als:init()");
    EXPECT_TRUE(log.contains("ApplicationListenerScript.init: the application listener does not exist yet"));
    app->addComponent<platform::ApplicationListener>();
    // The same script object is used again: the failed first init must not stop a later one from
    // binding.
    run(R"(
        notices = {}
        als:init()
        als:attachScript({onConfigurationChanged = function(msg) notices[#notices + 1] = msg end}, false)
    )");
    platform::JavaStandIn::sendMessage("App", "onConfigurationChanged", "night");
    frames(1);
    EXPECT_EQ(run("return table.concat(notices, '|')")[0].asString(), "night");
}

// Senders on several threads flood the host: what waits is bounded, the rest is dropped with
// one error per burst, and the next frame's messages arrive again.
TEST_F(PlatformSdkTest, AFloodingSenderIsBounded) {
    // Run is called here just to register the counting delegate; the sound is empty and there is
    // no failure delegate.
    run(R"(heard = 0
           iFlySDK_IAT.Run("", 0, OrnFramework.OrnDelegate(function() heard = heard + 1 end), nil))");
    const std::string dropping = "messages wait already; dropping more";
    // Each burst sends 4 * 5000 = 20000 messages, which must be more than maxPending for the test
    // to mean anything. The second burst shows that the error is reported again once a frame has
    // emptied the queue.
    for (int burst = 1; burst <= 2; ++burst) {
        std::vector<std::thread> senders;
        for (int t = 0; t < 4; ++t)
            senders.emplace_back([] {
                for (int i = 0; i < 5000; ++i) platform::JavaStandIn::sendMessage("App", "OnIatSuccMessage", "x");
            });
        // The senders are joined before the frame runs, so the whole burst meets a queue that is
        // not being drained and the count below is exact.
        for (auto& s : senders) s.join();
        frames(1);
        // Reads the counter and sets it back to zero in one step, so the next burst starts from
        // nothing.
        EXPECT_EQ(run("local n = heard heard = 0 return n")[0].asInteger(), int64_t(engine::SendMessage::maxPending));
        EXPECT_EQ(log.count(dropping), std::size_t(burst)) << "one error per burst";
    }
    platform::JavaStandIn::sendMessage("App", "OnIatSuccMessage", "after");
    frames(1);
    EXPECT_EQ(run("return heard")[0].asInteger(), 1);
}

// Between init and fini the raised events reach the attached table; after fini the second
// onInitSuccess must add nothing. The list is checked without running a frame, so raise has to
// deliver at once.
TEST_F(PlatformSdkTest, ChannelSdkCallbacksReachTheBoundModuleOnly) {
    run(R"(
        events = {}
        channel = ChannelSDK.ChannelSDKScript()
        channel:init()
        channel:attachScript({
            onInitSuccess = function() events[#events + 1] = "init" end,
            onLoginSuccess = function(u) events[#events + 1] = "login " .. u.userId end,
            onPayFailed = function(r) events[#events + 1] = "payFailed " .. r.orderId end,
        }, false)
        local C = ChannelSDK
        C.raise("onInitSuccess")
        C.raise("onLoginSuccess", ChannelSDK.User("u7", "hero", "secret-token"))
        C.raise("onSuccess", "not forwarded")
        C.raise("onPayFailed", ChannelSDK.PayResult("o1", "g1", ""))
        channel:fini()
        C.raise("onInitSuccess")
    )");
    EXPECT_EQ(run("return table.concat(events, '|')")[0].asString(), "init|login u7|payFailed o1");
    EXPECT_FALSE(log.contains("secret-token")) << "tokens never reach the log";
}

TEST_F(PlatformSdkTest, ClosingTheStateDropsPlatformCallbacks) {
    run(R"(OrnFramework.OrnPlatformListener.addListener(3, OrnFramework.OrnDelegate(function(p) end)))");
    // The delegates sit in a static map keyed by function code. They refer to Lua functions, so
    // they must not outlive the Lua state they came from.
    ASSERT_TRUE(platform::OrnPlatformListener::mDelegates.count(3));
    engine::Engine::instance().reset();  // release, then the state closes
    EXPECT_TRUE(platform::OrnPlatformListener::mDelegates.empty());
    // Code 3 had a delegate before the reset, so this message would find it if the map had kept
    // its entry.
    platform::JavaStandIn::sendMessage("Platform Listener", "onPlatformFuncReceive", "3;late");
    frames(1);  // nothing to call, nothing breaks
}

}  // namespace
}  // namespace orn::test
