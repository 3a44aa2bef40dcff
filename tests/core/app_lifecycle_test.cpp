/*
 * Drives the application from boot to release with a recording script manager in place of a real
 * one. Adding the boot component to a scene object runs the startup, after which engine pauses,
 * frames and direct OrnApp calls produce messages that the recorder keeps as text lines. The tests
 * compare those lines, the log and the object registry. Engine, registry and host hooks are
 * global, so the fixture resets them before and after each test. The last test stands apart and
 * checks where OrnPath gets its folders.
 */
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/app.h"
#include "core/config.h"
#include "core/host_seams.h"
#include "core/module.h"
#include "core/path.h"
#include "core/start.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene/scene_object.h"
#include "log_capture.h"

namespace orn {
namespace {

// A script manager that records what the lifecycle posts to it.
class RecordingScripts : public OrnModule, public IOrnScripts {
public:
    Values doFile(const std::string&) override { return {}; }
    Values doString(const std::string&) override { return {}; }
    // Joins the values with spaces, so one message becomes one line such as "OrnApp pause". With
    // throwOnPost set it throws before anything is recorded, as a closed script state would.
    void postMessage(const Values& obj) override {
        if (throwOnPost) throw std::runtime_error("the Lua state is closed");
        std::string line;
        for (auto& v : obj) line += (line.empty() ? "" : " ") + v.toString();
        posted.push_back(line);
    }
    // Counted even when initResult makes it fail.
    bool init() override {
        ++inits;
        return initResult;
    }
    bool reload() override { return true; }
    void clear() override { ++clears; }
    std::optional<std::vector<uint8_t>> readFile(const std::string&) override { return std::nullopt; }
    void collectGarbage() override {}

    std::vector<std::string> posted;
    int inits = 0, clears = 0;
    bool initResult = true;
    bool throwOnPost = false;
};

class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::instance().reset();
        OrnObject::sClear();
        // With no hook set, a boot without a registered manager has nothing to fall back on; tests
        // that want a default install their own.
        OrnHostSeams::createDefaultScripts = nullptr;
        scripts = std::make_shared<RecordingScripts>();
    }
    void TearDown() override {
        OrnHostSeams::createDefaultScripts = nullptr;
        // The hook may hold a reference to a test's local variable, so it must not outlive the
        // test.
        OrnHostSeams::androidExit = nullptr;
        engine::Engine::instance().reset();
        OrnObject::sClear();
    }
    // Builds the boot scene: an "App" object carrying the boot component.
    std::shared_ptr<OrnStart> boot() {
        auto app = engine::SceneObject::create("App");
        // The startup has run by the time this returns: the tests check its effects without
        // stepping a frame.
        return app->addComponent<OrnStart>();
    }

    std::shared_ptr<RecordingScripts> scripts;
    test::LogCapture log;
};

TEST_F(AppLifecycleTest, LifecycleMessagesReachTheRegisteredScriptManager) {
    ASSERT_TRUE(scripts->register_(OrnConfig_Module::MODULE_SCTIPT));
    auto start = boot();
    EXPECT_EQ(scripts->inits, 1);
    EXPECT_FALSE(log.contains("使用默认脚本管理器OrnScripts")) << "a registered manager is used as it is";
    EXPECT_TRUE(log.contains("ANDROID!!"));
    EXPECT_EQ(OrnPlatform::targetPlatform, OrnPlatform::PlatformName::Android);
    EXPECT_EQ(OrnApp::behaviour, start);
    EXPECT_EQ(OrnApp::appSceneObject->name(), "App");
    EXPECT_TRUE(OrnApp::appSceneObject->survivesSceneChange());

    auto& engine = engine::Engine::instance();
    // Pause and resume are triggered through the engine here, while the three calls after them go
    // to OrnApp directly; all must arrive in this order.
    engine.setPaused(true);
    engine.setPaused(false);
    OrnApp::gameInput();
    OrnApp::gameReset();
    OrnApp::gameRelease();
    EXPECT_EQ(scripts->posted, (std::vector<std::string>{"OrnApp start", "OrnApp pause", "OrnApp resume",
                                                         "OrnApp input", "OrnApp reset", "OrnApp release"}));
    // Release posts its message, clears the manager, empties the registry and drops the behaviour.
    EXPECT_EQ(scripts->clears, 1);
    EXPECT_TRUE(OrnObject::sObjectPool.empty());
    EXPECT_EQ(OrnApp::behaviour, nullptr);

    // With the behaviour gone, a repeated release or a late pause must be harmless and leave the
    // six messages as they are.
    OrnApp::gameRelease();
    OrnApp::gamePause();
    EXPECT_EQ(scripts->posted.size(), 6u) << "after release nothing is posted";
    EXPECT_EQ(log.count("卸载游戏!!"), 1u) << "the second release has no game to announce";
}

TEST_F(AppLifecycleTest, PauseBeforeBootPostsNothing) {
    ASSERT_TRUE(scripts->register_(OrnConfig_Module::MODULE_SCTIPT));
    // Before boot even a registered manager gets nothing, and these early calls are not kept for
    // later: the list after boot begins with the start message.
    OrnApp::gamePause();
    OrnApp::gameResume();
    EXPECT_TRUE(scripts->posted.empty());
    boot();
    OrnApp::gamePause();
    EXPECT_EQ(scripts->posted, (std::vector<std::string>{"OrnApp start", "OrnApp pause"}));
}

TEST_F(AppLifecycleTest, DefaultManagerIsCreatedWhenNoneIsRegistered) {
    // Hands out the fixture's own recorder, so the test can see that this very object was
    // registered and received the start message.
    OrnHostSeams::createDefaultScripts = [this] { return scripts; };
    boot();
    EXPECT_TRUE(log.contains("使用默认脚本管理器OrnScripts"));
    EXPECT_EQ(OrnObject::sGetObject("GAME_GOD"), scripts);
    EXPECT_EQ(scripts->posted, std::vector<std::string>{"OrnApp start"});
}

TEST_F(AppLifecycleTest, FailedInitLogsAndPostsNoStart) {
    scripts->initResult = false;
    ASSERT_TRUE(scripts->register_("GAME_GOD"));
    boot();
    EXPECT_TRUE(log.contains("脚本初始化失败!!"));
    EXPECT_TRUE(scripts->posted.empty());

    // Removes the manager from the registry. As no default hook is set either, the second boot
    // fails for lack of a manager and logs the same error, bringing the count to 2.
    OrnObject::sClear();
    boot();  // no manager and no default at all
    EXPECT_EQ(log.count("脚本初始化失败!!"), 2u);
}

TEST_F(AppLifecycleTest, ReleaseClearsTheRegistryEvenWhenTheScriptsAreGone) {
    ASSERT_TRUE(scripts->register_("GAME_GOD"));
    auto other = std::make_shared<OrnModule>();
    ASSERT_TRUE(other->register_("other"));
    boot();
    // Set only after boot, so the start message goes through and release is the first to fail.
    scripts->throwOnPost = true;
    OrnApp::gameRelease();
    EXPECT_EQ(scripts->clears, 1) << "the manager is cleared even though posting failed";
    EXPECT_TRUE(log.contains("release: the Lua state is closed"));
    EXPECT_TRUE(OrnObject::sObjectPool.empty());
    // An unrelated object must be removed as well: the exception from posting may not cut the
    // cleanup short.
    EXPECT_TRUE(other->isRemoved());
    EXPECT_TRUE(scripts->isRemoved());
}

TEST_F(AppLifecycleTest, FramesDriveTheRegistryAndTheBackKeyAsksTheAndroidSideToClose) {
    struct Counter : OrnObject {
        int updates = 0, lates = 0;
        void onUpdate(float, float) override { ++updates; }
        void onLateUpdate(float, float) override { ++lates; }
    };
    ASSERT_TRUE(scripts->register_("GAME_GOD"));
    auto counter = std::make_shared<Counter>();
    ASSERT_TRUE(counter->register_("counter"));
    int exits = 0;
    OrnHostSeams::androidExit = [&] { ++exits; };
    boot();
    auto& engine = engine::Engine::instance();
    // One step gives each registered object one update and one late update, hence 2 and 2 after
    // two steps.
    engine.step(1 / 30.0f);
    engine.step(1 / 30.0f);
    EXPECT_EQ(counter->updates, 2);
    EXPECT_EQ(counter->lates, 2);
    EXPECT_EQ(exits, 0);
    // The key counts as newly pressed only in the next step. The step after that must not ask to
    // close again, although no key-up was injected.
    engine::Input::injectKeyDown(engine::KeyCode::Escape);
    engine.step(1 / 30.0f);
    engine.step(1 / 30.0f);
    EXPECT_EQ(exits, 1) << "only the frame in which the key went down";
}

TEST(OrnPathTest, PathsComeFromTheEngineAndTheEditorReadsTheProjectFile) {
    test::LogCapture log;
    auto& settings = engine::Application::settings();
    settings.persistentDataPath = "/data/persistent";
    settings.streamingAssetsPath = "/data/streaming";
    settings.dataPath = "/data/app";
    OrnPath::init();
    EXPECT_EQ(OrnPath::persistentDataPath, "/data/persistent");
    EXPECT_EQ(OrnPath::streamingAssetsPath, "/data/streaming");
    EXPECT_EQ(OrnPath::dataPath, "/data/app");

    const auto file = std::filesystem::temp_directory_path() / "orn-project-dir-test";
    // The temporary stream is closed at the end of this statement, so init() can read the whole
    // line. Its newline must not end up in the path.
    std::ofstream(file) << "/work/project/data\n";
    const std::string savedPath = OrnPath::settingSavePath;
    OrnPath::settingSavePath = file.string();
    OrnPlatform::isEditorMode = true;
    OrnPath::init();
    // Both statics are put back before the checks, so later tests do not run in editor mode or
    // read the removed file.
    OrnPlatform::isEditorMode = false;
    OrnPath::settingSavePath = savedPath;
    std::filesystem::remove(file);
    EXPECT_EQ(OrnPath::persistentDataPath, "/work/project/data");
    EXPECT_TRUE(log.contains("项目目录: /work/project/data"));
}

}  // namespace
}  // namespace orn
