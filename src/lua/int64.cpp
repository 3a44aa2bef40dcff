/*
 * Gives Lua scripts exact integer arithmetic over the signed and unsigned 64-bit ranges.
 * Arithmetic operators read their arguments through operand() as 128-bit integers, compute there,
 * and hand the result to pushResult(), which checks the range before pushInt64Box() narrows it to
 * 64 bits and a signedness flag. int64BoxAt() reverses that narrowing. Boxes share one metatable
 * per state, which openInt64() builds before it installs the global table.
 */
#include "lua/int64.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "lua/binding.h"
#include "lua/stack.h"

namespace orn::lua {

namespace {

const char kMetatable[] = "orn.int64";
// Its address is the identity: int64BoxAt() compares a box's tag pointer with it and never reads
// the value.
constexpr char kInt64Tag = 0;

// The value is bits read as signed, or as unsigned when it exceeds INT64_MAX.
struct Int64Box {
    const char* tag;
    std::uint64_t bits;
    bool isUnsigned;
};

constexpr Int128 kMin = std::numeric_limits<std::int64_t>::min();
constexpr Int128 kMax = std::numeric_limits<std::uint64_t>::max();

Int128 operand(lua_State* L, int idx) { return detail::checkInteger(L, idx, kMin, kMax, "int64"); }

void pushResult(lua_State* L, Int128 value, const char* operation) {
    // The value must be checked while still exact: pushInt64Box() keeps just the low 64 bits, so
    // 2^64 would turn into 0.
    if (value < kMin || value > kMax) throw std::overflow_error(std::string("int64 overflow in ") + operation);
    pushInt64Box(L, value);
}

int add(lua_State* L) {
    pushResult(L, operand(L, 1) + operand(L, 2), "+");
    return 1;
}

int subtract(lua_State* L) {
    pushResult(L, operand(L, 1) - operand(L, 2), "-");
    return 1;
}

int multiply(lua_State* L) {
    Int128 product = 0;
    // UINT64_MAX squared is nearly 2^128, too large even for Int128. Setting kMax + 1 makes
    // pushResult() raise the overflow rather than range-check wrapped bits.
    if (__builtin_mul_overflow(operand(L, 1), operand(L, 2), &product)) product = kMax + 1;
    pushResult(L, product, "*");
    return 1;
}

Int128 divisor(lua_State* L) {
    Int128 value = operand(L, 2);
    if (value == 0) throw std::domain_error("int64 division by zero");
    return value;
}

int divide(lua_State* L) {
    Int128 right = divisor(L);
    pushResult(L, operand(L, 1) / right, "/");
    return 1;
}

int modulo(lua_State* L) {
    Int128 right = divisor(L);
    // The remainder takes the left operand's sign: -7 % 3 is -1 here, whereas Lua's own % on plain
    // numbers gives 2.
    pushResult(L, operand(L, 1) % right, "%");
    return 1;
}

int negate(lua_State* L) {
    pushResult(L, -operand(L, 1), "unary -");
    return 1;
}

int equal(lua_State* L) {
    lua_pushboolean(L, operand(L, 1) == operand(L, 2));
    return 1;
}

int less(lua_State* L) {
    lua_pushboolean(L, operand(L, 1) < operand(L, 2));
    return 1;
}

int lessOrEqual(lua_State* L) {
    lua_pushboolean(L, operand(L, 1) <= operand(L, 2));
    return 1;
}

std::string text(lua_State* L, int idx) {
    if (auto value = int64BoxAt(L, idx)) return toDecimal(*value);
    if (lua_type(L, idx) != LUA_TSTRING && lua_type(L, idx) != LUA_TNUMBER) throwTypeError(L, idx, "string");
    size_t size = 0;
    const char* data = lua_tolstring(L, idx, &size);
    return {data, size};
}

int concat(lua_State* L) {
    std::string joined = text(L, 1) + text(L, 2);
    lua_pushlstring(L, joined.data(), joined.size());
    return 1;
}

int toString(lua_State* L) {
    std::string decimal = toDecimal(operand(L, 1));
    lua_pushlstring(L, decimal.data(), decimal.size());
    return 1;
}

// Optional sign and decimal digits, nothing else.
Int128 parse(lua_State* L, int idx) {
    std::string_view digits = Stack<std::string_view>::check(L, idx);
    const std::string_view original = digits;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    Int128 value = 0;
    bool valid = !digits.empty();
    for (char c : digits) {
        // Testing value before multiplying keeps it at or below kMax * 10 + 9, so Int128 can't
        // overflow however long the text is.
        if (c < '0' || c > '9' || value > kMax) {
            valid = false;
            break;
        }
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (!valid) throw ArgumentError(idx, "invalid integer text '" + std::string(original) + "'");
    if (value < kMin || value > kMax)
        throw ArgumentError(idx, "'" + std::string(original) + "' is out of range for int64");
    return value;
}

int make(lua_State* L) {
    // Text goes through parse() because a Lua number can't hold every large integer:
    // 9007199254740993 (2^53 + 1) would round to 9007199254740992.
    pushInt64Box(L, lua_type(L, 1) == LUA_TSTRING ? parse(L, 1) : operand(L, 1));
    return 1;
}

void pushMetatable(lua_State* L) {
    // luaL_newmetatable() leaves the table on the stack either way, so an existing one is returned
    // without setting its fields again.
    if (!luaL_newmetatable(L, kMetatable)) return;
    const struct {
        const char* event;
        lua_CFunction fn;
    } events[] = {{"__add", add},        {"__sub", subtract},  {"__mul", multiply},     {"__div", divide},
                  {"__mod", modulo},     {"__unm", negate},    {"__eq", equal},         {"__lt", less},
                  {"__le", lessOrEqual}, {"__concat", concat}, {"__tostring", toString}};
    for (const auto& event : events) {
        pushCFunction(L, std::string("int64.") + event.event, event.fn);
        lua_setfield(L, -2, event.event);
    }
    lua_pushliteral(L, "int64");
    lua_setfield(L, -2, "__name");
    lua_pushliteral(L, "int64");
    lua_setfield(L, -2, "__metatable");
}

}  // namespace

void pushUint64(lua_State* L, std::uint64_t value) {
    if (value <= static_cast<std::uint64_t>(kMaxExactInteger)) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
    } else {
        pushInt64Box(L, value);
    }
}

// For -1 the bits are all ones and isUnsigned is false, so they read back as -1. For 2^63
// isUnsigned is true, so the top bit counts as magnitude, not sign.
void pushInt64Box(lua_State* L, Int128 value) {
    auto* box = static_cast<Int64Box*>(lua_newuserdata(L, sizeof(Int64Box)));
    *box = {&kInt64Tag, static_cast<std::uint64_t>(value), value > std::numeric_limits<std::int64_t>::max()};
    pushMetatable(L);
    lua_setmetatable(L, -2);
}

std::optional<Int128> int64BoxAt(lua_State* L, int idx) {
    auto* box = static_cast<const Int64Box*>(lua_touserdata(L, idx));
    // The size test comes before the tag is read, so a smaller userdata is not read past its end.
    // Light userdata has length 0 and is rejected here too.
    if (!box || lua_objlen(L, idx) != sizeof(Int64Box) || box->tag != &kInt64Tag) return std::nullopt;
    return box->isUnsigned ? Int128(box->bits) : Int128(static_cast<std::int64_t>(box->bits));
}

std::string toDecimal(Int128 value) {
    const bool negative = value < 0;
    // Negating as unsigned is defined even for the lowest Int128, whose magnitude no signed Int128
    // can hold.
    unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : value;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    return negative ? "-" + digits : digits;
}

void openInt64(lua_State* L) {
    pushMetatable(L);
    lua_pop(L, 1);
    lua_newtable(L);
    pushCFunction(L, "int64.new", make);
    lua_setfield(L, -2, "new");
    pushCFunction(L, "int64.tostring", toString);
    lua_setfield(L, -2, "tostring");
    lua_setglobal(L, "int64");
}

}  // namespace orn::lua
