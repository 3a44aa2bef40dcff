/*
 * Gives each test a host of its own: temporary folders, an empty engine and registry, scrambled
 * scripts on disk, and a boot that starts them. SetUp must come first, since the write functions
 * use its folders; Main.lua goes in before boot, and run works only after it. TearDown empties the
 * host, sets the static options to fixed values and compares the number of live Lua references
 * with the one taken at the start.
 */
#include "host_fixture.h"

#include <algorithm>
#include <fstream>

#include <unistd.h>

#include "app/host_setup.h"
#include "core/object.h"
#include "core/platform.h"
#include "engine/application.h"
#include "engine/bundles/asset_bundle_writer.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "lua/ref.h"
#include "script/script_component.h"
#include "script/script_file_coding.h"

namespace orn::test {

namespace fs = std::filesystem;

namespace {
// Loose scripts and package entries both pass through here, so tests can hand over plain Lua
// source.
std::vector<uint8_t> scrambled(const std::string& source) {
    return OrnUtils::coderImpl({reinterpret_cast<const uint8_t*>(source.data()), source.size()}, true);
}
}  // namespace

void HostFixture::SetUp() {
    mRefsAtStart = lua::Ref::liveCount();
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // One folder, not a tree: parameterised tests' names hold slashes, and a tree's upper
    // folders would outlive TearDown.
    std::string name = "orn-test-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    fs::path root = fs::temp_directory_path() / name;
    // Clears what an aborted run with the same process id may have left.
    fs::remove_all(root);
    dataDir = root / "persistent";
    streamingDir = root / "streaming";
    appDir = root / "app";
    for (auto& d : {dataDir, streamingDir, appDir}) fs::create_directories(d);
    app::installHostSeams();
    resetHost();
}

void HostFixture::resetHost() {
    engine::Engine::instance().reset();
    OrnObject::sClear();
    auto& settings = engine::Application::settings();
    settings.persistentDataPath = dataDir.string();
    settings.streamingAssetsPath = streamingDir.string();
    settings.dataPath = appDir.string();
}

void HostFixture::TearDown() {
    engine::Engine::instance().reset();  // destroys the boot scene: release, then the state closes
    OrnObject::sClear();
    OrnScripts::useJit = false;
    OrnScripts::updateTest = false;
    OrnScripts::IsAllFileInOnePackage = true;
    OrnScripts::plainScriptDir.clear();
    OrnPlatform::targetPlatform = OrnPlatform::PlatformName::Window;
    // Must follow the engine reset, which releases what the host itself holds.
    EXPECT_EQ(lua::Ref::liveCount(), mRefsAtStart) << "Lua references leaked by this test";
    // The three folders share this parent, so one call removes them all.
    fs::remove_all(dataDir.parent_path());
}

void HostFixture::writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

void HostFixture::writeLoose(const std::string& path, const std::string& source) {
    auto bytes = scrambled(source);
    writeFile(dataDir / OrnScripts::SCRIPT_DIRNAME / path, std::string(bytes.begin(), bytes.end()));
}

void HostFixture::writePackage(const fs::path& file, const std::map<std::string, std::string>& assets) {
    engine::AssetBundleWriter writer;
    for (const auto& [name, source] : assets) ASSERT_TRUE(writer.add(name, engine::AssetKind::Text, scrambled(source)));
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(writer.write(file.string()));
}

bool HostFixture::boot(OrnPlatform::PlatformName platform) {
    // Set before the component is added, because booting happens inside addComponent; afterwards
    // the static becomes Android whatever the result.
    OrnStart::bootPlatform = platform;
    auto app = engine::SceneObject::create("App");
    bool booted = app->addComponent<OrnStart>()->booted();
    OrnStart::bootPlatform = OrnPlatform::PlatformName::Android;
    return booted;
}

void HostFixture::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::Engine::instance().step(dt);
}

std::shared_ptr<OrnScripts> HostFixture::scripts() const {
    return std::dynamic_pointer_cast<OrnScripts>(OrnObject::sGetObject("GAME_GOD"));
}

// Null until both the script manager and its Lua state exist.
lua_State* HostFixture::L() const {
    auto s = scripts();
    return s && s->script() ? s->script()->state() : nullptr;
}

// Needs a booted host, because scripts() is null before that.
Values HostFixture::run(const std::string& code) { return scripts()->doString(code); }

}  // namespace orn::test
