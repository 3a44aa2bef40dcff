/*
 * Evaluates one typed line in a live Lua state and turns its results, or the Lua error it raised,
 * into text. The line is compiled, called with all its results kept, and each result is then
 * converted by the global tostring.
 */
#include "app/repl.h"

#include <lua.hpp>

#include "lua/call.h"
#include "lua/error.h"
#include "lua/stack_guard.h"

namespace orn::app {

namespace {

const std::string kChunkName = "=repl";

// Pushes the line compiled as "return <line>" when that compiles, else as it stands.
void loadLine(lua_State* L, std::string_view line) {
    try {
        // "return x = 1" does not compile, so "x = 1" is compiled again as a statement, and the
        // error of that second attempt is the one reported.
        lua::loadBuffer(L, "return " + std::string(line), kChunkName);
    } catch (const lua::Error&) {
        lua::loadBuffer(L, line, kChunkName);
    }
}

}  // namespace

std::string evaluateReplLine(lua_State* L, std::string_view line) {
    lua::StackGuard guard(L);
    try {
        loadLine(L, line);
        const int count = lua::pcall(L, 0, LUA_MULTRET);
        // With the top at 7 and 2 results, the first is at 7 - 2 + 1 = 6.
        const int first = lua_gettop(L) - count + 1;
        std::string out;
        lua_pushliteral(L, "tostring");
        lua_rawget(L, LUA_GLOBALSINDEX);  // raw: a strict-globals metatable never raises here
        const int tostring = lua_gettop(L);
        for (int i = first; i < first + count; ++i) {
            lua_pushvalue(L, tostring);
            lua_pushvalue(L, i);
            lua::pcall(L, 1, 1);
            size_t size = 0;
            const char* text = lua_tolstring(L, -1, &size);
            if (i > first) out += '\t';
            // The text is null when tostring returned neither a string nor a number. Passing the
            // size keeps zero bytes inside a string.
            out.append(text ? text : "?", text ? size : 1);
            lua_pop(L, 1);
        }
        return out;
    } catch (const lua::Error& e) {
        std::string out = "error: " + e.message();
        if (!e.traceback().empty()) out += "\n" + e.traceback();
        return out;
    }
}

}  // namespace orn::app
