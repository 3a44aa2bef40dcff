// Lua glue of the engine's bundles and the objects they hold; no logic here.

#include "engine/async_operation.h"
#include "engine/audio/audio_clip.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_create_request.h"
#include "engine/bundles/asset_bundle_manifest.h"
#include "engine/bundles/asset_bundle_request.h"
#include "engine/bundles/resources.h"
#include "engine/bundles/text_asset.h"
#include "engine/lua_engine.h"
#include "engine/render/material.h"
#include "engine/render/texture_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_template.h"
#include "lua/class_builder.h"
#include "lua/static_class_builder.h"

namespace orn::engine {

// Each class whose base is also registered here comes after that base: AsyncOperation before the
// two request classes, Texture before Texture2D. Keep that order when adding a class.
void registerEngineAssetClasses(lua_State* L) {
    // Reading isDone can have effects, so the lambda takes a non-const reference: the operation
    // that Resources.LoadSceneAsync returns changes the scene from its complete(), once it is
    // polled done.
    lua::ClassBuilder<AsyncOperation>(L, "Engine", "AsyncOperation")
        .base<HostObject>()
        .property("isDone", [](AsyncOperation& o) { return o.isDone(); })
        .property("progress", &AsyncOperation::progress);
    // Inherits isDone and progress, so a script polls it like any other operation and then reads
    // assetBundle.
    lua::ClassBuilder<AssetBundleCreateRequest>(L, "Engine", "AssetBundleCreateRequest")
        .base<AsyncOperation>()
        .property("assetBundle", &AssetBundleCreateRequest::assetBundle);
    // Resources.LoadAsync returns one of these. The allAssets lambda has a deduced return type,
    // which is never a reference, so the list reaches the binding by value.
    lua::ClassBuilder<AssetBundleRequest>(L, "Engine", "AssetBundleRequest")
        .base<AsyncOperation>()
        .property("asset", &AssetBundleRequest::asset)
        .property("allAssets", [](const AssetBundleRequest& r) { return r.allAssets(); });
    // The lambdas let a script leave the type out, while the C++ functions take a plain string
    // view. A null pointer comes back from either load when the built-in bundle cannot be opened.
    lua::StaticClassBuilder(L, "Engine", "Resources")
        .staticMethod("Load",
                      [](const std::string& name, const std::optional<std::string>& type) {
                          return Resources::load(name, type.value_or(""));
                      })
        .staticMethod("LoadAsync",
                      [](const std::string& name, const std::optional<std::string>& type) {
                          // value_or returns a temporary string that dies when this call returns,
                          // so work that goes on afterwards needs its own copy of the type; the
                          // name is only borrowed as well.
                          return Resources::loadAsync(name, type.value_or(""));
                      })
        .staticMethod("LoadSceneAsync", &Resources::loadSceneAsync);
    lua::ClassBuilder<AssetBundle>(L, "Engine", "AssetBundle")
        .base<Object>()
        .staticMethod("LoadFromFile", [](const std::string& path) { return AssetBundle::loadFromFile(path); })
        .staticMethod("LoadFromFileAsync", [](const std::string& path) { return AssetBundle::loadFromFileAsync(path); })
        .method("LoadAsset",
                [](AssetBundle& b, const std::string& name, const std::optional<std::string>& type) {
                    // The temporary from value_or lives until loadAsset has returned, which is
                    // long enough for a synchronous load.
                    return b.loadAsset(name, type.value_or(""));
                })
        .method(
            "LoadAllAssets",
            [](AssetBundle& b, const std::optional<std::string>& type) { return b.loadAllAssets(type.value_or("")); })
        .method("Contains", [](const AssetBundle& b, const std::string& name) { return b.contains(name); })
        .method("GetAllAssetNames", &AssetBundle::assetNames)
        .method("Unload", &AssetBundle::unload);
    // Both properties build a fresh copy of the whole content at each read, so a script that needs
    // it repeatedly should keep it in a local.
    lua::ClassBuilder<TextAsset>(L, "Engine", "TextAsset")
        .base<Object>()
        .property("text", &TextAsset::text)
        .property("bytes", [](const TextAsset& t) { return t.bytes(); });
    lua::ClassBuilder<SceneTemplate>(L, "Engine", "SceneTemplate")
        .base<Object>()
        .method("Instantiate", &SceneTemplate::instantiate);
    // Width and height sit on the base, so Texture2D gets them by inheritance. Its format crosses
    // as the enum's integer value, so renumbering that enum changes what scripts see.
    lua::ClassBuilder<Texture>(L, "Engine", "Texture")
        .base<Object>()
        .property("width", &Texture::width)
        .property("height", &Texture::height);
    // Bundle textures are 2D textures; scripts paint them through LuaUtils.Texture2DEx.
    lua::ClassBuilder<Texture2D>(L, "Engine", "Texture2D")
        .base<Texture>()
        .property("format", [](const Texture2D& t) { return static_cast<int>(t.format()); })
        .property("mipmapCount", &Texture2D::mipmapCount)
        .property("isReadable", &Texture2D::isReadable);
    lua::ClassBuilder<AssetBundleManifest>(L, "Engine", "AssetBundleManifest")
        .base<Object>()
        .method("GetAllAssetBundles", &AssetBundleManifest::getAllAssetBundles)
        .method("GetAllDependencies",
                [](const AssetBundleManifest& m, const std::string& name) { return m.getAllDependencies(name); })
        .method("GetDirectDependencies",
                [](const AssetBundleManifest& m, const std::string& name) { return m.getDirectDependencies(name); });
}

}  // namespace orn::engine
