/*
 * Moves values between C++ and a Lua stack through Stack<T>: which Lua type each value becomes,
 * how 64-bit integers stay exact, how script numbers narrow to smaller integers, and what errors
 * bad values give. Values come from C++ through roundTrip or from short scripts run by doString
 * and eval. Checks read them by index, so a case must remove its values before the next one
 * starts.
 */
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "state_fixture.h"

namespace orn::lua {
namespace {

using StackTest = StateTest;

// 200 needs the unsigned underlying type: read as a signed byte it would come back as -56.
enum class Color : std::uint8_t { red = 1, blue = 200 };

// Pushes value, checks that Lua sees `luaType`, and reads it back.
template <class T>
T roundTrip(lua_State* L, const T& value, int luaType) {
    Stack<T>::push(L, value);
    EXPECT_EQ(lua_type(L, -1), luaType);
    EXPECT_TRUE(Stack<T>::is(L, -1));
    // Read before the pop, so T has to own its data; a view or pointer could outlive the Lua
    // string it refers to.
    T back = Stack<T>::check(L, -1);
    lua_pop(L, 1);
    return back;
}

TEST_F(StackTest, ValuesRoundTrip) {
    EXPECT_EQ(roundTrip(L, true, LUA_TBOOLEAN), true);
    EXPECT_EQ(roundTrip<std::int8_t>(L, -128, LUA_TNUMBER), -128);
    EXPECT_EQ(roundTrip<std::uint8_t>(L, 255, LUA_TNUMBER), 255);
    EXPECT_EQ(roundTrip<std::int16_t>(L, -32768, LUA_TNUMBER), -32768);
    EXPECT_EQ(roundTrip<std::uint16_t>(L, 65535, LUA_TNUMBER), 65535);
    EXPECT_EQ(roundTrip(L, std::numeric_limits<std::int32_t>::min(), LUA_TNUMBER),
              std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(roundTrip(L, std::numeric_limits<std::uint32_t>::max(), LUA_TNUMBER),
              std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(roundTrip(L, 0.25f, LUA_TNUMBER), 0.25f);
    EXPECT_EQ(roundTrip(L, -1e300, LUA_TNUMBER), -1e300);
    // The explicit length keeps the embedded zero byte; without it the string would end after "a".
    EXPECT_EQ(roundTrip(L, std::string("a\0b", 3), LUA_TSTRING), std::string("a\0b", 3));
    // A vector of bytes crosses as a Lua string, unlike the vectors of other elements below, which
    // become tables.
    EXPECT_EQ(roundTrip(L, std::vector<std::uint8_t>{0, 255, 10}, LUA_TSTRING),
              (std::vector<std::uint8_t>{0, 255, 10}));
    EXPECT_EQ(roundTrip(L, std::vector<int>{3, 1, 2}, LUA_TTABLE), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(roundTrip(L, std::vector<std::string>{}, LUA_TTABLE), std::vector<std::string>{});
    using Named = std::map<std::string, int>;
    EXPECT_EQ(roundTrip(L, Named{{"hip", 1}, {"head", 3}}, LUA_TTABLE), (Named{{"hip", 1}, {"head", 3}}));
    EXPECT_EQ(roundTrip(L, std::optional<int>(4), LUA_TNUMBER), 4);
    EXPECT_EQ(roundTrip(L, std::optional<int>(), LUA_TNIL), std::nullopt);
    EXPECT_EQ(roundTrip(L, Color::blue, LUA_TNUMBER), Color::blue);

    Stack<std::string_view>::push(L, "view");
    // The null pointer is pushed as nil and sits at -1, which leaves "view" at -2 for the checks
    // that follow. Both are read before the pop, while the string is still on the stack.
    Stack<const char*>::push(L, nullptr);
    EXPECT_EQ(lua_type(L, -1), LUA_TNIL);
    EXPECT_STREQ(Stack<const char*>::check(L, -2), "view");
    EXPECT_EQ(Stack<std::string_view>::check(L, -2), "view");
    lua_pop(L, 2);
}

TEST_F(StackTest, SixtyFourBitIntegersCrossWithoutLoss) {
    // A double holds every integer up to 2^53 exactly, but 2^53 + 1 (9007199254740993) would round
    // to 9007199254740992. So the limit itself, with either sign, still crosses as a plain number,
    // and one step further becomes userdata.
    constexpr std::int64_t two53 = std::int64_t{1} << 53;
    struct Case {
        std::int64_t value;
        int luaType;
    };
    for (const Case& c :
         {Case{two53, LUA_TNUMBER}, Case{-two53, LUA_TNUMBER}, Case{two53 + 1, LUA_TUSERDATA},
          Case{-two53 - 1, LUA_TUSERDATA}, Case{std::numeric_limits<std::int64_t>::max(), LUA_TUSERDATA},
          Case{std::numeric_limits<std::int64_t>::min(), LUA_TUSERDATA}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(roundTrip(L, c.value, c.luaType), c.value);
    }
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(roundTrip(L, max, LUA_TUSERDATA), max);
    EXPECT_EQ(roundTrip<std::uint64_t>(L, two53 + 1, LUA_TUSERDATA), std::uint64_t(two53 + 1));

    lua_pushnumber(L, 0x1p60);  // a number beyond 2^53 is still an exact integer
    EXPECT_EQ(Stack<std::int64_t>::check(L, -1), std::int64_t{1} << 60);
    lua_pop(L, 1);

    // After both pushes max is at -2 and -1 is on top. Neither fits the other's type, and check
    // throws instead of wrapping: -1 does not turn into the largest uint64, although it does wrap
    // for the narrower unsigned types.
    Stack<std::uint64_t>::push(L, max);
    Stack<std::int64_t>::push(L, -1);
    EXPECT_FALSE(Stack<std::int64_t>::is(L, -2));
    EXPECT_THROW(Stack<std::int64_t>::check(L, -2), ArgumentError);
    EXPECT_FALSE(Stack<std::uint64_t>::is(L, -1));
    EXPECT_THROW(Stack<std::uint64_t>::check(L, -1), ArgumentError);
    lua_pop(L, 2);

    Stack<std::uint64_t>::push(L, max);
    lua_setglobal(L, "big");
    EXPECT_EQ(eval<std::string>("tostring(big)"), "18446744073709551615");
    EXPECT_EQ(eval<std::string>("int64.tostring(big - 1)"), "18446744073709551614");
}

TEST_F(StackTest, ScriptsComputeWithInt64) {
    // The large values are given as text because a Lua number literal is a double:
    // 9223372036854775807 would already have become 9223372036854775808 before int64.new saw it.
    run("a = int64.new('9223372036854775807') b = int64.new(2) m = int64.new('-9223372036854775808')");
    struct Case {
        const char* expression;
        const char* expected;
    };
    // Results may pass the signed maximum as long as they fit 64 unsigned bits: a + 1 is 2^63 and
    // a * b is 2^64 - 2. Division truncates toward zero, so -7 / 2 gives -3 and the remainder is
    // -1, where Lua's own % on plain numbers would give 1.
    for (const Case& c :
         {Case{"tostring(a - 1)", "9223372036854775806"}, Case{"tostring(a + 1)", "9223372036854775808"},
          Case{"tostring(a * b)", "18446744073709551614"}, Case{"tostring(-m)", "9223372036854775808"},
          Case{"tostring(int64.new(-7) / b)", "-3"}, Case{"tostring(int64.new(-7) % b)", "-1"},
          Case{"tostring(a == int64.new('9223372036854775807'))", "true"}, Case{"tostring(m < a)", "true"},
          Case{"tostring(a <= m)", "false"}, Case{"'x' .. a", "x9223372036854775807"},
          Case{"tostring(int64.new(2^53 + 2))", "9007199254740994"}}) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(eval<std::string>(c.expression), c.expected);
    }
    // errorOf returns "" when the code runs fine, so any text here means the product, far beyond
    // 64 bits, was refused.
    EXPECT_NE(errorOf("return a * a * a"), "");
    EXPECT_NE(errorOf("return a / 0").find("division by zero"), std::string::npos);
    EXPECT_NE(errorOf("return int64.new(1.5)").find("no integer representation"), std::string::npos);
    EXPECT_NE(errorOf("return int64.new('12x')").find("invalid integer text"), std::string::npos);
    // This is 2^64, one more than the largest unsigned value.
    EXPECT_NE(errorOf("return int64.new('18446744073709551616')").find("out of range"), std::string::npos);
}

TEST_F(StackTest, IntegerParametersTakeWhatTheScriptMeans) {
    struct Case {
        const char* code;
        std::int64_t asUint8, asInt16, asUint32, asInt32;
    };
    // The fraction is dropped toward zero first, then the integer is taken modulo the width: -1.9
    // becomes -1, which reads as 255 in uint8 and 0xFFFFFFFF in uint32. In the same way -128 is
    // 128 as uint8 but keeps its sign in the signed types.
    for (const Case& c :
         {Case{"10.5", 10, 10, 10, 10}, Case{"-1", 255, -1, 0xFFFFFFFF, -1}, Case{"-1.9", 255, -1, 0xFFFFFFFF, -1},
          Case{"255", 255, 255, 255, 255}, Case{"-128", 128, -128, 0xFFFFFF80, -128}}) {
        SCOPED_TRACE(c.code);
        doString(L, "return " + std::string(c.code), "=test", 1);
        EXPECT_EQ(Stack<std::uint8_t>::check(L, -1), c.asUint8);
        EXPECT_EQ(Stack<std::int16_t>::check(L, -1), c.asInt16);
        EXPECT_EQ(Stack<std::uint32_t>::check(L, -1), c.asUint32);
        EXPECT_EQ(Stack<std::int32_t>::check(L, -1), c.asInt32);
        lua_pop(L, 1);
    }
    // Values from the signed minimum to the unsigned maximum of a width are accepted by both of
    // its types: 40000 as int16 is 40000 - 65536 = -25536, and 2^31 as int32 becomes the minimum.
    // The five results sit at -5 to -1 in the order they are returned.
    doString(L, "return 40000, 0xFFFFFFFF, 2^31, -2^31, 1.5", "=test", 5);
    EXPECT_EQ(Stack<std::int16_t>::check(L, -5), -25536) << "the 16-bit pattern";
    EXPECT_EQ(Stack<std::int32_t>::check(L, -4), -1) << "the 32-bit pattern";
    EXPECT_EQ(Stack<std::int32_t>::check(L, -3), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Stack<std::uint32_t>::check(L, -2), 0x80000000u);
    EXPECT_EQ(Stack<std::int64_t>::check(L, -1), 1);
    // is() is stricter than check() here: check() would truncate 1.5 to 1.
    EXPECT_FALSE(Stack<std::int32_t>::is(L, -1)) << "overloads still prefer a floating form for fractions";
    EXPECT_TRUE(Stack<std::int16_t>::is(L, -5));
    lua_pop(L, 5);
    // Each value lies one step outside the accepted span of its width, so check throws where it
    // would otherwise wrap.
    doString(L, "return 65536, 2^32, -2^31 - 1", "=test", 3);
    EXPECT_THROW(Stack<std::uint16_t>::check(L, -3), ArgumentError);
    EXPECT_THROW(Stack<std::int32_t>::check(L, -2), ArgumentError);
    EXPECT_THROW(Stack<std::uint32_t>::check(L, -1), ArgumentError);
    lua_pop(L, 3);
}

TEST_F(StackTest, BadValuesRaiseClearErrors) {
    struct Case {
        const char* code;
        const char* message;
    };
    // The range in the message runs from the signed minimum to the unsigned maximum, so -129 and
    // 300 fall outside it. The 0/0 row leaves out the number's own text, because the printed form
    // of NaN differs between platforms. '5' is refused although Lua would convert it in
    // arithmetic.
    for (const Case& c :
         {Case{"300", "number 300 is out of range for uint8 (-128..255)"}, Case{"-129", "out of range for uint8"},
          Case{"0/0", "is out of range for uint8 (-128..255)"}, Case{"1/0", "number inf is out of range for uint8"},
          Case{"-1/0", "number -inf is out"}, Case{"'5'", "uint8 expected, got string"},
          Case{"nil", "uint8 expected, got nil"}, Case{"int64.new(256)", "int64 256 is out of range for uint8"}}) {
        SCOPED_TRACE(c.code);
        doString(L, "return " + std::string(c.code), "=test", 1);
        EXPECT_FALSE(Stack<std::uint8_t>::is(L, -1));
        try {
            Stack<std::uint8_t>::check(L, -1);
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The value was addressed as -1, but the error reports its absolute position, here the
            // stack top.
            EXPECT_EQ(e.index(), lua_gettop(L));
        }
        lua_pop(L, 1);
    }

    doString(L, "return {1, 2, 'three'}", "=test", 1);
    EXPECT_FALSE(Stack<std::vector<int>>::is(L, -1));
    EXPECT_THROW(
        {
            try {
                Stack<std::vector<int>>::check(L, -1);
            } catch (const ArgumentError& e) {
                EXPECT_STREQ(e.what(), "element [3]: int32 expected, got string");
                // Thrown again so that EXPECT_THROW still sees the exception once its text has
                // been checked.
                throw;
            }
        },
        ArgumentError);
    lua_settop(L, 0);

    // A string-keyed table refuses other keys and bad values, naming them, and leaves the stack as it was.
    for (const auto& [script, message] : {std::pair{"return {a = 1, 2}", "a key is not a string"},
                                          std::pair{"return {a = 'x'}", "element [a]: int32 expected, got string"}}) {
        SCOPED_TRACE(script);
        doString(L, script, "=test", 1);
        // The extra parentheses keep the comma in the template arguments from splitting the
        // macro's argument.
        EXPECT_FALSE((Stack<std::map<std::string, int>>::is(L, -1)));
        try {
            Stack<std::map<std::string, int>>::check(L, -1);
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        EXPECT_EQ(lua_gettop(L), 1);
        lua_settop(L, 0);
    }

    lua_pushnumber(L, 1);
    // Lua would treat 1 as true and convert it to a string, but check accepts neither reading.
    EXPECT_THROW(Stack<bool>::check(L, 1), ArgumentError);
    EXPECT_THROW(Stack<std::string>::check(L, 1), ArgumentError);
    lua_pop(L, 1);
}

}  // namespace
}  // namespace orn::lua
