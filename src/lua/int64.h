#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <lua.hpp>

namespace orn::lua {

// 64-bit integers cross to Lua without loss. Values within ±2^53 travel as plain numbers; others
// as an "int64" userdata holding any integer in [INT64_MIN, UINT64_MAX]. Scripts compute with it
// (+ - * / % unary -, == < <=, .., tostring) and make one with int64.new(number|string);
// int64.tostring(x) gives its decimal text. / and % truncate toward zero as in C; results
// outside the range and division by zero are Lua errors. Lua 5.1 compares only like with like,
// so int64.new(5) == 5 is false: compare boxes with boxes.
using Int128 = __int128;

inline constexpr std::int64_t kMaxExactInteger = std::int64_t{1} << 53;
// Whether a plain Lua number holds it exactly (else it crosses as a box).
inline constexpr bool isExactNumber(std::int64_t value) {
    return value >= -kMaxExactInteger && value <= kMaxExactInteger;
}

// Always a box; value must lie in [INT64_MIN, UINT64_MAX].
void pushInt64Box(lua_State* L, Int128 value);
// Inline: most integers that cross are small.
inline void pushInt64(lua_State* L, std::int64_t value) {
    if (isExactNumber(value)) [[likely]] {
        lua_pushnumber(L, static_cast<lua_Number>(value));
    } else {
        pushInt64Box(L, value);
    }
}
void pushUint64(lua_State* L, std::uint64_t value);
// The value of the box at idx; nullopt when idx holds something else.
std::optional<Int128> int64BoxAt(lua_State* L, int idx);

// Decimal text of an integer.
std::string toDecimal(Int128 value);

// Installs the global table int64 (State does this for every state it makes).
void openInt64(lua_State* L);

}  // namespace orn::lua
