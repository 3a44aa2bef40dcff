#pragma once

// Conversions between C++ values and the Lua stack: Stack<T>::push, ::check and ::is.
// check throws ArgumentError for what it refuses: no coercion between numbers and strings,
// booleans only from booleans.
//
// Numbers from scripts keep their script meaning (a Lua number has no width):
// - an integer parameter takes any finite number (or an int64 box), truncated toward zero, so
//   Next(10.5) is Next(10);
// - a type narrower than 64 bits takes the union of its signed and unsigned ranges and gets the
//   bit pattern: 8 bits take -128..255, 16 bits -32768..65535, 32 bits -2^31..2^32-1, so
//   writeShort(40000), writeInt(0xFFFFFFFF) and band(-1, 255) do what the script means;
// - a 64-bit type takes its own range;
// - NaN, infinities and values outside the range are a "bad argument" error naming the range.
// is() answers true only for an integral value in that range, so that an overload taking a
// floating-point number still receives fractions.
// Other folders add specializations for their own types; an optional `static std::string name()`
// names the type in overload errors.

#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <lua.hpp>

#include "lua/error.h"
#include "lua/int64.h"

namespace orn::lua {

template <class T>
struct Stack;

// Types with a Stack specialization usable for arguments.
template <class T>
concept Checkable = requires(lua_State* L) {
    Stack<T>::check(L, 1);
};

// "number", "nil", "no value", or a userdata's class name (its metatable's __name).
std::string typeNameAt(lua_State* L, int idx);
// Throws ArgumentError "<expected> expected, got <type at idx>".
[[noreturn]] void throwTypeError(lua_State* L, int idx, std::string_view expected);
// Absolute form of a relative stack index.
int absoluteIndex(lua_State* L, int idx);

// The name of T in overload errors.
std::string demangledName(const char* mangled);
template <class T>
std::string typeName() {
    if constexpr (requires { Stack<T>::name(); }) {
        return Stack<T>::name();
    } else {
        return demangledName(typeid(T).name());
    }
}

namespace detail {

enum class Fractions { refuse, truncate };
// The integer at idx when it lies in [min, max]; throws ArgumentError naming `type` and the
// range otherwise. A fraction is truncated toward zero or refused.
Int128 checkInteger(lua_State* L, int idx, Int128 min, Int128 max, const char* type,
                    Fractions fractions = Fractions::refuse);
bool isInteger(lua_State* L, int idx, Int128 min, Int128 max);

template <class T>
constexpr const char* integerName() {
    constexpr bool s = std::is_signed_v<T>;
    switch (sizeof(T)) {
        case 1:
            return s ? "int8" : "uint8";
        case 2:
            return s ? "int16" : "uint16";
        case 4:
            return s ? "int32" : "uint32";
        default:
            return s ? "int64" : "uint64";
    }
}

}  // namespace detail

template <>
struct Stack<bool> {
    static void push(lua_State* L, bool value) { lua_pushboolean(L, value); }
    static bool check(lua_State* L, int idx) {
        if (!lua_isboolean(L, idx)) throwTypeError(L, idx, "boolean");
        return lua_toboolean(L, idx);
    }
    static bool is(lua_State* L, int idx) { return lua_isboolean(L, idx); }
    static std::string name() { return "boolean"; }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct Stack<T> {
    static void push(lua_State* L, T value) {
        if constexpr (sizeof(T) < sizeof(std::int64_t)) {
            lua_pushnumber(L, static_cast<lua_Number>(value));
        } else if constexpr (std::is_signed_v<T>) {
            pushInt64(L, value);
        } else {
            pushUint64(L, value);
        }
    }
    static T check(lua_State* L, int idx) {
        if constexpr (sizeof(T) < sizeof(std::int64_t)) {
            // Fast path; NaN fails both comparisons.
            if (lua_type(L, idx) == LUA_TNUMBER) {
                lua_Number n = lua_tonumber(L, idx);
                if (n > kMin - 1.0 && n < kMax + 1.0) return static_cast<T>(static_cast<std::int64_t>(n));
            }
        }
        return static_cast<T>(
            detail::checkInteger(L, idx, kMin, kMax, detail::integerName<T>(), detail::Fractions::truncate));
    }
    static bool is(lua_State* L, int idx) { return detail::isInteger(L, idx, kMin, kMax); }
    static std::string name() { return detail::integerName<T>(); }

private:
    static constexpr bool kNarrow = sizeof(T) < sizeof(std::int64_t);
    static constexpr Int128 kMin =
        kNarrow ? Int128(std::numeric_limits<std::make_signed_t<T>>::min()) : Int128(std::numeric_limits<T>::min());
    static constexpr Int128 kMax =
        kNarrow ? Int128(std::numeric_limits<std::make_unsigned_t<T>>::max()) : Int128(std::numeric_limits<T>::max());
};

template <std::floating_point T>
struct Stack<T> {
    static void push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
    static T check(lua_State* L, int idx) {
        if (lua_type(L, idx) != LUA_TNUMBER) throwTypeError(L, idx, "number");
        return static_cast<T>(lua_tonumber(L, idx));
    }
    static bool is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
    static std::string name() { return "number"; }
};

// Enumerations travel as their underlying integer; any value in that type's range is accepted.
template <class T>
requires std::is_enum_v<T>
struct Stack<T> {
    using Underlying = std::underlying_type_t<T>;
    static void push(lua_State* L, T value) { Stack<Underlying>::push(L, static_cast<Underlying>(value)); }
    static T check(lua_State* L, int idx) { return static_cast<T>(Stack<Underlying>::check(L, idx)); }
    static bool is(lua_State* L, int idx) { return Stack<Underlying>::is(L, idx); }
    static std::string name() { return Stack<Underlying>::name(); }
};

template <>
struct Stack<std::string_view> {
    static void push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
    // Views the Lua string; valid while that value stays on the stack.
    static std::string_view check(lua_State* L, int idx) {
        if (lua_type(L, idx) != LUA_TSTRING) throwTypeError(L, idx, "string");
        size_t size = 0;
        const char* data = lua_tolstring(L, idx, &size);
        return {data, size};
    }
    static bool is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
    static std::string name() { return "string"; }
};

template <>
struct Stack<std::string> {
    static void push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
    static std::string check(lua_State* L, int idx) { return std::string(Stack<std::string_view>::check(L, idx)); }
    static bool is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
    static std::string name() { return "string"; }
};

// nullptr pushes nil. check returns Lua's own copy, valid while that value stays on the stack.
template <>
struct Stack<const char*> {
    static void push(lua_State* L, const char* value) {
        if (value) {
            lua_pushstring(L, value);
        } else {
            lua_pushnil(L);
        }
    }
    static const char* check(lua_State* L, int idx) { return Stack<std::string_view>::check(L, idx).data(); }
    static bool is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
    static std::string name() { return "string"; }
};

// Bytes travel as a Lua string.
template <>
struct Stack<std::vector<std::uint8_t>> {
    static void push(lua_State* L, const std::vector<std::uint8_t>& value) {
        lua_pushlstring(L, reinterpret_cast<const char*>(value.data()), value.size());
    }
    static std::vector<std::uint8_t> check(lua_State* L, int idx) {
        std::string_view bytes = Stack<std::string_view>::check(L, idx);
        return {bytes.begin(), bytes.end()};
    }
    static bool is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
    static std::string name() { return "string"; }
};

// An array table 1..n. A bad element is reported with its position.
template <class T>
struct Stack<std::vector<T>> {
    static void push(lua_State* L, const std::vector<T>& values) {
        lua_createtable(L, static_cast<int>(values.size()), 0);
        int i = 0;
        for (const T& value : values) {
            Stack<T>::push(L, value);
            lua_rawseti(L, -2, ++i);
        }
    }
    static std::vector<T> check(lua_State* L, int idx) {
        if (!lua_istable(L, idx)) throwTypeError(L, idx, name());
        idx = absoluteIndex(L, idx);
        int size = static_cast<int>(lua_objlen(L, idx));
        std::vector<T> values;
        values.reserve(size);
        for (int i = 1; i <= size; ++i) {
            lua_rawgeti(L, idx, i);
            try {
                values.push_back(Stack<T>::check(L, -1));
            } catch (const ArgumentError& e) {
                throw ArgumentError(idx, "element [" + std::to_string(i) + "]: " + e.what());
            }
            lua_pop(L, 1);
        }
        return values;
    }
    static bool is(lua_State* L, int idx) {
        if (!lua_istable(L, idx)) return false;
        idx = absoluteIndex(L, idx);
        int size = static_cast<int>(lua_objlen(L, idx));
        for (int i = 1; i <= size; ++i) {
            lua_rawgeti(L, idx, i);
            bool fits = Stack<T>::is(L, -1);
            lua_pop(L, 1);
            if (!fits) return false;
        }
        return true;
    }
    static std::string name() { return "{" + typeName<T>() + "}"; }
};

// A table with string keys. A key that is no string, or a bad value, is reported with the key.
template <class T>
struct Stack<std::map<std::string, T>> {
    static void push(lua_State* L, const std::map<std::string, T>& values) {
        lua_createtable(L, 0, static_cast<int>(values.size()));
        for (const auto& [key, value] : values) {
            Stack<T>::push(L, value);
            lua_setfield(L, -2, key.c_str());
        }
    }
    static std::map<std::string, T> check(lua_State* L, int idx) {
        if (!lua_istable(L, idx)) throwTypeError(L, idx, name());
        idx = absoluteIndex(L, idx);
        std::map<std::string, T> values;
        lua_pushnil(L);
        while (lua_next(L, idx) != 0) {
            if (lua_type(L, -2) != LUA_TSTRING) {
                lua_pop(L, 2);
                throw ArgumentError(idx, "a key is not a string");
            }
            std::string key = lua_tostring(L, -2);
            try {
                values.emplace(key, Stack<T>::check(L, -1));
            } catch (const ArgumentError& e) {
                lua_pop(L, 2);
                throw ArgumentError(idx, "element [" + key + "]: " + e.what());
            }
            lua_pop(L, 1);
        }
        return values;
    }
    static bool is(lua_State* L, int idx) {
        if (!lua_istable(L, idx)) return false;
        idx = absoluteIndex(L, idx);
        lua_pushnil(L);
        while (lua_next(L, idx) != 0) {
            const bool fits = lua_type(L, -2) == LUA_TSTRING && Stack<T>::is(L, -1);
            lua_pop(L, 1);
            if (!fits) {
                lua_pop(L, 1);
                return false;
            }
        }
        return true;
    }
    static std::string name() { return "{string = " + typeName<T>() + "}"; }
};

// nil (or a missing argument) is nullopt.
template <class T>
struct Stack<std::optional<T>> {
    static void push(lua_State* L, const std::optional<T>& value) {
        if (value) {
            Stack<T>::push(L, *value);
        } else {
            lua_pushnil(L);
        }
    }
    static std::optional<T> check(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return std::nullopt;
        return Stack<T>::check(L, idx);
    }
    static bool is(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || Stack<T>::is(L, idx); }
    static std::string name() { return typeName<T>() + "?"; }
};

}  // namespace orn::lua
