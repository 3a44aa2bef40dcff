#include "script/script_text_form.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include <lua.hpp>

#include "script/script_file_coding.h"

namespace orn {

namespace {

// Compiles without running, in a state of its own (the game's state does not exist yet when
// the form of Main.lua decides how the game boots).
bool compiles(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
    std::unique_ptr<lua_State, void (*)(lua_State*)> L(luaL_newstate(), lua_close);
    if (!L) return false;
    const bool ok = luaL_loadbuffer(L.get(), reinterpret_cast<const char*>(bytes.data()), bytes.size(), "=") == 0;
    if (!ok && error) *error = lua_tostring(L.get(), -1);
    return ok;
}

// Printable ASCII and white space: most of any Lua source, whatever its encoding, and rare
// in the other form of it.
size_t asciiTextBytes(const std::vector<uint8_t>& bytes) {
    return std::count_if(bytes.begin(), bytes.end(), [](uint8_t b) {
        return (b >= 0x20 && b < 0x7f) || b == '\t' || b == '\n' || b == '\r' || b == '\f';
    });
}

// Text that Lua cannot read whatever its bytes: a user saved the file in another encoding.
std::string_view foreignEncoding(const std::vector<uint8_t>& bytes) {
    auto startsWith = [&](std::initializer_list<uint8_t> mark) {
        return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
    };
    if (startsWith({0xff, 0xfe, 0, 0}) || startsWith({0, 0, 0xfe, 0xff})) return "UTF-32 byte-order mark";
    if (startsWith({0xff, 0xfe}) || startsWith({0xfe, 0xff})) return "UTF-16 byte-order mark";
    return {};
}

}  // namespace

ScriptTextForm judgeScriptText(const std::vector<uint8_t>& bytes, const std::string& name) {
    const auto decoded = OrnUtils::coderImpl(bytes, false);
    std::string plainError;
    const bool asItStands = compiles(bytes, &plainError);
    const bool onceDecoded = compiles(decoded);
    if (asItStands != onceDecoded) return {asItStands, {}};
    if (asItStands)
        return {true, name +
                          " compiles both as it stands and decoded; taken as plain Lua, the form a short "
                          "script most likely has"};
    if (auto encoding = foreignEncoding(bytes); !encoding.empty())
        return {true, name + " is not UTF-8 or Latin text: " + std::string(encoding) + "; save it as UTF-8 (or any " +
                          "8-bit encoding) without that mark"};
    const bool plain = asciiTextBytes(bytes) >= asciiTextBytes(decoded);
    std::string note = name + " compiles neither as it stands nor decoded; taken as " +
                       (plain ? "plain Lua, which it reads as (" + plainError + ")"
                              : std::string("scrambled, which it reads as once decoded"));
    return {plain, note};
}

}  // namespace orn
