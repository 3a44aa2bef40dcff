// Tools.SaveScreenToAlbum from a script: the screen as ReadPixels sees it, decoded back with
// libpng, lands in the album folder under the data folder; names that would leave it are refused.

#include <filesystem>

#include <png.h>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/screen.h"
#include "platform_fixture.h"

namespace orn::test {
namespace {

namespace fs = std::filesystem;

class ScreenAlbumTest : public PlatformFixture {};

TEST_F(ScreenAlbumTest, TheScreenLandsInTheAlbumAsAPng) {
    // An empty source still gives a Main.lua with an empty Main, which is enough to boot and run
    // Tools calls.
    ASSERT_TRUE(bootWith(""));
    auto eye = engine::SceneObject::create("Eye");
    eye->setTag("MainCamera");
    auto camera = eye->addComponent<engine::Camera>();
    camera->backgroundColor = {1, 0, 0, 1};
    // The rect is x, y, width, height as fractions of the screen, so the left half belongs to no
    // camera and must come out black.
    camera->rect = {0.5f, 0, 0.5f, 1};  // the right half shows the camera's red
    run("Tools.SaveScreenToAlbum('shot.png')");
    fs::path shot = dataDir / "DCIM" / "shot.png";
    ASSERT_TRUE(fs::exists(shot)) << "under the data folder";
    // The unfinished ".part" name must be gone once the picture is complete.
    EXPECT_FALSE(fs::exists(dataDir / "DCIM" / "shot.png.part"));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // libpng's simplified reader wants a zeroed struct with its version set before this call. The
    // format is chosen afterwards, and the buffer size depends on it.
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    ASSERT_EQ(int(image.width), engine::Screen::width());
    ASSERT_EQ(int(image.height), engine::Screen::height());
    auto at = [&](int x, int y) {
        // A row stride of 0 means tightly packed rows, so pixel (x, y) starts at byte (y * width +
        // x) * 4.
        const uint8_t* p = &rgba[(std::size_t(y) * image.width + std::size_t(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), (std::vector<int>{0, 0, 0, 255})) << "outside the camera's viewport";
    EXPECT_EQ(at(int(image.width) - 1, int(image.height) / 2), (std::vector<int>{255, 0, 0, 255}));
}

TEST_F(ScreenAlbumTest, NamesThatWouldLeaveTheAlbumAreRefused) {
    ASSERT_TRUE(bootWith(""));
    // Each refusal is logged with the name in quotes, so one name's log line cannot satisfy the
    // check for another.
    for (const char* name : {"../escape.png", "a/b.png", "..", ""}) {
        run(std::string("Tools.SaveScreenToAlbum('") + name + "')");
        EXPECT_TRUE(log.contains(std::string("SaveScreenToAlbum: '") + name + "' is not a plain file name")) << name;
    }
    EXPECT_FALSE(fs::exists(dataDir / "escape.png"));
    EXPECT_FALSE(fs::exists(dataDir / "DCIM" / "a"));
}

}  // namespace
}  // namespace orn::test
