// Lua glue: the facades of textures and of the 2D texture scripts paint.

#include "engine/texture.h"
#include "engine/texture_2d.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_scriptapi.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Texture;
using engine::Texture2D;
using Texture2DPtr = std::shared_ptr<Texture2D>;
using Colors = std::vector<Color>;

// Every texture here is a flat image.
constexpr int kDimension2D = 2;

Colors toColors(const std::vector<glm::vec4>& pixels) {
    Colors out;
    out.reserve(pixels.size());
    for (const glm::vec4& p : pixels) out.push_back({p});
    return out;
}
std::vector<glm::vec4> fromColors(const Colors& colors) {
    std::vector<glm::vec4> out;
    out.reserve(colors.size());
    for (const Color& c : colors) out.push_back(c.v);
    return out;
}

// One shared 4 x 4 texture of a colour while anything holds it, made again after that.
Texture2DPtr plainTexture(std::weak_ptr<Texture2D>& kept, const char* name, glm::vec4 color) {
    Texture2DPtr texture = kept.lock();
    if (!texture || !engine::Object::exists(texture)) {
        texture = Texture2D::create(4, 4, static_cast<int>(engine::TextureFormat::RGBA32), false);
        texture->setName(name);
        texture->setPixels(std::vector<glm::vec4>(16, color));
        texture->apply(false, true);
        kept = texture;
    }
    return texture;
}

void registerTextureEx(lua_State* L) {
    FacadeBuilder<Texture>(L, "TextureEx", "ObjectEx")
        .property("width", [](const Texture& t) { return static_cast<int>(t.width()); })
        .property("height", [](const Texture& t) { return static_cast<int>(t.height()); })
        .property("dimension", [](const Texture&) { return kDimension2D; })
        .property("isReadable", &Texture::isReadable)
        .property(
            "wrapMode", [](const Texture& t) { return static_cast<int>(t.wrapModeU()); }, &Texture::setWrapMode)
        .property(
            "wrapModeU", [](const Texture& t) { return static_cast<int>(t.wrapModeU()); }, &Texture::setWrapModeU)
        .property(
            "wrapModeV", [](const Texture& t) { return static_cast<int>(t.wrapModeV()); }, &Texture::setWrapModeV)
        .property(
            "wrapModeW", [](const Texture& t) { return static_cast<int>(t.wrapModeW()); }, &Texture::setWrapModeW)
        .property(
            "filterMode", [](const Texture& t) { return static_cast<int>(t.filterMode()); }, &Texture::setFilterMode)
        .property("anisoLevel", &Texture::anisoLevel, &Texture::setAnisoLevel)
        .property("mipMapBias", &Texture::mipMapBias, &Texture::setMipMapBias)
        .property("updateCount", [](const Texture& t) { return static_cast<double>(t.updateCount()); })
        .method("IncrementUpdateCount", &Texture::incrementUpdateCount);
}

void registerTexture2DEx(lua_State* L) {
    static std::weak_ptr<Texture2D> white, black;
    FacadeBuilder<Texture2D>(L, "Texture2DEx", "TextureEx")
        .constructor({"width", "height"}, [](int w, int h) { return Texture2D::create(w, h); })
        .constructor({"width", "height", "textureFormat", "mipChain"},
                     [](int w, int h, int format, bool mipChain) { return Texture2D::create(w, h, format, mipChain); })
        .constructor({"width", "height", "textureFormat", "mipChain", "linear"},
                     [](int w, int h, int format, bool mipChain, bool /*linear: colours are stored as given*/) {
                         return Texture2D::create(w, h, format, mipChain);
                     })
        .staticProperty("whiteTexture", [] { return plainTexture(white, "WhiteTexture", glm::vec4(1)); })
        .staticProperty("blackTexture", [] { return plainTexture(black, "BlackTexture", glm::vec4(0, 0, 0, 1)); })
        .property("format", [](const Texture2D& t) { return static_cast<int>(t.format()); })
        .property("mipmapCount", &Texture2D::mipmapCount)
        .method("GetPixel", {"x", "y"}, [](const Texture2D& t, int x, int y) { return Color{t.getPixel(x, y)}; })
        .method("SetPixel", {"x", "y", "color"},
                [](Texture2D& t, int x, int y, const Color& c) { t.setPixel(x, y, c.v); })
        .method("GetPixels", [](const Texture2D& t) { return toColors(t.getPixels()); })
        .method("GetPixels", {"x", "y", "blockWidth", "blockHeight"},
                [](const Texture2D& t, int x, int y, int w, int h) { return toColors(t.getPixels(x, y, w, h)); })
        .method("SetPixels", {"colors"}, [](Texture2D& t, const Colors& colors) { t.setPixels(fromColors(colors)); })
        .method("SetPixels", {"x", "y", "blockWidth", "blockHeight", "colors"},
                [](Texture2D& t, int x, int y, int w, int h, const Colors& colors) {
                    t.setPixels(x, y, w, h, fromColors(colors));
                })
        .method("Apply", [](Texture2D& t) { t.apply(); })
        .method("Apply", {"updateMipmaps"}, [](Texture2D& t, bool mipmaps) { t.apply(mipmaps); })
        .method("Apply", {"updateMipmaps", "makeNoLongerReadable"}, &Texture2D::apply)
        .method("Resize", {"width", "height"}, &Texture2D::resize)
        .method("EncodeToPNG", &Texture2D::encodeToPng);
}

}  // namespace

void registerTextureFacades(lua_State* L) {
    registerTextureEx(L);
    registerTexture2DEx(L);
}

}  // namespace orn::scriptapi::glue
