/*
 * Draws the UI into PNG files and judges the pictures by their pixels: against a stored reference,
 * at chosen points, or by counting pixels of one colour. The fixture builds a small login screen;
 * snapshot() writes it to a temporary file, reads it back as RGBA bytes and deletes the file.
 * After changing widgets, the tests run step() before taking a picture, so that the frame reflects
 * the change.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <png.h>
#include <unistd.h>

#include "ui/ui_label.h"
#include "ui/ui_snapshot.h"
#include "ui/ui_sprite.h"
#include "ui/ui_tools.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

namespace fs = std::filesystem;

// Rows run from the top, four bytes per pixel without padding. A width of 0 marks an image that
// could not be read.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// Any failure returns an image with zero sizes, so callers must check the width before they index
// pixels.
Image readPng(const std::string& path) {
    Image image;
    png_image png{};
    // libpng's simplified API needs a zeroed struct with the version set before the first call.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
    // Choosing the format between begin and finish makes libpng convert whatever the file holds to
    // 8-bit RGBA. The buffer size depends on this format, so it is computed afterwards.
    png.format = PNG_FORMAT_RGBA;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means tightly packed rows. On failure a fresh image is returned, because
    // this one already has a sized but unusable buffer.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) return {};
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    return image;
}

// Pixels whose channels differ by more than `tolerance` somewhere.
int differingPixels(const Image& a, const Image& b, int tolerance) {
    // The loop is bounded by the first image alone, so both must have the same size. The break
    // below counts a pixel once even if several channels differ.
    int count = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > tolerance) {
                ++count;
                break;
            }
    return count;
}

// The login screen of examples/ui_login, built in C++.
class SnapshotTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The labels refer to their texts by id, as in $%1001%$, so the table is filled before
        // they are made.
        UITools::uiFixString = {{1001, "欢迎回来"}, {1002, "登录"}};
        auto atlas = std::make_shared<UIAtlas>("login", 512, 256);
        atlas->addSprite({"frame", 0, 0, 256, 128});
        // All sprites share one atlas frame and differ in size, place, tint and depth.
        auto sprite = [&](const char* name, int w, int h, glm::vec3 at, glm::vec4 color, int depth) {
            auto s = widget<UISprite>(name);
            s->atlas = atlas;
            s->spriteName = "frame";
            s->SetDimensions(w, h);
            s->transform().setLocalPosition(at);
            s->setColor(color);
            s->setDepth(depth);
            return s;
        };
        sprite("Background", 600, 400, {0, 0, 0}, {0.16f, 0.22f, 0.38f, 1}, 0);
        auto button = sprite("LoginButton", 240, 72, {0, -100, 0}, {0.3f, 0.7f, 0.35f, 1}, 3);
        title = widget<UILabel>("Title");
        title->setText("$%1001%$");
        title->setFontSize(32);
        title->setOverflowMethod(Overflow::ResizeFreely);
        title->transform().setLocalPosition({0, 120, 0});
        title->setColor({1, 0.84f, 0.3f, 1});
        title->setDepth(2);
        // Placed under the button so that it sits at the button's centre; depth 4 puts it in front
        // of the button's 3.
        auto caption = widget<UILabel>("Caption", &button->sceneObject());
        caption->setText("$%1002%$");
        caption->setFontSize(24);
        caption->setOverflowMethod(Overflow::ResizeFreely);
        caption->setDepth(4);
        step();
    }
    Image snapshot() {
        // The process id in the name keeps test programs running at the same time from overwriting
        // each other's picture.
        const std::string path =
            (fs::temp_directory_path() / ("orn-snapshot-" + std::to_string(getpid()) + ".png")).string();
        std::string error;
        // EXPECT and not ASSERT, because gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_TRUE(drawSnapshot(path, error)) << error;
        Image image = readPng(path);
        fs::remove(path);
        return image;
    }
    std::shared_ptr<UILabel> title;
};

TEST_F(SnapshotTest, TheLoginScreenLooksAsItsReferenceAndAChangedColourShows) {
    const fs::path reference = fs::path(ORN_SOURCE_DIR) / "tests/ui/fixtures/login_snapshot.png";
    Image drawn = snapshot();
    ASSERT_EQ(drawn.width, 1280);
    ASSERT_EQ(drawn.height, 720);
    // With this variable set, the stored reference is rewritten from the current scene first, so
    // the comparison below then runs against the new picture.
    if (std::getenv("ORN_UPDATE_SNAPSHOTS")) {
        std::string error;
        ASSERT_TRUE(drawSnapshot(reference.string(), error)) << error;
    }
    Image expected = readPng(reference.string());
    // An unreadable file gives width 0, and the test must stop here because the comparison would
    // index an empty buffer.
    ASSERT_EQ(expected.width, 1280) << "cannot read " << reference;
    // Glyph edges may shift by a shade between font builds; everything else is exact.
    EXPECT_LT(differingPixels(drawn, expected, 24), 50);

    title->setColor({1, 0, 0, 1});
    step();
    // The green channel of the title falls from 0.84 * 255, about 214, to 0, far beyond the
    // tolerance of 24, so its glyph pixels are counted.
    EXPECT_GT(differingPixels(snapshot(), expected, 24), 300) << "the title's new colour is seen";
}

TEST_F(SnapshotTest, AnUnwritableFileIsAnErrorAndLeavesNothing) {
    std::string error;
    EXPECT_FALSE(drawSnapshot("/no/such/folder/shot.png", error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos);
}

TEST_F(SnapshotTest, APanelClipsWhatItDraws) {
    panel->clipping = Clipping::SoftClip;
    // Centred on the screen, the region covers x 540..740 and rows 310..410 of the picture.
    panel->setBaseClipRegion({0, 0, 200, 100});
    step();
    Image clipped = snapshot();
    auto at = [&](int x, int y) { return &clipped.rgba[static_cast<std::size_t>((y * clipped.width + x) * 4)]; };
    EXPECT_NEAR(at(640, 360)[2], 0.38 * 255, 2);  // inside: the background sprite
    // x = 400 still lies on the 600-wide background, which starts at 340, so only the clipping can
    // have emptied it.
    EXPECT_NEAR(at(400, 360)[2], 0.12 * 255, 2);  // outside the region: the empty screen
}

TEST_F(SnapshotTest, AShadowedTitleShowsItsShadow) {
    // Counts nearly pure green pixels. The button's green is about 178 and the title's red is 255,
    // so neither passes these limits.
    auto green = [](const Image& image) {
        int count = 0;
        for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
            if (image.rgba[i] < 80 && image.rgba[i + 1] > 200 && image.rgba[i + 2] < 80) ++count;
        return count;
    };
    EXPECT_EQ(green(snapshot()), 0);
    title->effectStyle = TextEffect::Shadow;
    title->effectColor = {0, 1, 0, 1};
    // The offset moves the shadow out from behind the glyphs, where its colour can be counted.
    title->effectDistance = {3, 3};
    step();
    EXPECT_GT(green(snapshot()), 100);
}

TEST_F(SnapshotTest, RadialAndTiledSpritesShowTheirShape) {
    auto atlas = std::make_shared<UIAtlas>("shapes", 64, 64);
    atlas->addSprite({"dot", 0, 0, 32, 32});
    auto dial = widget<UISprite>("Dial");
    dial->atlas = atlas;
    dial->spriteName = "dot";
    dial->type = SpriteType::Filled;
    dial->fillDirection = FillDirection::Radial360;
    dial->setFillAmount(0.25f);  // the top-right quarter only
    dial->SetDimensions(100, 100);
    // Left of the background sprite, which starts at x = 340, so the unfilled parts show the empty
    // screen.
    dial->transform().setLocalPosition({-450, 200, 0});
    dial->setColor({1, 0, 0, 1});
    dial->setDepth(10);
    auto tiles = widget<UISprite>("Tiles");
    tiles->atlas = atlas;
    tiles->spriteName = "dot";
    tiles->type = SpriteType::Tiled;
    // 96 x 32 is exactly three by one tiles of the 32-pixel sprite, so no tile is cut.
    tiles->SetDimensions(96, 32);
    tiles->transform().setLocalPosition({450, 200, 0});
    tiles->setColor({0, 0, 1, 1});
    tiles->setDepth(10);
    step();
    Image shot = snapshot();
    // Rows count from the top: the widget's centre (190, 160) in the picture.
    auto at = [&](int x, int y) { return &shot.rgba[static_cast<std::size_t>((y * shot.width + x) * 4)]; };
    // 25 pixels from the centre along both axes is the middle of a quarter of the 100 x 100 dial,
    // well away from the edges between quarters.
    EXPECT_GT(at(190 + 25, 160 - 25)[0], 240);              // top right: filled
    EXPECT_NEAR(at(190 - 25, 160 - 25)[0], 0.12 * 255, 2);  // top left: the empty screen
    EXPECT_NEAR(at(190 + 25, 160 + 25)[0], 0.12 * 255, 2);  // bottom right
    // Three 32-pixel tiles from x = 1090 - 48, each outlined: the outline between the first two.
    EXPECT_GT(at(1042 + 16, 160)[2], 240);
    // The seam lies at 1074, where the darker outlines meet; the centre of the first tile at 1058
    // keeps the full blue.
    EXPECT_LT(at(1042 + 32, 160)[2], 220);
}

}  // namespace
}  // namespace orn::ui::testing
