#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orn::engine {

// The process-wide numbering of shader property names: the same name answers the same id
// for the life of the process, so scripts can look a name up once and key materials by it.
int32_t shaderPropertyToId(std::string_view name);
// The name an id was given for; nullopt for a number that no name was given.
std::optional<std::string> shaderPropertyName(int32_t id);

}  // namespace orn::engine
