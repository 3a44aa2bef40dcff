/*
 * Reads integers from the Lua stack for argument checks and words the errors for what is refused.
 * Numbers and int64 boxes are first classified and widened to Int128; checkInteger then applies
 * the target range and throws, while isInteger answers from the same reading. Error positions are
 * made absolute before they are thrown.
 */
#include "lua/stack.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace orn::lua {

namespace {

enum class Reading { integer, fraction, outOfRange, otherType };

// A number or an int64 box, widened so every supported range compares exactly; a fraction
// comes back truncated toward zero.
Reading readInteger(lua_State* L, int idx, Int128& value) {
    if (lua_type(L, idx) == LUA_TNUMBER) {
        lua_Number n = std::trunc(lua_tonumber(L, idx));
        // The bounds span int64 and uint64 together, from -2^63 up to but excluding 2^64. The test
        // is negated because NaN fails both comparisons.
        if (!(n >= -0x1p63 && n < 0x1p64)) return Reading::outOfRange;  // NaN and infinities too
        value = static_cast<Int128>(n);
        return n == lua_tonumber(L, idx) ? Reading::integer : Reading::fraction;
    }
    if (auto box = int64BoxAt(L, idx)) {
        value = *box;
        return Reading::integer;
    }
    return Reading::otherType;
}

std::string numberText(lua_State* L, int idx) {
    char text[64];
    std::snprintf(text, sizeof text, "%.14g", lua_tonumber(L, idx));
    return text;
}

// The script's own number for a number, the integer for an int64 box.
std::string numberTextOf(lua_State* L, int idx, Int128 value) {
    return lua_type(L, idx) == LUA_TNUMBER ? numberText(L, idx) : toDecimal(value);
}

}  // namespace

// A metatable without a string __name gives "userdata". The name is copied before the pop, after
// which Lua may free its string.
std::string typeNameAt(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TUSERDATA && lua_getmetatable(L, idx)) {
        lua_getfield(L, -1, "__name");
        std::string name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "userdata";
        lua_pop(L, 2);
        return name;
    }
    return lua_typename(L, lua_type(L, idx));
}

void throwTypeError(lua_State* L, int idx, std::string_view expected) {
    throw ArgumentError(absoluteIndex(L, idx), std::string(expected) + " expected, got " + typeNameAt(L, idx));
}

// Positive and pseudo-indices pass unchanged; with three values on the stack, -1 becomes 3 + -1 +
// 1 = 3.
int absoluteIndex(lua_State* L, int idx) { return idx > 0 || idx <= LUA_REGISTRYINDEX ? idx : lua_gettop(L) + idx + 1; }

// The demangler allocates with malloc, hence the std::free deleter; a name it cannot demangle
// comes back as given.
std::string demangledName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

namespace detail {

Int128 checkInteger(lua_State* L, int idx, Int128 min, Int128 max, const char* type, Fractions fractions) {
    const std::string range = std::string(type) + " (" + toDecimal(min) + ".." + toDecimal(max) + ")";
    Int128 value = 0;
    switch (readInteger(L, idx, value)) {
        case Reading::fraction:
            if (fractions == Fractions::refuse)
                throw ArgumentError(
                    absoluteIndex(L, idx),
                    "number " + numberText(L, idx) + " has no integer representation (" + type + " expected)");
            // For the range -128..255, 10.5 arrives here as 10 and is returned; 300.7 is compared
            // as 300 and refused, but the message quotes 300.7.
            [[fallthrough]];
        case Reading::integer:
            if (value >= min && value <= max) return value;
            throw ArgumentError(absoluteIndex(L, idx), typeNameAt(L, idx) + " " + numberTextOf(L, idx, value) +
                                                           " is out of range for " + range);
        case Reading::outOfRange:
            throw ArgumentError(absoluteIndex(L, idx),
                                "number " + numberText(L, idx) + " is out of range for " + range);
        case Reading::otherType:
            break;
    }
    throwTypeError(L, idx, type);
}

// A fraction is no match here even where checkInteger would truncate it: 10.5 gives false.
bool isInteger(lua_State* L, int idx, Int128 min, Int128 max) {
    Int128 value = 0;
    return readInteger(L, idx, value) == Reading::integer && value >= min && value <= max;
}

}  // namespace detail

}  // namespace orn::lua
