#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

namespace orn::engine {

// JSON from outside (bundle metadata, manifests, templates): at most maxBytes and nested
// at most maxDepth deep, checked before the parser builds anything, because the parsed
// form costs many times the text. nullopt with why filled otherwise. Catching bad_alloc is
// not enough on its own: a parsed value frees its arrays and objects through a stack it
// allocates in its noexcept destructor, so destroying a large half-built value when memory
// has run out ends the process. The byte bound keeps every value small enough for that.
std::optional<nlohmann::json> parseBoundedJson(std::span<const uint8_t> text, std::size_t maxBytes,
                                               std::size_t maxDepth, std::string& why);

}  // namespace orn::engine
