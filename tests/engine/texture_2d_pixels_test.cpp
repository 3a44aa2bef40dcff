// The 2D texture's work beyond storing pixels: mip chains, bilinear reads, raw layouts,
// atlas packing and the memory figures of live textures.

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/render/atlas_packing.h"
#include "engine/render/image_resampling.h"
#include "engine/render/texture_2d.h"
#include "engine/render/texture_memory.h"
#include "engine/render/texture_settings.h"
#include "engine_fixture.h"

namespace orn::engine {
namespace {

// Texture2D::create takes its format as an int, hence the cast.
constexpr int kRGBA32 = static_cast<int>(TextureFormat::RGBA32);

class Texture2DPixelsTest : public testing::EngineTest {
protected:
    // These settings are static and would carry over into later tests, so they are put back before
    // the base fixture tears down. A limit of -1 leaves that bound unset.
    void TearDown() override {
        TextureSettings::setMasterTextureLimit(0);
        TextureSettings::setAnisotropicFiltering(static_cast<int>(AnisotropicFiltering::Enable));
        TextureSettings::setGlobalAnisotropicFilteringLimits(-1, -1);
        EngineTest::TearDown();
    }
};

TEST_F(Texture2DPixelsTest, MipLevelsAreBoxFilteredDownToOnePixel) {
    // 5 x 3: the odd column and row fall away as the sides halve (2 x 1, then 1 x 1).
    auto texture = Texture2D::create(5, 3, kRGBA32, true);
    ASSERT_EQ(texture->mipmapCount(), 3);
    std::vector<Color32> pixels;
    // Red encodes the column and green the row, so an average shows which pixels went into it.
    // Level 1 starts with red (0 + 50) / 2 = 25 and green (0 + 100) / 2 = 50. The dropped column
    // has red 200 and the dropped row green 200, and either would shift these values.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) pixels.push_back({uint8_t(x * 50), uint8_t(y * 100), 7, 255});
    texture->setPixels32(pixels);
    // Passing true rebuilds the smaller levels from level 0.
    texture->apply(true);

    std::vector<Color32> level1 = texture->getPixels32(1);
    ASSERT_EQ(level1.size(), 2u);
    EXPECT_EQ(level1[0], (Color32{25, 50, 7, 255}));   // x 0..1, y 0..1
    EXPECT_EQ(level1[1], (Color32{125, 50, 7, 255}));  // x 2..3
    std::vector<Color32> level2 = texture->getPixels32(2);
    ASSERT_EQ(level2.size(), 1u);
    // Averages the two pixels of level 1: (25 + 125) / 2 = 75.
    EXPECT_EQ(level2[0], (Color32{75, 50, 7, 255}));

    // Writes a colour into the last level that filtering could not have produced, so a rebuild by
    // the next call would show.
    texture->setPixels32(std::vector<Color32>(1, Color32{1, 2, 3, 4}), 2);
    texture->apply(false);
    EXPECT_EQ(texture->getPixels32(2)[0], (Color32{1, 2, 3, 4})) << "Apply(false) keeps the levels";
}

TEST_F(Texture2DPixelsTest, HalvingAPairAveragesItWithRounding) {
    std::vector<uint8_t> column = {0, 10, 255, 1, 1, 11, 0, 2};  // 1 x 2
    // Halves round up: 0 and 1 give 1, 10 and 11 give 11, 255 and 0 give 128, and 1 and 2 give 2.
    // With a width of 1 there is no second column to average.
    EXPECT_EQ(halvedImage(column, 1, 2), (std::vector<uint8_t>{1, 11, 128, 2}));
    std::vector<uint8_t> big(4 * 4 * 4, 9);
    // Only the size is checked: 2 x 1 pixels of four bytes.
    EXPECT_EQ(pointSampledImage(big, 4, 4, 2, 1).size(), 2u * 4);
}

TEST_F(Texture2DPixelsTest, BilinearReadsWeighTheFourNearestPixels) {
    auto texture = Texture2D::create(2, 2, kRGBA32, false);
    // Matters for the last case, whose coordinates lie outside 0..1.
    texture->setWrapMode(static_cast<int>(TextureWrapMode::Clamp));
    // Rows run from v = 0 upwards, so the first two pixels are the bottom row. Red changes only
    // with x and green only with y, which lets the two axes be checked apart.
    texture->setPixels32({{0, 0, 0, 255}, {200, 0, 0, 255}, {0, 100, 0, 255}, {200, 100, 0, 255}});
    // Pixel centres lie at 0.25 and 0.75 in a texture two pixels wide. For u = 0.375 the position
    // is 0.375 * 2 - 0.5 = 0.25, so red is a quarter of the way from 0 to 200, which is 50.
    struct Case {
        float u, v, r, g;
    } cases[] = {
        {0.25f, 0.25f, 0, 0},                        // on pixel (0, 0)
        {0.5f, 0.5f, 100 / 255.0f, 50 / 255.0f},     // between all four
        {0.375f, 0.75f, 50 / 255.0f, 100 / 255.0f},  // a quarter along x, on the top row
        {-1.0f, 2.0f, 0, 100 / 255.0f},              // clamped to the top-left pixel
    };
    for (const Case& c : cases) {
        glm::vec4 got = texture->getPixelBilinear(c.u, c.v);
        EXPECT_NEAR(got.r, c.r, 1e-5) << c.u << "," << c.v;
        EXPECT_NEAR(got.g, c.g, 1e-5) << c.u << "," << c.v;
        EXPECT_NEAR(got.a, 1, 1e-5);
    }
}

TEST_F(Texture2DPixelsTest, RawDataCoversEveryLevelAndRejectsAnotherLength) {
    auto texture = Texture2D::create(4, 4, static_cast<int>(TextureFormat::ARGB32), true);
    std::vector<uint8_t> raw = texture->getRawTextureData();
    // The levels hold 16, 4 and 1 pixels of four bytes, 84 bytes in all.
    ASSERT_EQ(raw.size(), (16u + 4 + 1) * 4);
    // The values stay below 84 and so fit a byte without repeating, which lets a pixel reveal the
    // offset it was read from. The last pixel starts at byte 80, giving alpha 80 and colour 81,
    // 82, 83.
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i);
    texture->loadRawTextureData(raw);
    EXPECT_EQ(texture->getRawTextureData(), raw);
    EXPECT_EQ(texture->getPixels32(0)[0], (Color32{1, 2, 3, 0})) << "alpha first";
    EXPECT_EQ(texture->getPixels32(2)[0], (Color32{81, 82, 83, 80})) << "the last level at the end";
    // A single missing byte is enough for the whole load to be refused.
    raw.pop_back();
    EXPECT_THROW(texture->loadRawTextureData(raw), std::invalid_argument);
}

TEST_F(Texture2DPixelsTest, ShelvesPlaceRectanglesInsideWithoutOverlap) {
    std::vector<glm::ivec2> sizes = {{5, 3}, {7, 7}, {2, 9}, {4, 4}, {6, 1}, {3, 3}};
    const int padding = 1, side = 16;
    // The corners come back in the order of the sizes, and the result is empty when the rectangles
    // do not fit.
    auto corners = packShelves(sizes, padding, side, side);
    ASSERT_TRUE(corners);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        glm::ivec2 a = (*corners)[i], sa = sizes[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + sa.x <= side && a.y + sa.y <= side) << i;
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            glm::ivec2 b = (*corners)[j], sb = sizes[j];
            // Two rectangles are apart when one ends, padding included, before the other begins on
            // at least one axis. Padding is asked for between rectangles but not at the border.
            bool apart = a.x + sa.x + padding <= b.x || b.x + sb.x + padding <= a.x || a.y + sa.y + padding <= b.y ||
                         b.y + sb.y + padding <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // The 2 x 9 rectangle is taller than this area, so no arrangement can work. In the next call a
    // width of 17 exceeds 16 even without padding.
    EXPECT_FALSE(packShelves(sizes, padding, 8, 8));
    EXPECT_FALSE(packShelves({{17, 1}}, 0, 16, 16));
}

TEST_F(Texture2DPixelsTest, PackedTexturesKeepTheirPixelsAtTheirPlaces) {
    std::vector<std::shared_ptr<Texture2D>> sources;
    for (int i = 0; i < 3; ++i) {
        auto source = Texture2D::create(3 + i, 2, kRGBA32, false);
        std::vector<Color32> pixels;
        // Red tells the sources apart (1, 41, 81) and green numbers the pixels within one, so
        // swapped textures and shifted rows would both show.
        for (int p = 0; p < (3 + i) * 2; ++p) pixels.push_back({uint8_t(40 * i + 1), uint8_t(p), 0, 255});
        source->setPixels32(pixels);
        sources.push_back(source);
    }
    sources.push_back(sources[0]);  // the same texture twice gets two places
    auto atlas = Texture2D::create(1, 1, kRGBA32, false);
    // The atlas starts at 1 x 1 and has to grow to hold the sources. The rectangles follow the
    // order of the sources and are fractions of its final size.
    std::vector<glm::vec4> rects = atlas->packTextures(sources, 2);
    ASSERT_EQ(rects.size(), sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Scales the fractions back to pixels with the size after packing. The next line demands
        // the exact width, which also shows that the source was not scaled down to fit.
        glm::vec4 r = rects[i] * glm::vec4(atlas->width(), atlas->height(), atlas->width(), atlas->height());
        ASSERT_EQ(r.z, float(sources[i]->width()));
        EXPECT_EQ(atlas->getPixels32(int(r.x), int(r.y), int(r.z), int(r.w)), sources[i]->getPixels32()) << i;
    }
    EXPECT_NE(rects[0], rects[3]);
    EXPECT_EQ(atlas->updateCount(), 1u) << "packing applies";
}

TEST_F(Texture2DPixelsTest, MemoryFiguresSumTheLiveTexturesAndTheLimitLeavesTopLevelsOut) {
    // Later figures are compared as differences from this one, so textures that are already live
    // do not disturb them.
    TextureMemory before = TextureMemory::now();
    auto chained = Texture2D::create(8, 8, kRGBA32, true);  // 256 + 64 + 16 + 4
    auto flat = Texture2D::create(8, 8, kRGBA32, false);
    TextureMemory after = TextureMemory::now();
    // An 8 x 8 level takes 8 * 8 * 4 = 256 bytes, and the full chain of 256 + 64 + 16 + 4 comes to
    // 340.
    EXPECT_EQ(after.total - before.total, 340u + 256u);
    EXPECT_EQ(after.nonStreamingTextureCount - before.nonStreamingTextureCount, 2u);
    TextureSettings::setMasterTextureLimit(2);
    // A limit of 2 leaves out the two largest levels of the chained texture, so 16 + 4 = 20 bytes
    // remain. The flat texture has no smaller level to fall back on and still counts in full.
    EXPECT_EQ(TextureMemory::now().desired - before.desired, 20u + 256u);
    EXPECT_EQ(chained->desiredMipmapLevel(), 2);
    destroyImmediate(flat);
    // The limit is still 2 here, yet the total counts the whole chain: the limit lowers the
    // desired figure and not this one.
    EXPECT_EQ(TextureMemory::now().total - before.total, 340u);
    EXPECT_EQ(after.streamingTextureCount, 0u);
}

TEST_F(Texture2DPixelsTest, AnisotropicLevelsFollowTheModeAndLimits) {
    // Disable gives 1 whatever the texture asks for. Enable uses the texture's own level, cut to
    // the maximum if one is set and to 16 in any case. ForceEnable lifts a level of 2 to 9 when no
    // limits are set, while limits of 3 and 6 bring 1 up to 3 and 12 down to 6.
    struct Case {
        AnisotropicFiltering mode;
        int min, max, level, used;
    } cases[] = {
        {AnisotropicFiltering::Disable, -1, -1, 8, 1},   {AnisotropicFiltering::Enable, -1, -1, 4, 4},
        {AnisotropicFiltering::Enable, -1, 2, 4, 2},     {AnisotropicFiltering::ForceEnable, -1, -1, 2, 9},
        {AnisotropicFiltering::ForceEnable, 3, 6, 1, 3}, {AnisotropicFiltering::ForceEnable, 3, 6, 12, 6},
        {AnisotropicFiltering::Enable, -1, -1, 40, 16},
    };
    auto texture = Texture2D::create(2, 2);
    // Each round sets the mode, both limits and the level, so the cases do not depend on their
    // order.
    for (const Case& c : cases) {
        TextureSettings::setAnisotropicFiltering(static_cast<int>(c.mode));
        TextureSettings::setGlobalAnisotropicFilteringLimits(c.min, c.max);
        texture->setAnisoLevel(c.level);
        EXPECT_EQ(texture->effectiveAnisoLevel(), c.used) << int(c.mode) << " " << c.level;
    }
    // A minimum above the maximum is refused.
    EXPECT_THROW(TextureSettings::setGlobalAnisotropicFilteringLimits(7, 3), std::invalid_argument);
}

TEST_F(Texture2DPixelsTest, ExternalTexturesFollowTheOwnerOfTheirHandle) {
    auto source = Texture2D::create(2, 2, kRGBA32, false);
    source->setPixels32(std::vector<Color32>(4, Color32{9, 8, 7, 6}));
    // Declared larger than the source and with mip levels, though the source is 2 x 2 and has
    // none. Level 2 is the single pixel at the end of a 4 x 4 chain.
    auto external = Texture2D::createExternal(4, 4, kRGBA32, true, source->nativeTexturePtr());
    EXPECT_EQ(external->getPixels32(2)[0], (Color32{9, 8, 7, 6})) << "mip levels made too";
    EXPECT_EQ(Texture::withNativePtr(source->nativeTexturePtr()), source) << "the owner, not the external one";
    // Once the owner is gone the handle leads to no texture, even though the external one still
    // exists and still reports it.
    destroyImmediate(source);
    EXPECT_EQ(Texture::withNativePtr(external->nativeTexturePtr()), nullptr);
}

}  // namespace
}  // namespace orn::engine
