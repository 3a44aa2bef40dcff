// Lua glue: the pixel members of Texture2DEx. Colours cross as Color tables {r, g, b, a}
// in 0..1, Color32 tables in 0..255, raw data as a Lua string.

#include "engine/render/lua_color32_stack.h"
#include "scriptapi/texture_2d_facade.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Color32;
using engine::Texture2D;
using Colors = std::vector<Color>;
using Colors32 = std::vector<Color32>;

// Gives the vec4 list that the engine returns the element type Color, so that the binding hands
// the script Color tables and not plain four-number vectors.
Colors toColors(const std::vector<glm::vec4>& pixels) { return lua::asQuads<Color>(pixels); }
// The way back for SetPixels. Each call builds a new list, so its cost grows with the number of
// colours; the Color32 overloads below skip this step.
std::vector<glm::vec4> fromColors(const Colors& colors) { return lua::asVectors(colors); }

}  // namespace

// Adds the pixel members to the builder the caller passes in, so they join whatever it already
// describes. Optional C++ arguments become overloads of one name, since a bound function pointer
// carries no default values; a short overload calls the engine without the argument and so gets
// the engine's default. Overloads of one name differ here in their argument count: SetPixels takes
// 1, 2, 5 or 6 arguments, Apply 0, 1 or 2. A new overload must keep the counts distinct or differ
// in a type the binding can test.
void describeTexture2DPixels(FacadeBuilder<Texture2D>& b) {
    // The braces wrap the returned vec4 as a Color for the script. SetPixel goes the other way and
    // hands the engine the bare vector in c.v.
    b.method("GetPixel", {"x", "y"}, [](const Texture2D& t, int x, int y) { return Color{t.getPixel(x, y)}; })
        .method("SetPixel", {"x", "y", "color"},
                [](Texture2D& t, int x, int y, const Color& c) { t.setPixel(x, y, c.v); })
        .method("GetPixelBilinear", {"u", "v"},
                [](const Texture2D& t, float u, float v) { return Color{t.getPixelBilinear(u, v)}; })
        .method("GetPixels", [](const Texture2D& t) { return toColors(t.getPixels()); })
        .method("GetPixels", {"miplevel"}, [](const Texture2D& t, int level) { return toColors(t.getPixels(level)); })
        .method("GetPixels", {"x", "y", "blockWidth", "blockHeight"},
                [](const Texture2D& t, int x, int y, int w, int h) { return toColors(t.getPixels(x, y, w, h)); })
        .method("GetPixels", {"x", "y", "blockWidth", "blockHeight", "miplevel"},
                [](const Texture2D& t, int x, int y, int w, int h, int level) {
                    // Block and level go to the texture in the script's order and as given; what
                    // counts as a valid range is decided by Texture2D, not by this layer.
                    return toColors(t.getPixels(x, y, w, h, level));
                })
        .method("SetPixels", {"colors"}, [](Texture2D& t, const Colors& colors) { t.setPixels(fromColors(colors)); })
        .method("SetPixels", {"colors", "miplevel"},
                [](Texture2D& t, const Colors& colors, int level) { t.setPixels(fromColors(colors), level); })
        .method("SetPixels", {"x", "y", "blockWidth", "blockHeight", "colors"},
                [](Texture2D& t, int x, int y, int w, int h, const Colors& colors) {
                    // The list comes right after the block, so the fifth argument is the colours
                    // here, while the fifth argument of GetPixels is the mip level.
                    t.setPixels(x, y, w, h, fromColors(colors));
                })
        .method("SetPixels", {"x", "y", "blockWidth", "blockHeight", "colors", "miplevel"},
                [](Texture2D& t, int x, int y, int w, int h, const Colors& colors, int level) {
                    // The level stays last, behind the colours, as in the two-argument form. The
                    // converted list is a temporary that lives until setPixels returns.
                    t.setPixels(x, y, w, h, fromColors(colors), level);
                })
        .method("GetPixels32", [](const Texture2D& t) { return t.getPixels32(); })
        .method("GetPixels32", {"miplevel"}, [](const Texture2D& t, int level) { return t.getPixels32(level); })
        .method("SetPixels32", {"colors"}, [](Texture2D& t, const Colors32& colors) { t.setPixels32(colors); })
        .method("SetPixels32", {"colors", "miplevel"},
                [](Texture2D& t, const Colors32& colors, int level) { t.setPixels32(colors, level); })
        .method(
            "SetPixels32", {"x", "y", "blockWidth", "blockHeight", "colors"},
            [](Texture2D& t, int x, int y, int w, int h, const Colors32& colors) { t.setPixels32(x, y, w, h, colors); })
        .method("SetPixels32", {"x", "y", "blockWidth", "blockHeight", "colors", "miplevel"},
                [](Texture2D& t, int x, int y, int w, int h, const Colors32& colors, int level) {
                    // Needs no conversion, because the script's Color32 tables are already read
                    // into the element type that the engine call takes.
                    t.setPixels32(x, y, w, h, colors, level);
                })
        .method("GetRawTextureData", &Texture2D::getRawTextureData)
        .method("LoadRawTextureData", {"data"}, &Texture2D::loadRawTextureData)
        .method("LoadRawTextureData", {"data", "size"},
                [](Texture2D& t, const std::vector<uint8_t>& data, int size) {
                    // The size has to equal the length of the string, so it cannot be used to load
                    // a part of it: for 16 bytes, 16 passes while 15 and 17 throw. A negative size
                    // is refused before the cast to the unsigned type.
                    if (size < 0 || static_cast<std::size_t>(size) != data.size())
                        throw std::invalid_argument(
                            fmt::format("a size of {} for {} bytes of raw data", size, data.size()));
                    // Past the test the size says no more than data.size() does, so the call does
                    // without it.
                    t.loadRawTextureData(data);
                })
        .method("Apply", [](Texture2D& t) { t.apply(); })
        .method("Apply", {"updateMipmaps"}, [](Texture2D& t, bool mipmaps) { t.apply(mipmaps); })
        .method("Apply", {"updateMipmaps", "makeNoLongerReadable"}, &Texture2D::apply)
        .method("Resize", {"width", "height"}, [](Texture2D& t, int w, int h) { return t.resize(w, h); })
        .method("Resize", {"width", "height", "format", "hasMipMap"},
                [](Texture2D& t, int w, int h, int format, bool mipmaps) { return t.resize(w, h, format, mipmaps); })
        .method("Compress", {"highQuality"}, &Texture2D::compress)
        .method("ReadPixels", {"source", "destX", "destY"},
                [](Texture2D& t, const Rect& source, int x, int y) { t.readPixels(source.v, x, y); })
        .method(
            "ReadPixels", {"source", "destX", "destY", "recalculateMipMaps"},
            [](Texture2D& t, const Rect& source, int x, int y, bool mipmaps) { t.readPixels(source.v, x, y, mipmaps); })
        .method("PackTextures", {"textures", "padding"},
                [](Texture2D& t, const std::vector<std::shared_ptr<Texture2D>>& textures, int padding) {
                    // The places come back as vec4 values and are turned into Rect tables for the
                    // script, as in the two longer overloads. The list of shared pointers keeps
                    // the source textures alive during the packing.
                    return lua::asQuads<Rect>(t.packTextures(textures, padding));
                })
        .method("PackTextures", {"textures", "padding", "maximumAtlasSize"},
                [](Texture2D& t, const std::vector<std::shared_ptr<Texture2D>>& textures, int padding, int size) {
                    // Sets the largest atlas size but still leaves the readable flag to the
                    // engine's default.
                    return lua::asQuads<Rect>(t.packTextures(textures, padding, size));
                })
        .method("PackTextures", {"textures", "padding", "maximumAtlasSize", "makeNoLongerReadable"},
                [](Texture2D& t, const std::vector<std::shared_ptr<Texture2D>>& textures, int padding, int size,
                   bool makeNoLongerReadable) {
                    // The full form, in which no argument is left to a default.
                    return lua::asQuads<Rect>(t.packTextures(textures, padding, size, makeNoLongerReadable));
                })
        .staticMethod("GenerateAtlas", {"sizes", "padding", "atlasSize", "results"},
                      [](const std::vector<glm::vec2>& sizes, int padding, int atlasSize, const std::vector<Rect>&) {
                          // The places are not copied back into the script's list.
                          return Texture2D::generateAtlas(sizes, padding, atlasSize);
                      })
        .method("EncodeToPNG", &Texture2D::encodeToPng);
}

}  // namespace orn::scriptapi::glue
