// Lua glue of the engine's bundles and the objects they hold; no logic here.

#include "engine/asset_bundle.h"
#include "engine/asset_bundle_manifest.h"
#include "engine/audio_clip.h"
#include "engine/lua_engine.h"
#include "engine/material.h"
#include "engine/scene_object.h"
#include "engine/scene_template.h"
#include "engine/text_asset.h"
#include "engine/texture.h"
#include "lua/class_builder.h"

namespace orn::engine {

// Every class here names Object as its base, so registerEngineClasses calls this only after the
// scene classes are registered.
void registerEngineAssetClasses(lua_State* L) {
    // The type is optional in LoadAsset and LoadAllAssets. An absent one is passed on as an empty
    // string, so one C++ signature serves both ways of calling.
    lua::ClassBuilder<AssetBundle>(L, "Engine", "AssetBundle")
        .base<Object>()
        .staticMethod("LoadFromFile", [](const std::string& path) { return AssetBundle::loadFromFile(path); })
        .method("LoadAsset",
                [](AssetBundle& b, const std::string& name, const std::optional<std::string>& type) {
                    return b.loadAsset(name, type.value_or(""));
                })
        .method(
            "LoadAllAssets",
            [](AssetBundle& b, const std::optional<std::string>& type) { return b.loadAllAssets(type.value_or("")); })
        .method("Contains", [](const AssetBundle& b, const std::string& name) { return b.contains(name); })
        .method("GetAllAssetNames", &AssetBundle::assetNames)
        .method("Unload", &AssetBundle::unload);
    // bytes goes through a lambda that returns by value, which gives the binding a copy of the
    // data, not a reference into the asset.
    lua::ClassBuilder<TextAsset>(L, "Engine", "TextAsset")
        .base<Object>()
        .property("text", &TextAsset::text)
        .property("bytes", [](const TextAsset& t) { return t.bytes(); });
    lua::ClassBuilder<SceneTemplate>(L, "Engine", "SceneTemplate")
        .base<Object>()
        .method("Instantiate", &SceneTemplate::instantiate);
    // Getters only: a script can read the size but not change it.
    lua::ClassBuilder<Texture>(L, "Engine", "Texture")
        .base<Object>()
        .property("width", &Texture::width)
        .property("height", &Texture::height);
    // This registration exposes only the shader, and only for reading; setShader and the colour,
    // float, vector and keyword members of Material are not bound here.
    lua::ClassBuilder<Material>(L, "Engine", "Material").base<Object>().property("shader", &Material::shader);
    // All three values are read-only to scripts.
    lua::ClassBuilder<AudioClip>(L, "Engine", "AudioClip")
        .base<Object>()
        .property("frequency", &AudioClip::frequency)
        .property("channels", &AudioClip::channels)
        .property("length", &AudioClip::length);
    // The dependency queries take the manifest as const, so they cannot change it, and look up a
    // bundle by its name.
    lua::ClassBuilder<AssetBundleManifest>(L, "Engine", "AssetBundleManifest")
        .base<Object>()
        .method("GetAllAssetBundles", &AssetBundleManifest::getAllAssetBundles)
        .method("GetAllDependencies",
                [](const AssetBundleManifest& m, const std::string& name) { return m.getAllDependencies(name); })
        .method("GetDirectDependencies",
                [](const AssetBundleManifest& m, const std::string& name) { return m.getDirectDependencies(name); });
}

}  // namespace orn::engine
