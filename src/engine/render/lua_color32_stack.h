#pragma once

// Color32 on the Lua stack: a table {r, g, b, a} of whole numbers 0 to 255.

#include <cmath>
#include <string>

#include "engine/render/color32.h"
#include "lua/vector_stack.h"

namespace orn::lua {

template <>
struct Stack<engine::Color32> {
    static void push(lua_State* L, const engine::Color32& c) {
        const float channels[] = {float(c.r), float(c.g), float(c.b), float(c.a)};
        detail::pushNumberFields(L, kFields, 4, channels);
    }
    static engine::Color32 check(lua_State* L, int idx) {
        engine::Color32 c;
        if (!read(L, idx, c)) throwTypeError(L, idx, name());
        return c;
    }
    // By shape, so that a channel out of range reaches check and its clear error.
    static bool is(lua_State* L, int idx) {
        float channels[4];
        return detail::readNumberFields(L, idx, kFields, 4, channels);
    }
    static std::string name() { return "Color32 (r, g, b, a whole numbers 0 to 255)"; }

private:
    static constexpr const char* kFields[] = {"r", "g", "b", "a"};

    static bool read(lua_State* L, int idx, engine::Color32& c) {
        float channels[4];
        if (!detail::readNumberFields(L, idx, kFields, 4, channels)) return false;
        uint8_t* out[] = {&c.r, &c.g, &c.b, &c.a};
        for (int i = 0; i < 4; ++i) {
            if (!(channels[i] >= 0 && channels[i] <= 255) || std::floor(channels[i]) != channels[i]) return false;
            *out[i] = static_cast<uint8_t>(channels[i]);
        }
        return true;
    }
};

}  // namespace orn::lua
