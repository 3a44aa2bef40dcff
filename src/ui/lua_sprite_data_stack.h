/*
 * Converts UISpriteData to and from a plain Lua table. push builds a new table and leaves it on
 * top of the stack; check reads a table into a fresh struct and leaves the stack as it found it.
 * The two list the same field names, so a new field has to be added to both.
 */
#pragma once

// How scripts write and read a sprite of an atlas (Engine.UIAtlas, UISpriteEx.GetAtlasSprite).

#include "lua/stack.h"
#include "ui/ui_atlas.h"

namespace orn::lua {

// A sprite of an atlas as scripts write it: {name =, x =, y =, width =, height =, and optional
// borderLeft, borderRight, borderTop, borderBottom, paddingLeft... }.
template <>
struct Stack<ui::UISpriteData> {
    static void push(lua_State* L, const ui::UISpriteData& s) {
        // Room for 13 named fields: the name and the twelve numbers.
        lua_createtable(L, 0, 13);
        lua_pushlstring(L, s.name.data(), s.name.size());
        // With the value on top, the table sits at -2; lua_setfield pops the value, which brings
        // the table back to the top for the next field.
        lua_setfield(L, -2, "name");
        const std::pair<const char*, int> numbers[] = {{"x", s.x},
                                                       {"y", s.y},
                                                       {"width", s.width},
                                                       {"height", s.height},
                                                       {"borderLeft", s.borderLeft},
                                                       {"borderRight", s.borderRight},
                                                       {"borderTop", s.borderTop},
                                                       {"borderBottom", s.borderBottom},
                                                       {"paddingLeft", s.paddingLeft},
                                                       {"paddingRight", s.paddingRight},
                                                       {"paddingTop", s.paddingTop},
                                                       {"paddingBottom", s.paddingBottom}};
        for (auto [field, value] : numbers) {
            lua_pushnumber(L, value);
            lua_setfield(L, -2, field);
        }
    }
    static ui::UISpriteData check(lua_State* L, int idx) {
        if (!lua_istable(L, idx)) throwTypeError(L, idx, name());
        // The reads below push values, which would shift a relative index: -1 would then mean the
        // field just read instead of the table.
        idx = absoluteIndex(L, idx);
        ui::UISpriteData s;
        lua_getfield(L, idx, "name");
        // The name is required. lua_type is stricter than lua_isstring, which also accepts
        // numbers.
        if (lua_type(L, -1) != LUA_TSTRING) throwTypeError(L, idx, name());
        // Copied before the pop, because Lua guarantees the characters only while the string is
        // still referenced.
        s.name = lua_tostring(L, -1);
        lua_pop(L, 1);
        // The pointers lead into s, so the loop fills the struct directly.
        std::pair<const char*, int*> numbers[] = {{"x", &s.x},
                                                  {"y", &s.y},
                                                  {"width", &s.width},
                                                  {"height", &s.height},
                                                  {"borderLeft", &s.borderLeft},
                                                  {"borderRight", &s.borderRight},
                                                  {"borderTop", &s.borderTop},
                                                  {"borderBottom", &s.borderBottom},
                                                  {"paddingLeft", &s.paddingLeft},
                                                  {"paddingRight", &s.paddingRight},
                                                  {"paddingTop", &s.paddingTop},
                                                  {"paddingBottom", &s.paddingBottom}};
        for (auto [field, out] : numbers) {
            lua_getfield(L, idx, field);
            // An absent field keeps its default of 0, so {name = "a", width = 8} passes here with
            // height 0, and UIAtlas::addSprite then refuses it.
            if (!lua_isnil(L, -1)) *out = Stack<int>::check(L, -1);
            // Pops nil as well, so the stack does not grow over the twelve rounds.
            lua_pop(L, 1);
        }
        return s;
    }
    // Looks at the type alone; a table without a name passes here and is rejected in check.
    static bool is(lua_State* L, int idx) { return lua_istable(L, idx); }
    static std::string name() { return "UISpriteData"; }
};

}  // namespace orn::lua
