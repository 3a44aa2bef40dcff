// The 2D texture's PNG export, decoded back with libpng itself.

#include "engine/render/texture_2d.h"

#include <cstring>

#include <png.h>

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace orn::engine {
namespace {

// The decoded file as 8-bit RGBA, rows top first; empty when libpng refuses it.
std::vector<uint8_t> decodePng(const std::vector<uint8_t>& file, uint32_t& width, uint32_t& height) {
    // The simplified libpng API wants the struct zeroed and its version set before the first read
    // call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    // The format must be chosen before PNG_IMAGE_SIZE, which derives the buffer from it: four
    // bytes a pixel for RGBA, so 24 for a 3 x 2 image. A row stride of 0 in the finishing call
    // means packed rows, top first.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    // Set on success only, so a caller's zeros survive a refused file.
    width = image.width;
    height = image.height;
    return pixels;
}

class Texture2DTest : public testing::EngineTest {};

TEST_F(Texture2DTest, PngDecodesToThePaintedPixelsTopRowFirst) {
    auto texture = Texture2D::create(3, 2, static_cast<int>(TextureFormat::RGBA32), false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) texture->setPixel(x, y, glm::vec4(x / 2.0f, y, 0.2f * (x + y), 1 - 0.1f * x));
    std::vector<uint8_t> file = texture->encodeToPng();
    ASSERT_GE(file.size(), 8u);
    EXPECT_EQ(0, std::memcmp(file.data(), "\x89PNG\r\n\x1a\n", 8));

    uint32_t width = 0, height = 0;
    std::vector<uint8_t> decoded = decodePng(file, width, height);
    // An empty result leaves the width at 0 and stops the test here, before it would index into no
    // pixels.
    ASSERT_EQ(width, 3u);
    ASSERT_EQ(height, 2u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Texture row 0 is the bottom row while the file starts at the top, so pixel (0, 0) is
            // read at byte ((1 - 0) * 3 + 0) * 4 = 12.
            const uint8_t* p = decoded.data() + ((1 - y) * 3 + x) * 4;
            glm::vec4 painted = texture->getPixel(x, y);
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(p[c], static_cast<uint8_t>(painted[c] * 255.0f + 0.5f)) << x << "," << y << " channel " << c;
        }
}

TEST_F(Texture2DTest, LargestSideStillEncodes) {
    auto texture = Texture2D::create(Texture2D::kMaxSide, 1, static_cast<int>(TextureFormat::RGB24), false);
    uint32_t width = 0, height = 0;
    // RGB24 has no alpha, but the decoder asks for RGBA, hence four bytes a pixel.
    EXPECT_EQ(decodePng(texture->encodeToPng(), width, height).size(), std::size_t{Texture2D::kMaxSide} * 4);
    EXPECT_EQ(width, static_cast<uint32_t>(Texture2D::kMaxSide));
}

}  // namespace
}  // namespace orn::engine
