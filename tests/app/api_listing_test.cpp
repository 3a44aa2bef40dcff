/*
 * Checks the listing of what Lua scripts can reach against the Lua state itself. The first test
 * walks the globals of a bound state and looks up each host path it finds in the record from
 * lua::apiRecord, so a gap in the record cannot hide itself. The other tests read that record for
 * the wording of signatures, the effect of filterApi, the JSON form and the names of facade
 * parameters. Each test makes its own lua::State and calls bindHostClasses on it before reading
 * the record.
 */
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "app/api_command.h"
#include "app/lua_host.h"
#include "lua/state.h"

namespace orn::app {
namespace {

// Every "table.field" reachable from the globals whose value is a function or a number: what
// scripts can call or read without an accessor.
std::set<std::string> reachable(lua_State* L) {
    std::set<std::string> found;
    std::set<const void*> seen;
    auto walk = [&](auto& self, const std::string& path, int depth) -> void {
        // The table to visit is on top of the stack and is left there. The pointer set ends
        // cycles, such as _G holding itself, so a table with two names is reported only under the
        // path met first.
        if (!seen.insert(lua_topointer(L, -1)).second || depth > 6) return;
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            // The type is tested before lua_tostring, which would turn a number key into a string
            // in place and confuse the next lua_next.
            if (lua_type(L, -2) == LUA_TSTRING) {
                const std::string key = lua_tostring(L, -2);
                const std::string child = path.empty() ? key : path + "." + key;
                // Functions directly in the globals, such as print, are left out because their
                // path is still empty; every path in the result therefore contains a dot.
                if (lua_istable(L, -1))
                    self(self, child, depth + 1);
                else if (!path.empty() && (lua_isfunction(L, -1) || lua_type(L, -1) == LUA_TNUMBER))
                    found.insert(child);
            }
            // Drops the value but keeps the key, from which lua_next continues.
            lua_pop(L, 1);
        }
    };
    // The walk addresses its table relative to the stack top, so the globals pseudo-index has to
    // be pushed as a real value first.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    walk(walk, "", 0);
    lua_pop(L, 1);
    return found;
}

// The listing must name everything the host registers: a class or member registered around
// the builders, or a builder that stops recording, shows up here.
TEST(ApiListing, NamesEveryRegisteredTableAndMember) {
    // The standard libraries are Lua's; the host's tables are the globals it adds.
    lua::State bare;
    // Names present in a state without host classes; a path whose first part is among them is
    // skipped below.
    std::set<std::string> standard;
    lua_pushnil(bare.get());
    while (lua_next(bare.get(), LUA_GLOBALSINDEX)) {
        if (lua_type(bare.get(), -2) == LUA_TSTRING) standard.insert(lua_tostring(bare.get(), -2));
        lua_pop(bare.get(), 1);
    }

    lua::State state;
    bindHostClasses(state.get());
    const lua::ApiRecord& record = lua::apiRecord(state.get());
    const std::string listing = formatApi(record);
    size_t checked = 0;
    for (const std::string& path : reachable(state.get())) {
        // Compares the part before the first dot: "string.format" gives "string" and is skipped.
        if (standard.count(path.substr(0, path.find('.')))) continue;
        // Splits at the last dot, since table names contain dots too:
        // "OrnFramework.OrnModule.hasScript" gives the table "OrnFramework.OrnModule" and the
        // member "hasScript".
        const size_t dot = path.rfind('.');
        const std::string table = path.substr(0, dot), member = path.substr(dot + 1);
        auto it = record.find(table);
        ASSERT_NE(it, record.end()) << table << " is reachable from scripts but missing from `orn api`";
        EXPECT_TRUE(it->second.members.count(member)) << path << " is missing from `orn api`";
        // The " (" after the name keeps a longer name with the same beginning from satisfying the
        // search.
        EXPECT_NE(listing.find(table + " ("), std::string::npos) << table;
        ++checked;
    }
    // Without a lower bound the loop would also pass if the walk found nothing.
    EXPECT_GT(checked, 50u) << "the walk saw the host's classes";
    EXPECT_NE(listing.find("Engine.Behaviour (class; bases Component)"), std::string::npos) << listing;
    EXPECT_NE(listing.find("    enabled                              property boolean (read-write)\n"),
              std::string::npos)
        << listing;
}

// A reference one can search: each function with its parameter types and results, the listing
// narrowed by a pattern, and JSON for editors.
TEST(ApiListing, FunctionsShowTheirTypesAndTheListingFiltersAndPrintsJson) {
    lua::State state;
    bindHostClasses(state.get());
    const lua::ApiRecord& record = lua::apiRecord(state.get());
    // A bare "function" is the text of a member recorded without its parameter types, so no member
    // may read exactly that.
    for (const auto& [path, table] : record)
        for (const auto& [name, what] : table.members) EXPECT_NE(what, "function") << path << "." << name;
    struct Case {
        const char* table;
        const char* member;
        const char* shown;
    };
    // A function without a result has no arrow, and a property states its type and whether it can
    // be written.
    for (const Case& c : {
             Case{"OrnFramework.OrnModule", "hasScript", "function (OrnModule) -> boolean"},
             Case{"OrnFramework.OrnModule", "attachScript", "function (OrnModule, OrnTable, boolean)"},
             Case{"LuaUtils.TransformEx", "Find", "function (inObjID: integer, n: string) -> integer"},
             Case{"LuaUtils.TransformEx", "GetSiblingIndex", "function (inObjID: integer) -> int32"},
             Case{"Engine.Time", "timeScale", "static property number (read-write)"},
             Case{"Engine.Time", "frameCount", "static property int64 (read-only)"},
         }) {
        ASSERT_TRUE(record.count(c.table)) << c.table;
        EXPECT_EQ(record.at(c.table).members.at(c.member), c.shown) << c.table << "." << c.member;
    }

    // The pattern is in lower case while the class is "LuaUtils.TransformEx", so matching ignores
    // case and accepts a part of the name.
    const lua::ApiRecord byClass = filterApi(record, "transformex");
    ASSERT_EQ(byClass.size(), 1u);
    EXPECT_EQ(byClass.begin()->second.members.size(), record.at("LuaUtils.TransformEx").members.size())
        << "a matching class is listed whole";
    const lua::ApiRecord byMember = filterApi(record, "realtimeSinceStartup");
    ASSERT_TRUE(byMember.count("Engine.Time"));
    EXPECT_EQ(byMember.at("Engine.Time").members.size(), 1u) << "of other classes, only the matching members";
    EXPECT_TRUE(filterApi(record, "no such member anywhere").empty());

    // In JSON the signature starts at the parenthesis; the word "function" of the text form is not
    // part of it.
    auto json = nlohmann::json::parse(formatApiJson(byClass));
    EXPECT_EQ(json["LuaUtils.TransformEx"]["kind"], "facade, base LuaUtils.ComponentEx");
    EXPECT_EQ(json["LuaUtils.TransformEx"]["members"]["Find"]["signature"], "(inObjID: integer, n: string) -> integer");
    json = nlohmann::json::parse(formatApiJson(filterApi(record, "Engine.Time")));
    // Compares the whole object, so a missing or an additional key fails as well.
    EXPECT_EQ(json["Engine.Time"]["members"]["timeScale"], nlohmann::json::parse(R"({"kind": "static property",
        "type": "number", "readOnly": false})"));
    EXPECT_EQ(json["Engine.Time"]["members"]["frameCount"]["type"], "int64");
    EXPECT_EQ(json["Engine.Time"]["members"]["frameCount"]["readOnly"], true);
    // The pattern matches in the middle of the full path, and an enum member carries its number
    // instead of a type.
    json = nlohmann::json::parse(formatApiJson(filterApi(record, "OrnLog.LogType")));
    EXPECT_EQ(json["OrnFramework.OrnLog.LogType"]["members"]["Game"]["value"], 8);
}

// A facade form lists the wrapped member's parameter names, never placeholders.
TEST(ApiListing, FacadeParametersAreNamed) {
    lua::State state;
    bindHostClasses(state.get());
    // The word boundary limits the match to names that begin with "arg" and a digit: "arg1" is
    // caught, "myarg1" is not.
    const std::regex placeholder("\\barg[0-9]");
    size_t facades = 0;
    for (const auto& [table, entry] : lua::apiRecord(state.get())) {
        if (!table.starts_with("LuaUtils.") || !table.ends_with("Ex")) continue;
        ++facades;
        for (const auto& [member, text] : entry.members)
            EXPECT_FALSE(std::regex_search(text, placeholder)) << table << "." << member << ": " << text;
    }
    // Keeps the test from passing because no table matched the name filter above.
    EXPECT_GT(facades, 10u);
}

}  // namespace
}  // namespace orn::app
