/*
 * Builds text assets and enters each in the object table before handing it out.
 */
#include "engine/bundles/text_asset.h"

namespace orn::engine {

std::shared_ptr<TextAsset> TextAsset::create(std::string name, std::vector<uint8_t> bytes) {
    // make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<TextAsset> asset(new TextAsset(std::move(name), std::move(bytes)));
    adopt(asset);
    return asset;
}

}  // namespace orn::engine
