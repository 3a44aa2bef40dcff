/*
 * Maps the numeric kind stored with an entry to an engine type name and to the decoder that builds
 * its object. Kinds arrive as raw numbers, so each switch falls through to an answer for unknown
 * values. A new kind needs a case in both switches: one makes it match requests, the other makes
 * it load.
 */
#include "engine/bundles/asset_kind.h"

#include "engine/audio/audio_clip.h"
#include "engine/bundles/asset_bundle_manifest.h"
#include "engine/bundles/text_asset.h"
#include "engine/render/material.h"
#include "engine/render/texture_2d.h"
#include "engine/scene/scene_template.h"

namespace orn::engine {

std::string_view assetTypeName(uint16_t kind) {
    switch (static_cast<AssetKind>(kind)) {
        case AssetKind::Text:
            return "TextAsset";
        case AssetKind::Template:
            return "SceneObject";
        case AssetKind::Texture:
            return "Texture";
        case AssetKind::Material:
            return "Material";
        case AssetKind::AudioClip:
            return "AudioClip";
        case AssetKind::Manifest:
            return "AssetBundleManifest";
    }
    return {};
}

// Kind 3 matches "", "Object" and "Texture", but not "Texture2D", since the comparison is exact.
// An unknown kind matches nothing, so it must be ruled out before the empty type is accepted.
bool assetKindMatches(uint16_t kind, std::string_view type) {
    const std::string_view name = assetTypeName(kind);
    if (name.empty()) return false;
    return type.empty() || type == "Object" || type == name;
}

namespace {

std::shared_ptr<Object> decodeKind(const std::string& name, uint16_t kind, std::vector<uint8_t> bytes,
                                   std::string& why) {
    switch (static_cast<AssetKind>(kind)) {
        case AssetKind::Text:
            // Text takes over the bytes as they are and has no way to report a reason; the other
            // decoders read them and can fill why.
            return TextAsset::create(name, std::move(bytes));
        case AssetKind::Template:
            return SceneTemplate::decode(name, bytes, why);
        case AssetKind::Texture:
            return Texture2D::decode(name, bytes, why);
        case AssetKind::Material:
            return Material::decode(name, bytes, why);
        case AssetKind::AudioClip:
            return AudioClip::decode(name, bytes, why);
        case AssetKind::Manifest:
            return AssetBundleManifest::decode(name, bytes, why);
    }
    why = "entries of kind " + std::to_string(kind) + " cannot be loaded here";
    return nullptr;
}

}  // namespace

std::shared_ptr<Object> decodeAsset(const std::string& name, uint16_t kind, std::vector<uint8_t> bytes,
                                    std::string& why) {
    // One handler covers every decoder, so an entry too large for memory fails alone with a
    // reason. Other exceptions pass through to the caller.
    try {
        return decodeKind(name, kind, std::move(bytes), why);
    } catch (const std::bad_alloc&) {
        why = "not enough memory to decode it";
        return nullptr;
    }
}

}  // namespace orn::engine
