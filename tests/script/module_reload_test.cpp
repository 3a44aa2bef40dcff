#include "script/module_reload.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lua/call.h"
#include "lua/error.h"
#include "lua/file_loader.h"
#include "lua/state.h"

namespace orn {
namespace {

// A real state whose require reads the files below, as the game's does.
class ModuleReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        lua::setFileLoader(L, [this](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
            auto it = files.find(name);
            if (it == files.end()) return std::nullopt;
            return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
        });
    }

    bool truthy(const std::string& expression) {
        lua::doString(L, "return " + expression, "=check", 1);
        const bool value = lua_toboolean(L, -1);
        lua_pop(L, 1);
        return value;
    }

    std::map<std::string, std::string> files;
    lua::State state;
    lua_State* L = state.get();
};

// A module kept as most games write it: a local table of functions over local state.
const char* const kCounter = R"(
local M = {}
local GREETING = "hello"
local count = 0
local seen = {}
M.MAX = 10
M.level = 1
function M.tick() count = count + 1 seen[#seen + 1] = count return count end
function M.greet() return GREETING end
function M.seen() return #seen end
function M.old() return "old" end
return M
)";

// Each case: the module's new source, and Lua expressions (over `held`, the table require handed
// out before the edit) that must hold afterwards.
TEST_F(ModuleReloadTest, MergesTheNewVersionIntoTheTableRequireHandedOut) {
    struct Case {
        const char* what;
        const char* source;
        std::vector<const char*> holds;
    };
    const std::vector<Case> cases = {
        {"a function's new code and an edited constant reach the old table",
         R"(local M = {} local GREETING = "hi there" local count = 0
            function M.mark() return "!" end
            function M.greet() return GREETING .. M.mark() end return M)",
         {"held.greet() == 'hi there!'", "require('game.counter') == held",
          // the new functions' M is the table handed out, not the new chunk's own
          "(function() held.mark = function() return '?' end return held.greet() == 'hi there?' end)()"}},
        {"local state keeps its value where the new chunk declares the same name",
         R"(local M = {} local count = 0 local seen = {}
            function M.tick() count = count + 10 seen[#seen + 1] = count return count end
            function M.seen() return #seen end return M)",
         {"held.tick() == 13", "held.seen() == 4"}},
        {"a new function is added, a removed one is gone",
         R"(local M = {} function M.extra() return "extra" end return M)",
         {"held.extra() == 'extra'", "held.old == nil", "held.tick == nil"}},
        {"fields: a changed one is state and stays, an unchanged constant takes the new value",
         R"(local M = {} M.MAX = 20 M.level = 1 M.added = "new" return M)",
         {"held.level == 5", "held.MAX == 20", "held.added == 'new'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files = {{"game/counter", kCounter}};
        lua::forgetLoadedScripts(L);
        forgetLoadedModuleValues(L);
        lua::doString(L, "held = require('game.counter')", "=setup");
        rememberLoadedModules(L);  // as the watcher does once a frame
        lua::doString(L, "held.tick() held.tick() held.tick() held.level = 5", "=play");
        std::string error;
        ASSERT_TRUE(reloadModule(L, "game.counter", c.source, "game/counter.lua", error)) << error;
        for (const char* expression : c.holds) EXPECT_TRUE(truthy(expression)) << expression;
    }
}

// A new version that does not compile or raises changes nothing; its error says where.
TEST_F(ModuleReloadTest, AFailingVersionLeavesTheOldCodeRunning) {
    struct Case {
        const char* source;
        const char* errorHas;
    };
    for (const Case& c : {Case{"local M = {} function M.greet( return M", "game/counter.lua:1:"},
                          Case{"local M = {}\nlocal x = nil\nreturn x.field", "game/counter.lua:3:"}}) {
        SCOPED_TRACE(c.source);
        files = {{"game/counter", kCounter}};
        lua::forgetLoadedScripts(L);
        forgetLoadedModuleValues(L);
        lua::doString(L, "held = require('game.counter') held.tick()", "=setup");
        rememberLoadedModules(L);
        std::string error;
        EXPECT_FALSE(reloadModule(L, "game.counter", c.source, "game/counter.lua", error));
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
        EXPECT_TRUE(truthy("held.greet() == 'hello' and held.tick() == 2 and held.old() == 'old'"));
    }
}

// A module that returns no table runs again; the files map to the modules required from them.
TEST_F(ModuleReloadTest, OtherModulesRunAgainAndFilesMapToTheirModules) {
    files = {{"game/setup", "SETTING = 1"}, {"game/bag/init", "return {}"}, {"game/hero", "return {}"}};
    lua::doString(L, "require('game.setup') require('game.bag') require('game/hero')", "=setup");
    std::string error;
    ASSERT_TRUE(reloadModule(L, "game.setup", "SETTING = 2", "game/setup.lua", error)) << error;
    EXPECT_TRUE(truthy("SETTING == 2 and package.loaded['game.setup'] == true"));
    EXPECT_EQ(modulesOfFile(L, "game/bag/init.lua"), std::vector<std::string>{"game.bag"});
    EXPECT_EQ(modulesOfFile(L, "game/hero.lua"), std::vector<std::string>{"game/hero"});
    EXPECT_TRUE(modulesOfFile(L, "game/other.lua").empty());
}

}  // namespace
}  // namespace orn
