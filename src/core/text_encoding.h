#pragma once
// Text read from files: a byte-order mark selects UTF-8, UTF-16 or UTF-32 (either byte
// order); without one the bytes are taken as UTF-8. The result is UTF-8 without a mark.

#include <cstdint>
#include <span>
#include <string>

namespace orn {

std::string decodeText(std::span<const uint8_t> bytes);

}  // namespace orn
