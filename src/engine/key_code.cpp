/*
 * Maps key codes to names and back through one table built from the key list, in which a key's
 * enum value is its index.
 */
#include "engine/key_code.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>

namespace orn::engine {

namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> names = {
#define ORN_KEY_CODE_NAME(name) #name,
    ORN_KEY_CODES(ORN_KEY_CODE_NAME)
#undef ORN_KEY_CODE_NAME
};

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // Names of different length compare unequal. The lambda takes unsigned char because tolower is
    // undefined for negative char values.
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::string_view keyCodeName(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    // Count equals the table size and a negative value converts to a huge index, so both give the
    // empty name.
    return index < names.size() ? names[index] : std::string_view();
}

KeyCode keyCodeFromName(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<KeyCode>(i);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equalIgnoringCase(names[i], name)) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace orn::engine
