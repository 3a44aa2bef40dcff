#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "ui/ui_tools.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

namespace fs = std::filesystem;

using ToolsSoundTest = UITest;

TEST_F(ToolsSoundTest, PlaySoundPlaysTheClipOnTheUICamerasSourceAtTheToolVolume) {
    auto clip = engine::AudioClip::create("click", 4410, 1, 44100);  // a tenth of a second
    UITools::soundVolume = 0.5f;
    auto source = UITools::PlaySound(clip, 0.8f, 1.5f);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(&source->sceneObject(), cameraObject.get());
    EXPECT_EQ(source->clip, clip);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_FLOAT_EQ(source->pitch, 1.5f);
    EXPECT_TRUE(source->isPlaying());
    step(3);  // 0.1 s at 1.5 times: over within three frames of 1/30 s
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(UITools::PlaySound(clip), source);  // the same source plays the next one

    // Nothing plays without a clip, at an inaudible volume, or without a UI camera.
    EXPECT_EQ(UITools::PlaySound(nullptr), nullptr);
    EXPECT_EQ(UITools::PlaySound(clip, 0.01f), nullptr);
    UITools::soundVolume = 0;
    EXPECT_EQ(UITools::PlaySound(clip), nullptr);
    UITools::soundVolume = 1;
    engine::destroyImmediate(uiCamera);
    EXPECT_EQ(UITools::PlaySound(clip), nullptr);
}

class ToolsFilesTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        folder = fs::temp_directory_path() / ("orn-ui-files-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        engine::Application::settings().persistentDataPath = (folder / "data").string();
    }
    void TearDown() override {
        UITest::TearDown();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(ToolsFilesTest, SaveAndLoadKeepWholeFilesInThePersistentFolderOnly) {
    const std::string bytes("a\0b\xff", 4);
    ASSERT_TRUE(UITools::Save("slot1.sav", bytes));
    EXPECT_EQ(UITools::Load("slot1.sav"), bytes);
    EXPECT_TRUE(fs::is_regular_file(folder / "data" / "slot1.sav"));
    ASSERT_TRUE(UITools::Save("slot1.sav", "second"));  // replaced whole
    EXPECT_EQ(UITools::Load("slot1.sav"), "second");
    ASSERT_TRUE(UITools::Save("empty", ""));
    EXPECT_EQ(UITools::Load("empty"), "");
    EXPECT_EQ(UITools::Load("absent"), std::nullopt);

    // A name that leads out of the folder (or into a folder) is refused both ways.
    std::ofstream(folder / "outside") << "secret";
    const std::string names[] = {"", ".", "..", "../outside", "/tmp/x", "sub/file", "..\\outside", {"a\0b", 3}};
    for (const std::string& name : names) {
        EXPECT_FALSE(UITools::Save(name, "x")) << name;
        EXPECT_EQ(UITools::Load(name), std::nullopt) << name;
    }
    EXPECT_FALSE(fs::exists(folder / "x"));
    std::ifstream outside(folder / "outside");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "secret");
}

}  // namespace
}  // namespace orn::ui::testing
