#pragma once

#include <cstdint>

namespace orn::engine {

// A colour of four bytes, 0 to 255 a channel: the form pixels are stored in.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    bool operator==(const Color32&) const = default;
};

}  // namespace orn::engine
