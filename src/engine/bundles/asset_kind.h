#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orn::engine {

class Object;

// What an entry's bytes are; docs/bundles.md gives each kind's byte form.
enum class AssetKind : uint16_t { Text = 1, Template = 2, Texture = 3, Material = 4, AudioClip = 5, Manifest = 6 };

// The engine type an entry of this kind loads as ("TextAsset", "Texture", ...); empty for
// a kind this reader does not know.
std::string_view assetTypeName(uint16_t kind);
// "Object" (or an empty type) asks for every known kind; any other type for its own kind.
bool assetKindMatches(uint16_t kind, std::string_view type);
// The engine object for an entry's bytes, already in the object table; nullptr with why
// filled when the bytes do not hold that kind.
std::shared_ptr<Object> decodeAsset(const std::string& name, uint16_t kind, std::vector<uint8_t> bytes,
                                    std::string& why);

}  // namespace orn::engine
