/*
 * Opens arbitrary bytes as an in-memory package, then loads and decodes each .bytes asset,
 * discarding the result. Input that does not open as a package ends the run early, and an asset
 * that does not load is passed over.
 */
#include "script/script_package_fuzz_entry.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/text_asset.h"
#include "script/script_file_coding.h"

namespace orn {

int fuzzScriptPackage(const uint8_t* data, size_t size) {
    auto bundle = engine::AssetBundle::loadFromMemory("fuzz.data", std::vector<uint8_t>(data, data + size));
    if (!bundle) return 0;
    for (const std::string& name : bundle->assetNames()) {
        if (!name.ends_with(".bytes")) continue;
        if (auto text = bundle->loadTextAsset(name)) {
            OrnUtils::coderImpl(text->bytes(), false);
            engine::AssetBundle::unloadAsset(text);
        }
    }
    bundle->unload(true);
    return 0;
}

}  // namespace orn
