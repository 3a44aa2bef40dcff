#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orn::engine {

// A 128-bit identifier in the usual 8-4-4-4-12 hexadecimal text form.
struct Guid {
    std::array<uint8_t, 16> bytes{};

    // Random (version 4, variant 1), from a per-thread generator seeded by the OS.
    static Guid newGuid();
    // Accepts the 36-character text form in either case; nullopt otherwise.
    static std::optional<Guid> parse(std::string_view text);

    // Lower-case text form.
    std::string toString() const;

    friend bool operator==(const Guid&, const Guid&) = default;
};

}  // namespace orn::engine
