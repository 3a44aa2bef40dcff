// The JNI side against a real JVM, installed by the library's entry with the app's classes
// behind their own class loader: calls by name from threads with no Java frame, every
// result kind, Java exceptions, UTF-8 beyond the basic plane, the activity's UI thread and
// window, and messages back.

#include <thread>

#include <gtest/gtest.h>

#include "core/host_seams.h"
#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/send_message.h"
#include "jvm_fixture.h"
#include "platform/java_side.h"
#include "platform/platform_seams.h"
#include "platform/tools.h"

namespace orn::test {
namespace {

using namespace platform;

const std::string kTools = "com.orn.game.Tools";
const std::string kActivity = "com.orn.game.TestActivity";

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORN_REQUIRE_JNI_SIDE(side);
        engine::Engine::instance().reset();
        JavaSide::install(side);
    }
    void TearDown() override {
        JavaSide::install(nullptr);
        engine::Engine::instance().reset();
    }
    std::shared_ptr<JniJavaSide> side;
};

TEST_F(JniBridgeTest, AppClassesResolveFromThreadsWithoutJavaFrames) {
    // The bare main thread sees the system loader, which does not hold the app's classes...
    JNIEnv* e = nullptr;
    ASSERT_EQ(testJvm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6), JNI_OK);
    EXPECT_EQ(e->FindClass("com/orn/game/Tools"), nullptr);
    e->ExceptionClear();
    // ...yet every class the host calls is found, from this thread and from one the side attaches.
    EXPECT_EQ(javaInt(kTools, "GetChannelID"), 42);
    EXPECT_EQ(javaString("com.orn.game.OrnAndroidSDK", "getAppID"), "app-7");
    int fromOther = 0;
    std::thread([&] { fromOther = javaInt(kTools, "GetChannelID"); }).join();
    EXPECT_EQ(fromOther, 42);
    // The activity's methods too: the application listener's registration.
    side->callActivity("setInitApplicationListener", {std::string("Listener")});
    EXPECT_EQ(javaString(kActivity, "ListenerName"), "Listener");
}

TEST_F(JniBridgeTest, ThreadsTheSideAttachesAreDetachedWhenTheyEnd) {
    int before = javaInt(kTools, "LiveThreads");
    for (int i = 0; i < 200; ++i) {
        std::thread t([] { javaInt(kTools, "GetChannelID"); });
        t.join();
    }
    EXPECT_LE(javaInt(kTools, "LiveThreads"), before + 1) << "every attached thread left the JVM";
}

TEST_F(JniBridgeTest, ResultsOfEveryKind) {
    EXPECT_EQ(javaInt(kTools, "GetChannelID"), 42);
    EXPECT_TRUE(javaBool(kTools, "MicEnabled"));
    EXPECT_EQ(javaInts(kTools, "GetCurrRealScreenSize"), (std::vector<int32_t>{1080, 2340}));
    EXPECT_EQ(javaStrings(kTools, "GetPermissionList"),
              (std::vector<std::string>{"android.permission.RECORD_AUDIO", "日历"}));
    EXPECT_FALSE(javaStringOrNull(kTools, "GetChannelName").has_value());
    Tools::PlayVibrateOnce(int64_t(1) << 40);
    EXPECT_TRUE(javaBool(kTools, "VibratedFor", {int32_t(40)})) << "a 64-bit argument arrives whole";
}

TEST_F(JniBridgeTest, StringsCrossAsRealUtf8) {
    // An emoji is one code point but two UTF-16 units: Java counts 2 for it.
    std::string name = "龙🐉";
    EXPECT_EQ(javaString(kTools, "GetMetaValue", {name}), "meta:龙🐉:3");
    // Malformed UTF-8 arrives as U+FFFD rather than breaking the call.
    EXPECT_EQ(javaString(kTools, "GetMetaValue", {std::string("a\xff")}), "meta:a\xEF\xBF\xBD:2");
}

TEST_F(JniBridgeTest, JavaExceptionsBecomeHostErrors) {
    struct Case {
        std::string method;
        JavaType type;
        std::string expected;
    } cases[] = {
        {"GetBundleName", JavaType::String, "java.lang.IllegalStateException: no bundle"},
        {"NoSuchThing", JavaType::Int, "java.lang.NoSuchMethodError"},
    };
    for (const auto& c : cases) {
        try {
            side->callStatic(kTools, c.method, {}, c.type);
            ADD_FAILURE() << c.method << " did not throw";
        } catch (const JavaException& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(side->callStatic("com.orn.game.Missing", "x", {}, JavaType::Void), JavaException);
    // The bridge is still usable after each.
    EXPECT_EQ(javaInt(kTools, "GetChannelID"), 42);
}

TEST_F(JniBridgeTest, DeviceServicesOverJni) {
    Tools::deviceId.reset();
    int before = javaInt(kTools, "GetDeviceIdCalls");
    std::string id = Tools::GetDeviceId();
    EXPECT_FALSE(id.empty()) << "an empty answer falls back to the platform identifier";
    EXPECT_EQ(Tools::GetDeviceId(), id);
    EXPECT_EQ(javaInt(kTools, "GetDeviceIdCalls"), before + 1) << "asked once per run";
    EXPECT_EQ(Tools::GetChannelName(), "Tamber");
    EXPECT_FALSE(Tools::IsEumlator()) << "a failing call answers false";
    EXPECT_EQ(Tools::GetCutoutRect(), (std::vector<int32_t>{0, 0, 1080, 2000, 0, 0})) << "a short answer is padded";
    Tools::RequestPermission({"a", "b\"c"});
    EXPECT_EQ(javaString(kTools, "GetLastRequest"), R"([ "a", "b\"c" ])");
}

TEST_F(JniBridgeTest, ActivityUiThreadAndWindow) {
    // The brightness is set on the activity's UI thread, through its window's attributes.
    Tools::SetBrightnessImpl();
    EXPECT_EQ(javaInt(kActivity, "awaitBrightnessPercent"), 0);
    Tools::ResumeBrightnessImpl();
    EXPECT_EQ(javaInt(kActivity, "awaitBrightnessPercent"), -100);
    // The back key's "Exit" goes through a host runnable on the UI thread too.
    installPlatformSeams();
    OrnHostSeams::androidExit();
    EXPECT_TRUE(javaBool(kActivity, "awaitExit"));
}

struct Receiver : engine::Behaviour, engine::MessageReceiver {
    std::vector<std::string> got;
    bool receiveMessage(std::string_view method, const std::string& text) override {
        if (method != "OnIatSuccMessage") return false;
        got.push_back(text);
        return true;
    }
};

TEST_F(JniBridgeTest, AFloodFromJavaIsBounded) {
    auto app = engine::SceneObject::create("App");
    auto receiver = app->addComponent<Receiver>();
    javaVoid(kTools, "Flood", {int32_t(100000)});
    engine::Engine::instance().step(0.02f);
    ASSERT_EQ(receiver->got.size(), engine::SendMessage::maxPending);
    EXPECT_EQ(receiver->got.back(), "flood " + std::to_string(engine::SendMessage::maxPending - 1))
        << "the oldest are kept";
}

TEST_F(JniBridgeTest, MessagesFromJavaArriveBetweenFrames) {
    auto app = engine::SceneObject::create("App");
    auto receiver = app->addComponent<Receiver>();
    EXPECT_EQ(javaInt("com.orn.game.iFlySDK", "iFlySDK_IAT_Run", {std::vector<uint8_t>{1, 2, 3}, int32_t(3)}), 0);
    EXPECT_TRUE(receiver->got.empty()) << "nothing arrives during the call";
    engine::Engine::instance().step(0.02f);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"你好 3"}));
}

}  // namespace
}  // namespace orn::test
