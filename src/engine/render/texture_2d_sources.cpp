// Filling a 2D texture from elsewhere: other textures' native handles, the screen, an atlas
// of other textures.

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/render/atlas_packing.h"
#include "engine/render/camera.h"
#include "engine/render/image_resampling.h"
#include "engine/render/texture_2d.h"
#include "engine/screen.h"

namespace orn::engine {

// Fills a texture's pixels from a native handle, from the screen or from a packed set of textures.
// Each path writes level 0 first and remakes levels 1 and up from it afterwards, directly or
// through apply; readPixels leaves that step to the caller when asked. createExternal and
// updateExternal share overNative, which takes a nonzero handle, so both turn 0 away beforehand.
// packTextures and generateAtlas place rectangles with the same packShelves, but only packTextures
// scales its input, grows the atlas and changes a texture.
std::shared_ptr<Texture2D> Texture2D::createExternal(int width, int height, int format, bool mipChain,
                                                     double nativeTex) {
    // Checked before create, so that a null handle leaves no new texture in the object table.
    if (nativeTex == 0) throw std::invalid_argument("an external texture needs a native texture, not 0");
    auto texture = create(width, height, format, mipChain);
    texture->overNative(nativeTex);
    return texture;
}

void Texture2D::updateExternal(double nativeTex) {
    if (nativeTex == 0) throw std::invalid_argument("an external texture needs a native texture, not 0");
    requireReadable();
    overNative(nativeTex);
    incrementUpdateCount();
}

// Picks one of three images: another texture's pixels sampled to this size, transparent black when
// there is nothing usable to sample, or the present pixels when the handle is this texture's own.
void Texture2D::overNative(double nativeTex) {
    std::shared_ptr<Texture> source = Texture::withNativePtr(nativeTex);
    std::vector<uint8_t> image;
    // The sampler is given only a buffer of exactly width * height * 4 bytes, 32 for a 4 x 2
    // source; a source holding any other amount counts as black.
    if (source && source.get() != this &&
        source->pixels().size() == std::size_t{source->width()} * source->height() * 4)
        image = pointSampledImage(source->pixels(), source->width(), source->height(), width_, height_);
    else if (source.get() != this)
        image.assign(std::size_t{width_} * height_ * 4, 0);
    else
        image = pixels_;
    pixels_ = std::move(image);
    shareNativePtr(nativeTex);
    // Until this runs, levels 1 and up still show the previous image.
    rebuildMipmaps();
}

void Texture2D::readPixels(glm::vec4 sourceRect, int destX, int destY, bool recalculateMipMaps) {
    int screenWidth = Screen::width(), screenHeight = Screen::height();
    // The corner rounds down and the size to the nearest whole: 10.7, 0, 99.6, 50 reads 100 x 50
    // pixels from column 10.
    glm::vec4 whole = glm::vec4(glm::floor(glm::vec2(sourceRect)), glm::round(glm::vec2(sourceRect.z, sourceRect.w)));
    // Compared as floats first: NaN and huge numbers fail here instead of in the conversion.
    if (!(whole.x >= 0 && whole.y >= 0 && whole.z >= 0 && whole.w >= 0 && whole.x + whole.z <= float(screenWidth) &&
          whole.y + whole.w <= float(screenHeight)))
        throw std::invalid_argument(fmt::format("the rectangle {}, {}, {} x {} is outside the {} x {} screen",
                                                sourceRect.x, sourceRect.y, sourceRect.z, sourceRect.w, screenWidth,
                                                screenHeight));
    int x = static_cast<int>(whole.x), y = static_cast<int>(whole.y);
    int w = static_cast<int>(whole.z), h = static_cast<int>(whole.w);
    // Nothing is drawn headless: the main camera clears its viewport to its background colour.
    const Camera* camera = Camera::main();
    // With no main camera the viewport is empty, so no pixel counts as inside and the whole block
    // is opaque black.
    glm::vec4 viewport = camera ? camera->pixelRect() : glm::vec4(0);
    glm::vec4 background = camera ? camera->backgroundColor : glm::vec4(0, 0, 0, 1);
    // The far edges are excluded: a viewport at 0 that is 320 wide covers columns 0 to 319.
    auto screenAt = [&](int sx, int sy) {
        bool inside =
            sx >= viewport.x && sx < viewport.x + viewport.z && sy >= viewport.y && sy < viewport.y + viewport.w;
        return inside ? background : glm::vec4(0, 0, 0, 1);
    };
    std::vector<glm::vec4> block;
    block.reserve(std::size_t(w) * h);
    // Bottom row first, the order setPixels takes its colours in.
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) block.push_back(screenAt(x + column, y + row));
    // Going through setPixels leaves the bounds of the destination block to its check.
    setPixels(destX, destY, w, h, block);
    // When skipped, levels 1 and up keep their old contents until something remakes them, such as
    // apply.
    if (recalculateMipMaps) rebuildMipmaps();
}

// Works in three stages: copy the sources, search for a scale and atlas size that hold them all,
// then reshape this texture and copy the scaled images in. The argument and source checks and the
// search come before the reshape, so a call they reject leaves the old pixels in place.
std::vector<glm::vec4> Texture2D::packTextures(const std::vector<std::shared_ptr<Texture2D>>& textures, int padding,
                                               int maximumAtlasSize, bool makeNoLongerReadable) {
    requireReadable();
    if (padding < 0) throw std::invalid_argument(fmt::format("the padding is 0 or more pixels, not {}", padding));
    if (maximumAtlasSize < 1 || maximumAtlasSize > kMaxSide)
        throw std::invalid_argument(
            fmt::format("the maximum atlas size is 1 to {} pixels, not {}", kMaxSide, maximumAtlasSize));
    struct Source {
        std::vector<uint8_t> pixels;
        glm::ivec2 size;
    };
    // Copied first: this texture may be one of them.
    std::vector<Source> sources;
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const auto& texture = textures[i];
        // Tested before the entry is used; the message counts entries from 1.
        if (!Object::exists(texture.get()))
            throw std::invalid_argument(fmt::format("entry {} of the list is no texture", i + 1));
        if (!texture->isReadable())
            throw std::invalid_argument(fmt::format("texture '{}' to pack is not readable", texture->name()));
        sources.push_back({texture->pixels(), {texture->width(), texture->height()}});
    }
    // An empty list changes nothing, and makeNoLongerReadable is not acted on either.
    if (sources.empty()) return {};

    // Halve every texture until the set fits the largest atlas, then take the smallest
    // power-of-two atlas (growing its shorter side first) that holds it.
    std::vector<glm::ivec2> sizes(sources.size());
    std::optional<std::vector<glm::ivec2>> corners;
    glm::ivec2 atlas{0};
    // Each pass halves the original sizes once more, never below 1: a 300 x 5 source is 37 x 1 at
    // shift 3. Sides are at most 16384, so by shift 14 every size is 1 x 1 and the loop ends in a
    // result or the exception.
    for (int shift = 0; !corners; ++shift) {
        bool allOne = true;
        int largest = 1;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            sizes[i] = glm::max(glm::ivec2(1), sources[i].size >> shift);
            allOne = allOne && sizes[i] == glm::ivec2(1);
            largest = std::max({largest, sizes[i].x, sizes[i].y});
        }
        // The smallest square that could take the longest side: 300 starts at 512, or at the
        // maximum if that is lower.
        int start = std::min<int>(std::bit_ceil(static_cast<unsigned>(largest)), maximumAtlasSize);
        atlas = {start, start};
        while (!(corners = packShelves(sizes, padding, atlas.x, atlas.y))) {
            if (atlas.x >= maximumAtlasSize && atlas.y >= maximumAtlasSize) break;
            // The width grows on a tie: 512 x 512, 1024 x 512, 1024 x 1024. The side chosen is
            // always still below the maximum, so each retry is larger; a maximum of 1000 turns 512
            // into 1000.
            int& side = atlas.x <= atlas.y && atlas.x < maximumAtlasSize ? atlas.x : atlas.y;
            side = std::min(side * 2, maximumAtlasSize);
        }
        if (!corners && allOne)
            throw std::invalid_argument(fmt::format("{} textures do not fit a {} x {} atlas", sources.size(),
                                                    maximumAtlasSize, maximumAtlasSize));
    }

    // RGBA whatever the sources were, so that none of their channels is lost.
    reshape(atlas.x, atlas.y, TextureFormat::RGBA32, mipChain_);
    std::vector<glm::vec4> rects;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // sources, sizes and corners share one index, which keeps the answers in the order given.
        glm::ivec2 size = sizes[i], at = (*corners)[i];
        std::vector<uint8_t> image =
            pointSampledImage(sources[i].pixels, sources[i].size.x, sources[i].size.y, size.x, size.y);
        // Copied row by row because an atlas row is usually longer than an image row. In an atlas
        // 1024 wide, row 2 of an image at (256, 0) starts at byte (2 * 1024 + 256) * 4 = 9216.
        for (int row = 0; row < size.y; ++row)
            std::copy_n(image.begin() + std::size_t(row) * size.x * 4, std::size_t(size.x) * 4,
                        pixels_.begin() + (std::size_t(at.y + row) * width_ + at.x) * 4);
        // A 256 pixel wide image at x 512 of a 1024 atlas gets x 0.5 and width 0.25; padding is
        // not part of the rectangle.
        rects.push_back(glm::vec4(at.x, at.y, size.x, size.y) / glm::vec4(atlas.x, atlas.y, atlas.x, atlas.y));
    }
    apply(true, makeNoLongerReadable);
    return rects;
}

bool Texture2D::generateAtlas(const std::vector<glm::vec2>& sizes, int padding, int atlasSize,
                              std::vector<glm::vec4>* results) {
    if (padding < 0) throw std::invalid_argument(fmt::format("the padding is 0 or more pixels, not {}", padding));
    std::vector<glm::ivec2> whole;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        glm::vec2 size = sizes[i];
        // Written as a negated range test so that NaN is refused too. Zero sides are allowed.
        if (!(size.x >= 0 && size.y >= 0 && size.x <= kMaxSide && size.y <= kMaxSide))
            throw std::invalid_argument(fmt::format("size {} of the atlas, {} x {}, is not 0 to {} pixels a side",
                                                    i + 1, size.x, size.y, kMaxSide));
        // Rounding up keeps the content inside its place: 10.2 takes 11 pixels.
        whole.push_back(glm::ivec2(glm::ceil(size)));
    }
    auto corners = packShelves(whole, padding, atlasSize, atlasSize);
    // When the set does not fit, results keeps whatever it held.
    if (corners && results) {
        results->clear();
        for (std::size_t i = 0; i < whole.size(); ++i)
            results->push_back(glm::vec4((*corners)[i].x, (*corners)[i].y, whole[i].x, whole[i].y));
    }
    return corners.has_value();
}

}  // namespace orn::engine
