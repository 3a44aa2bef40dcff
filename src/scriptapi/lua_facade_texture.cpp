// Lua glue: the facades of textures and of the 2D texture scripts paint (its pixel members
// in lua_facade_texture_2d_pixels.cpp).

#include "engine/render/texture.h"
#include "engine/render/texture_2d.h"
#include "engine/render/texture_memory.h"
#include "engine/render/texture_settings.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_scriptapi.h"
#include "scriptapi/texture_2d_facade.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Texture;
using engine::Texture2D;
using engine::TextureMemory;
using engine::TextureSettings;
using Texture2DPtr = std::shared_ptr<Texture2D>;

// One shared 4 x 4 texture of a colour while anything holds it, made again after that.
Texture2DPtr plainTexture(std::weak_ptr<Texture2D>& kept, const char* name, glm::vec4 color) {
    // The cache holds a weak pointer and so does not keep the texture alive. lock gives null on
    // first use and again once the last holder has let go.
    Texture2DPtr texture = kept.lock();
    // Both tests are needed: a texture may still be held by some pointer although the engine no
    // longer counts it as existing. With the first test alone, such a texture would be handed out
    // again.
    if (!texture || !engine::Object::exists(texture)) {
        texture = Texture2D::create(4, 4, static_cast<int>(engine::TextureFormat::RGBA32), false);
        texture->setName(name);
        // One entry per pixel: 4 x 4 = 16. A change to the size above has to change this number
        // too.
        texture->setPixels(std::vector<glm::vec4>(16, color));
        texture->apply(false, true);
        // Stored last, so if a step above throws, kept is left as it was and the next call makes
        // the texture anew. The local strong pointer keeps the texture alive until it is returned.
        kept = texture;
    }
    return texture;
}

// A memory or streaming figure of the live textures, as a script number.
template <std::size_t TextureMemory::*Figure>
double figure() {
    // The member to read is a template argument, so each figure becomes a plain function whose
    // address can serve as a getter. now() is called on each read, so a script sees current
    // figures rather than those at registration. A double holds whole numbers exactly up to 2^53,
    // and larger ones would be rounded.
    return static_cast<double>(TextureMemory::now().*Figure);
}

// Static members hold settings and figures common to all textures; the rest act on one texture.
// The two streaming switches are plain static variables, hence the lambdas that read and assign
// them. Enumerations and sizes are cast to int on reading, while their setters are passed
// directly. wrapMode is written through setWrapMode but read from the U axis alone, so once U and
// V differ it reports U.
void registerTextureEx(lua_State* L) {
    FacadeBuilder<Texture>(L, "TextureEx", "ObjectEx")
        .staticProperty("masterTextureLimit", &TextureSettings::masterTextureLimit,
                        &TextureSettings::setMasterTextureLimit)
        .staticProperty("anisotropicFiltering", &TextureSettings::anisotropicFiltering,
                        &TextureSettings::setAnisotropicFiltering)
        .staticProperty(
            "streamingTextureForceLoadAll", [] { return TextureSettings::streamingTextureForceLoadAll; },
            [](bool on) { TextureSettings::streamingTextureForceLoadAll = on; })
        .staticProperty(
            "streamingTextureDiscardUnusedMips", [] { return TextureSettings::streamingTextureDiscardUnusedMips; },
            [](bool on) { TextureSettings::streamingTextureDiscardUnusedMips = on; })
        .staticProperty("totalTextureMemory", &figure<&TextureMemory::total>)
        .staticProperty("desiredTextureMemory", &figure<&TextureMemory::desired>)
        .staticProperty("targetTextureMemory", &figure<&TextureMemory::target>)
        .staticProperty("currentTextureMemory", &figure<&TextureMemory::current>)
        .staticProperty("nonStreamingTextureMemory", &figure<&TextureMemory::nonStreaming>)
        .staticProperty("streamingMipmapUploadCount", &figure<&TextureMemory::streamingMipmapUploadCount>)
        .staticProperty("streamingRendererCount", &figure<&TextureMemory::streamingRendererCount>)
        .staticProperty("streamingTextureCount", &figure<&TextureMemory::streamingTextureCount>)
        .staticProperty("nonStreamingTextureCount", &figure<&TextureMemory::nonStreamingTextureCount>)
        .staticProperty("streamingTexturePendingLoadCount", &figure<&TextureMemory::streamingTexturePendingLoadCount>)
        .staticProperty("streamingTextureLoadingCount", &figure<&TextureMemory::streamingTextureLoadingCount>)
        .staticMethod("SetGlobalAnisotropicFilteringLimits", {"forcedMin", "globalMax"},
                      &TextureSettings::setGlobalAnisotropicFilteringLimits)
        // No texture streams headless, so no material carries streaming properties to set.
        .staticMethod("SetStreamingTextureMaterialDebugProperties", [] {})
        .property(
            "width", [](const Texture& t) { return static_cast<int>(t.width()); }, &Texture::setWidth)
        .property(
            "height", [](const Texture& t) { return static_cast<int>(t.height()); }, &Texture::setHeight)
        .property("dimension", &Texture::dimension, &Texture::setDimension)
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
        .property("texelSize", &Texture::texelSize)
        .property("updateCount", [](const Texture& t) { return static_cast<double>(t.updateCount()); })
        .method("GetNativeTexturePtr", &Texture::nativeTexturePtr)
        .method("IncrementUpdateCount", &Texture::incrementUpdateCount);
}

// Two constructors take four arguments and share the first three; the last, flags or mipChain,
// decides between createWithFlags and create. The static white and black textures are made on
// first reading, not during registration.
void registerTexture2DEx(lua_State* L) {
    // Static storage lets the getters below use these without capturing them and keeps them valid
    // after this function returns. A second registration shares the same pair. Each colour has its
    // own pointer, so white and black come and go independently.
    static std::weak_ptr<Texture2D> white, black;
    FacadeBuilder<Texture2D> b(L, "Texture2DEx", "TextureEx");
    b.constructor({"width", "height"}, [](int w, int h) { return Texture2D::create(w, h); })
        .constructor({"width", "height", "format", "flags"}, &Texture2D::createWithFlags)
        .constructor({"width", "height", "textureFormat", "mipChain"},
                     [](int w, int h, int format, bool mipChain) { return Texture2D::create(w, h, format, mipChain); })
        .constructor({"width", "height", "textureFormat", "mipChain", "linear"},
                     [](int w, int h, int format, bool mipChain, bool /*linear: colours are stored as given*/) {
                         // The linear argument changes nothing: true and false both give what the
                         // four-argument form gives.
                         return Texture2D::create(w, h, format, mipChain);
                     })
        .staticProperty("whiteTexture", [] { return plainTexture(white, "WhiteTexture", glm::vec4(1)); })
        .staticProperty("blackTexture", [] { return plainTexture(black, "BlackTexture", glm::vec4(0, 0, 0, 1)); })
        .staticMethod("CreateExternalTexture", {"width", "height", "format", "mipChain", "linear", "nativeTex"},
                      [](int w, int h, int format, bool mipChain, bool /*linear*/, double nativeTex) {
                          // The native texture arrives as a script number and is passed on as a
                          // double. As in the constructor, linear is accepted but not forwarded.
                          return Texture2D::createExternal(w, h, format, mipChain, nativeTex);
                      })
        .method("UpdateExternalTexture", {"nativeTex"}, &Texture2D::updateExternal)
        .property("format", [](const Texture2D& t) { return static_cast<int>(t.format()); })
        .property("mipmapCount", &Texture2D::mipmapCount)
        .property("streamingMipmaps", &Texture2D::streamingMipmaps)
        .property("streamingMipmapsPriority", &Texture2D::streamingMipmapsPriority)
        .property("requestedMipmapLevel", &Texture2D::requestedMipmapLevel, &Texture2D::setRequestedMipmapLevel)
        .property("desiredMipmapLevel", &Texture2D::desiredMipmapLevel)
        .property("loadingMipmapLevel", &Texture2D::loadingMipmapLevel)
        .property("loadedMipmapLevel", &Texture2D::loadedMipmapLevel)
        .method("ClearRequestedMipmapLevel", &Texture2D::clearRequestedMipmapLevel)
        .method("IsRequestedMipmapLevelLoaded", &Texture2D::isRequestedMipmapLevelLoaded);
    // Adds the pixel members to this same builder, so b has to be a named variable that is still
    // in scope here.
    describeTexture2DPixels(b);
}

}  // namespace

// The base goes first: Texture2DEx names TextureEx as its parent, and TextureEx in turn names
// ObjectEx, which is not registered here. Keep this order when adding further texture classes.
void registerTextureFacades(lua_State* L) {
    registerTextureEx(L);
    registerTexture2DEx(L);
}

}  // namespace orn::scriptapi::glue
