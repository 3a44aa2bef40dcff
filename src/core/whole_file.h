#pragma once
// Reads a regular file whole; nullopt when there is none or it cannot be read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orn {

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path);

}  // namespace orn
