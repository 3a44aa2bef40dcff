// The host's side of the boundary with scripts that work against it: a global table that
// raises on every unknown name, and a script that tears down its own Lua component while
// it runs.

#include <functional>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "core/app.h"
#include "engine/engine.h"
#include "host_fixture.h"
#include "script/script_component.h"
#include "scriptapi/core.h"

namespace orn::test {
namespace {

// The common strict-globals guard: reading or writing an unknown global raises.
const char* const kStrictGlobals = R"lua(
setmetatable(_G, {
    __index = function(_, name) error("undefined global '" .. tostring(name) .. "'", 2) end,
    __newindex = function(_, name) error("assignment to undefined global '" .. tostring(name) .. "'", 2) end,
})
)lua";

class ScriptBoundaryTest : public HostFixture {
protected:
    // Every host-to-script road that finds a script function by its global name.
    void driveEveryConventionalGlobal() {
        // The order of these four calls fixes the expected text: two frames give "update late
        // update late", then come "ping", "level2" and "traceback". Boot has already written
        // "main" and "start".
        frames(2);
        scripts()->postMessage({Value("Test"), Value("ping")});
        engine::Engine::instance().loadScene(2);
        scriptapi::Core::luaDump();
    }
    // Joins the captured lines that hold "error" or "undefined", a word found in both guard
    // messages, so an empty string means that no guarded lookup ended up in the log.
    std::string errors() const {
        std::string all;
        for (const auto& line : log.lines())
            if (line.text.find("error") != std::string::npos || line.text.find("undefined") != std::string::npos)
                all += line.text + "\n";
        return all;
    }
};

TEST_F(ScriptBoundaryTest, AStrictGlobalTableNeverRaisesThroughTheHost) {
    struct Case {
        const char* name;
        std::string main;
        const char* heard;  // what the conventional globals wrote, "" when none is defined
    };
    // The functions are assigned before the guard is appended, while _G still accepts new names.
    // Filling `heard` later changes a field of that table and not a global, so the guard does not
    // see it.
    const std::string defined = R"lua(
        heard = {}
        function Main() heard[#heard + 1] = "main" end
        function Update() heard[#heard + 1] = "update" end
        function LateUpdate() heard[#heard + 1] = "late" end
        function OnHostMessage(_, verb) heard[#heard + 1] = verb end
        function OnLevelWasLoaded(level) heard[#heard + 1] = "level" .. level end
        function traceback() heard[#heard + 1] = "traceback" return "trace" end
        function heardText() return table.concat(heard, " ") end
    )lua";
    // In the first case the guard is already in place, so heardText goes in through rawset, which
    // skips __newindex; a plain definition would raise.
    const Case cases[] = {
        {"no conventional global defined",
         std::string(kStrictGlobals) + "rawset(_G, 'heardText', function() return '' end)", ""},
        {"every conventional global defined", defined + kStrictGlobals,
         "main start update late update late ping level2 traceback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        // Lines of the first case would otherwise still be in the log when the second one calls
        // errors().
        log.reset();
        writeLoose("Main.lua", c.main);
        ASSERT_TRUE(boot()) << errors();
        driveEveryConventionalGlobal();
        EXPECT_EQ(run("return heardText()")[0].asString(), c.heard);
        EXPECT_EQ(errors(), "") << "a missing script function is never an error";
    }
}

// The script ends the Lua component from inside a host-to-script call and goes on running:
// the state closes once that call has returned, never under it.
TEST_F(ScriptBoundaryTest, AScriptEndingItsOwnComponentClosesTheStateAfterTheCall) {
    // `trigger` is the host call under which the script ends its component; the lambdas capture
    // the fixture to reach its frames and its manager.
    struct Case {
        const char* name;
        const char* main;
        std::function<void()> trigger;
    };
    // Each script logs after the destruction, which takes a working state. In the routine case the
    // yield keeps the destruction out of boot, so the state is still open when the test checks it,
    // and the next frame takes the fatal step.
    const Case cases[] = {
        {"the app object, from Update", R"lua(
            function Update()
                Engine.Object.DestroyImmediate(OrnFramework.OrnApp.appSceneObject)
                OrnFramework.OrnLog.Log("still running: " .. string.rep("x", 3))
            end)lua",
         [this] { frames(1); }},
        {"the component itself, from a host message", R"lua(
            function OnHostMessage(_, verb)
                if verb ~= "end" then return end
                local app = OrnFramework.OrnApp.appSceneObject
                Engine.Object.DestroyImmediate(app:GetComponent("OrnLua"))
                collectgarbage()
                OrnFramework.OrnLog.Log("still running: " .. verb)
            end)lua",
         [this] {
             // Boot posts a start message to the same function, so the script ignores other verbs
             // than "end"; without that test it would end the component during boot.
             scripts()->postMessage({Value("Test"), Value("end")});
         }},
        {"the app object, from a routine's step", R"lua(
            function Main()
                local steps = {}
                function steps:run()
                    coroutine.yield()
                    Engine.Object.DestroyImmediate(OrnFramework.OrnApp.appSceneObject)
                    OrnFramework.OrnLog.Log("still running: routine")
                end
                local b = OrnFramework.OrnBehaviour.link(Engine.SceneObject.New("steps"), OrnFramework.OrnTable(steps), false)
                LuaUtils.ScriptBehaviourEx.StartRoutine(LuaUtils.Core.AddObject(b), "run")
            end)lua",
         [this] { frames(1); }},
        {"the component, several calls deep in a chunk", R"lua(
            function finish()
                local inner = OrnFramework.OrnDelegate(function()
                    Engine.Object.DestroyImmediate(OrnFramework.OrnApp.appSceneObject)
                    return "inner"
                end)
                OrnFramework.OrnLog.Log("still running: " .. inner:call({})[1])
            end)lua",
         [this] { scripts()->doString("finish()"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        log.reset();
        writeLoose("Main.lua", c.main);
        ASSERT_TRUE(boot());
        // An open state here shows that the trigger, and not boot, is what closes it.
        ASSERT_NE(L(), nullptr);
        c.trigger();
        EXPECT_TRUE(log.contains("still running: ")) << "the script ran on after ending its component";
        EXPECT_EQ(L(), nullptr) << "and the state closed when the call had returned";
        // Later frames must neither call into the closed state nor bring up a new one.
        frames(2);
        EXPECT_EQ(L(), nullptr);
        // The manager may be gone together with the app object, so these calls are made only if
        // one is left. They must return quietly: doString gives an empty list instead of raising.
        if (auto manager = scripts()) {
            manager->postMessage({Value("Test"), Value("again")});
            EXPECT_EQ(manager->doString("return 1"), Values{}) << "a closed state takes no calls";
        }
    }
}

}  // namespace
}  // namespace orn::test
