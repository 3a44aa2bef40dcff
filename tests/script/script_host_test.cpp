/*
 * Boots the whole host on small scripts written to disk and checks what crosses between C++ and
 * Lua in both directions: lifecycle messages, frame calls, function calls, events, errors and
 * reloads. A test writes its files first, then boot() runs Main.lua, then host calls go in and
 * run() reads script globals back out. Many tests note the height of the Lua stack before the
 * calls and compare it afterwards, because a leaked slot would not show in the results. Event
 * listeners, the time scale and the plain script folder are static, so the tests that change them
 * put them back or clear them. The last part boots the same script tree from each form that the
 * packer writes.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "app/pack_scripts_command.h"
#include "core/app.h"
#include "core/event_manager.h"
#include "core/module.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/time.h"
#include "host_fixture.h"
#include "lua/error.h"
#include "script/actor_list.h"
#include "script/function.h"
#include "script/script_component.h"
#include "script/table.h"

namespace orn::test {
namespace {

namespace fs = std::filesystem;

// Records every host message and frame call in the global `seen`.
const char* const kRecorder = R"lua(
seen = {}
local function note(s) seen[#seen + 1] = s end
function OnHostMessage(...)
    local parts = {}
    for i = 1, select("#", ...) do parts[i] = tostring(select(i, ...)) end
    note("msg(" .. table.concat(parts, ",") .. ")")
end
function OnLevelWasLoaded(level) note("level " .. level) end
function Update(dt, udt) note(string.format("update %.3f %.3f", dt, udt)) end
function LateUpdate(dt, udt) note("late") end
function Main() note("main") end
function seenText() return table.concat(seen, " ") end
)lua";

class ScriptHostTest : public HostFixture {
protected:
    // Needs kRecorder as Main.lua, since that script defines seenText.
    std::string seen() { return run("return seenText()")[0].asString(); }
    // The recorder looks up the global `seen` at each note, so a new table put there takes all
    // later records.
    void clearSeen() { run("seen = {}"); }
};

TEST_F(ScriptHostTest, LifecycleMessagesAndFrameCallsReachTheScripts) {
    writeLoose("Main.lua", kRecorder);
    ASSERT_TRUE(boot());
    // Main runs before the start message is posted, so a script can set itself up there.
    EXPECT_EQ(seen(), "main msg(OrnApp,start)");

    clearSeen();
    auto& engine = engine::Engine::instance();
    // The script gets the scaled time first: 0.1 s at scale 0.5 gives 0.050, while the second
    // argument stays at 0.100.
    engine::Time::setTimeScale(0.5f);
    frames(1, 0.1f);
    // The scale is static state of the engine and would otherwise slow the frames of later tests.
    engine::Time::setTimeScale(1.0f);
    EXPECT_EQ(seen(), "update 0.050 0.100 late") << "after the registry's passes, with scaled and unscaled times";

    clearSeen();
    engine.setPaused(true);
    engine.setPaused(false);
    OrnApp::gameReset();
    engine.loadScene(3);
    // An empty message is still delivered, as a call without arguments, hence the "msg()" at the
    // end.
    scripts()->postMessage({});
    EXPECT_EQ(seen(), "msg(OrnApp,pause) msg(OrnApp,resume) msg(OrnApp,reset) level 3 msg()");
    EXPECT_TRUE(log.contains("OnLevelWasLoaded"));
}

TEST_F(ScriptHostTest, TheScriptManagerWorksFromTheFirstLineOfTheMainScript) {
    writeLoose("extra.lua", "return 'from extra'");
    // The main chunk is still running when it calls the manager, so each of these calls re-enters
    // the same state. `early` records them in order, and a manager that became ready only after
    // Main.lua would fail at the first line.
    writeLoose("Main.lua", R"lua(
local god = OrnFramework.OrnObject.sGetObject("GAME_GOD")
early = { god:doString("return 40 + 2")[1], god:doFile("extra")[1] }
deep = { v = 7, f = function() return "f" end }
early[3] = god:getTable("deep"):getValue("v")
early[4] = god:getFunction("deep.f"):call({})[1]
function OnHostMessage(what) early[#early + 1] = what end
god:postMessage({ "during Main.lua" })
function Main() god:postMessage({ "during Main" }) end
)lua");
    ASSERT_TRUE(boot());
    // OnHostMessage keeps just its first argument here, so the start message, which carries
    // "OrnApp" and "start", adds "OrnApp" as the last word.
    EXPECT_EQ(run("return table.concat(early, ' ')")[0].asString(),
              "42 from extra 7 f during Main.lua during Main OrnApp");
}

TEST_F(ScriptHostTest, ScriptsFillTheActorListsClipLists) {
    writeLoose("Main.lua", "");
    ASSERT_TRUE(boot());
    auto list = engine::SceneObject::create("Actors")->addComponent<LuaCreateActorList>();
    // Assigning a script table to the field fills the component's C++ list: index 1 in Lua is
    // element 0 of the vector that the test reads afterwards.
    Values out = run(R"lua(
local list = Engine.SceneObject.Find("Actors"):GetComponent("LuaCreateActorList")
local before = #list._npctempListClips
list._npctempListClips = { Engine.AnimationClip.New("walk", 2) }
return before, list._npctempListClips[1].name
)lua");
    EXPECT_EQ(out, (Values{Value(0), Value("walk")}));
    ASSERT_EQ(list->_npctempListClips.size(), 1u);
    EXPECT_EQ(list->_npctempListClips[0]->length(), 2.0f);
}

TEST_F(ScriptHostTest, EveryModuleHearsOnRemoveOnceAtShutdownEvenWhenOneRaises) {
    // The middle module logs its line and then raises, so its own log line proves that it was
    // called, and the line of "last" proves that the walk went on.
    writeLoose("Main.lua", R"lua(
for _, name in ipairs({ "first", "raising", "last" }) do
    local m = OrnFramework.OrnModule()
    m:register(name)
    m:attachScript(OrnFramework.OrnTable({ onRemove = function()
        OrnFramework.OrnLog.Log("onRemove " .. name)
        if name == "raising" then error("cannot remove " .. name) end
    end }), false)
end
)lua");
    ASSERT_TRUE(boot());
    OrnApp::gameRelease();
    for (const char* line : {"onRemove first", "onRemove raising", "onRemove last"})
        EXPECT_EQ(log.count(line), 1u) << line;
    EXPECT_TRUE(log.contains("cannot remove raising"));
    // The pool must end up empty although one onRemove failed; a release that stopped at the error
    // would leave objects behind.
    EXPECT_TRUE(OrnObject::sObjectPool.empty());
}

TEST_F(ScriptHostTest, AScriptQuitsTheRunWithItsCode) {
    writeLoose("Main.lua", "local n = 0 function Update() n = n + 1 if n == 5 then Engine.Application.quit(7) end end");
    ASSERT_TRUE(boot());
    engine::RunOptions options;
    // The limit lies far above the fifth frame, so the run ends through quit: the return value is
    // the script's 7 and the frame counter stands at 5.
    options.frames = 100;
    EXPECT_EQ(engine::Engine::instance().run(options), 7);
    EXPECT_EQ(engine::Time::frameCount(), 5);
}

// What a script sees of OrnScripts:reload: the scripts as they are now on disk, required
// modules included, on the same state.
TEST_F(ScriptHostTest, ReloadRunsTheScriptsAsTheyAreNowOnDisk) {
    // `runs` counts how often the chunk ran on one state. It reaches 2 only if the globals outlive
    // the reload, while `version` shows whether the required module was read again.
    writeLoose("Main.lua", "runs = (runs or 0) + 1\nversion = require('game.rules').version");
    writeLoose("game/rules.lua", "return { version = 1 }");
    ASSERT_TRUE(boot());
    writeLoose("game/rules.lua", "return { version = 2 }");
    // Inside a package the module game.packed goes by the asset name
    // scripts_game_packed.lua.bytes, with the dot of the module name turned into an underscore.
    writePackage(dataDir / OrnScripts::ASSETS_DIRNAME / "scripts_7.data",
                 {{"scripts_game_packed.lua.bytes", "return 'v1'"}});
    // Loading v1 now matters: the v2 after the reload then proves that neither the loaded module
    // nor the opened package is used again.
    EXPECT_EQ(run("return require('game.packed')")[0], Value("v1"));
    writePackage(dataDir / OrnScripts::ASSETS_DIRNAME / "scripts_7.data",
                 {{"scripts_game_packed.lua.bytes", "return 'v2'"}});
    // The reload is called from a running script, which must be able to go on and return its
    // result. Only that result is checked here; the new globals are read by the next call.
    EXPECT_EQ(run("local god = OrnFramework.OrnObject.sGetObject('GAME_GOD') return god:reload(), runs, version")[0],
              Value(true));
    EXPECT_EQ(run("return runs, version, require('game.packed')"), (Values{Value(2), Value(2), Value("v2")}));

    writeLoose("Main.lua", "error('broken now')");
    EXPECT_FALSE(scripts()->reload()) << "a Main.lua that fails is a failed reload";
    EXPECT_TRUE(log.contains("broken now"));
}

// Error locations name the file as it opens ("game/hero.lua:2:"), and a require that fails
// after a script set package.path says that it is not searched.
TEST_F(ScriptHostTest, ErrorsNameTheScriptFileAndAFailedRequireExplainsPackagePath) {
    writeLoose("Main.lua", "");
    writeLoose("game/hero.lua", "local x = 1\nerror('hero fails')");
    ASSERT_TRUE(boot());
    EXPECT_EQ(run("local ok, e = pcall(require, 'game.hero') return e")[0], Value("game/hero.lua:2: hero fails"));
    EXPECT_EQ(run("local ok, e = pcall(dofile, 'game/hero') return e")[0], Value("game/hero.lua:2: hero fails"));
    // pcall turns the failure into a returned value, so the same chunk can be run before and after
    // package.path changes and the two texts compared.
    const char* missing = "local ok, e = pcall(require, 'game.absent') return e";
    EXPECT_EQ(run(missing)[0].toString().find("package.path"), std::string::npos) << "no word of it while unset";
    run("package.path = './?.lua;' .. package.path");
    EXPECT_NE(run(missing)[0].toString().find("package.path is not searched"), std::string::npos);
}

TEST_F(ScriptHostTest, ResetRunsTheMainScriptAgainOnTheSameState) {
    writeLoose("Main.lua", "runs = (runs or 0) + 1");
    ASSERT_TRUE(boot());
    EXPECT_TRUE(scripts()->script()->reset());
    // A new state would start from nil and give 1 again.
    EXPECT_EQ(run("return runs")[0], Value(2));
}

TEST_F(ScriptHostTest, ScriptErrorsAreLoggedWithTracebackAndTheHostGoesOn) {
    // `n` grows before the first frame raises, so the failed frame counts too and three frames
    // give 3.
    writeLoose("Main.lua", R"(
        function OnHostMessage(sender, verb) if verb == "pause" then error("bad pause") end end
        local n = 0
        function Update() n = n + 1; if n == 1 then error("bad frame") end end
        function frames() return n end
    )");
    ASSERT_TRUE(boot());
    frames(3);
    EXPECT_EQ(run("return frames()")[0], Value(3)) << "frames go on after an error";
    EXPECT_TRUE(log.contains("bad frame"));
    EXPECT_TRUE(log.contains("stack traceback"));
    // An error in a function that the host calls on its own account goes to the log and setPaused
    // returns normally. Code run through run() has a caller waiting for it, so there the error is
    // thrown.
    engine::Engine::instance().setPaused(true);
    EXPECT_TRUE(log.contains("bad pause"));
    EXPECT_THROW(run("error('from doString')"), lua::Error);
}

// PUC Lua grows no stack for C code: each count must arrive whole, and the stack stay as it was.
TEST_F(ScriptHostTest, HostMessagesAndCallsCarryAnyNumberOfArguments) {
    writeLoose("Main.lua", R"lua(
        function OnHostMessage(...)
            got = { n = select("#", ...), ... }
        end
        function echo(...) return ... end
    )lua");
    ASSERT_TRUE(boot());
    auto echo = scripts()->getGlobalFunction("echo");
    ASSERT_TRUE(echo);
    const int top = lua_gettop(L());
    // Lua guarantees C code 20 free stack slots, so 0 and 1 fit without further care, while the
    // larger counts arrive whole only if room is made for them.
    for (int count : {0, 1, 40, 300, 5000}) {
        Values message;
        for (int i = 1; i <= count; ++i) message.push_back(Value(i));
        scripts()->postMessage(message);
        // The comparison runs inside Lua: `ok` turns false if one element is missing or out of
        // place, so a single flag covers all 5000 values.
        const Values got = run("local ok = got.n == " + std::to_string(count) +
                               " for i = 1, got.n do ok = ok and got[i] == i end return got.n, ok");
        EXPECT_EQ(got, (Values{Value(count), Value(true)})) << count << " message elements";
        EXPECT_EQ(echo->call(message), CallResult(message)) << count << " call arguments";
        EXPECT_EQ(lua_gettop(L()), top);
    }
    // This many values exceed what the VM lets the stack hold. The two roads differ in how they
    // report it: a call throws to its caller, a message is logged, and both must leave the stack
    // at its old height.
    Values tooMany(100000, Value(1));
    EXPECT_THROW(echo->call(tooMany), lua::Error) << "refused by the VM: a clear error";
    scripts()->postMessage(tooMany);
    EXPECT_TRUE(log.contains("stack overflow")) << "a message the VM refuses is logged";
    EXPECT_EQ(lua_gettop(L()), top);
}

TEST_F(ScriptHostTest, BoundMethodsCallTheTableFirstAndFollowItsChanges) {
    writeLoose("Main.lua", R"lua(
        game = { hits = 0 }
        function game:onHit(n) self.hits = self.hits + n return self.hits end
        function game:onMessage(...) self.message = table.concat({ ... }, ",") end
    )lua");
    ASSERT_TRUE(boot());
    auto table = scripts()->getGlobalTable("game");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getData().script(), table->getData().script()) << "the table's data is made once";

    const int top = lua_gettop(L());
    // A bound method passes the table itself as the first argument, so the caller gives just `n`.
    // Starting from 0 hits, the first call returns 2 and the second brings the count to 4.
    BoundMethodPtr onHit = table->bindMethod("onHit");
    ASSERT_TRUE(onHit->isBound());
    const Value two[] = {Value(2)};
    EXPECT_EQ(onHit->invokeForResult(two), Value(2));
    // invoke drops the result, but the call still has its effect, as the count of 4 shows.
    onHit->invoke(two);
    EXPECT_EQ(run("return game.hits"), Values{Value(4)});
    // Binding a missing name is no error: the handle reports itself as unbound, and calling it
    // gives a nil value.
    EXPECT_FALSE(table->bindMethod("absent")->isBound());
    EXPECT_EQ(table->bindMethod("absent")->invokeForResult(two), Value());
    EXPECT_EQ(lua_gettop(L()), top);

    auto module = std::make_shared<OrnModule>();
    module->register_("boundTest");
    module->attachScript(table, false);
    // The table goes in as self, so the script's "..." holds just the two posted values and the
    // joined text is "a,1".
    module->onMessage({Value("a"), Value(1)});
    EXPECT_EQ(run("return game.message"), Values{Value("a,1")});
    // onReset did not exist when the table was attached, so the module has to look its methods up
    // again and not keep the first answer.
    run("function game:onReset() self.reset = true end");
    module->onReset();
    EXPECT_EQ(run("return game.reset"), Values{Value(true)}) << "a method added later is found";
    module->unregister();
}

TEST_F(ScriptHostTest, ABoundMethodsNumberResultIsAnIntegerExactlyWhenItHoldsOne) {
    writeLoose("Main.lua", R"lua(
        game = {}
        function game:number(text) return assert(loadstring("return " .. text))() end
    )lua");
    ASSERT_TRUE(boot());
    auto table = scripts()->getGlobalTable("game");
    ASSERT_TRUE(table);
    BoundMethodPtr number = table->bindMethod("number");
    // Whole values up to 2^53 in size, both ends included, come back as integers, and so does
    // -0.0, as plain 0. The value 2^53 + 2 is whole and exact as a double, yet it lies past that
    // limit and stays a number, as fractions, huge values and infinity do.
    const struct {
        const char* text;
        Value expected;
    } cases[] = {{"7", Value(7)},
                 {"-1.5", Value(-1.5)},
                 {"2^53", Value(int64_t{1} << 53)},
                 {"-2^53", Value(-(int64_t{1} << 53))},
                 {"2^53 + 2", Value(9007199254740994.0)},
                 {"-0.0", Value(0)},
                 {"1e300", Value(1e300)},
                 {"-1e300", Value(-1e300)},
                 {"math.huge", Value(HUGE_VAL)}};
    const int top = lua_gettop(L());
    for (const auto& c : cases) {
        const Value args[] = {Value(c.text)};
        const Value got = number->invokeForResult(args);
        // The kind is compared on its own, so a whole number that arrives as a double cannot pass
        // on its value alone.
        EXPECT_EQ(got.kind(), c.expected.kind()) << c.text;
        EXPECT_EQ(got, c.expected) << c.text;
    }
    // NaN equals nothing, itself included, so it cannot be a row of the table above and is tested
    // by kind and isnan.
    const Value nan[] = {Value("0/0")};
    const Value got = number->invokeForResult(nan);
    EXPECT_TRUE(got.kind() == Value::Kind::Number && std::isnan(got.asNumber())) << "NaN stays a number";
    EXPECT_EQ(lua_gettop(L()), top);
}

TEST_F(ScriptHostTest, AScriptErrorInAHostCallReachesTheCallerAndLeavesTheStackAsItWas) {
    writeLoose("Main.lua",
               "game = { hit = function(self, n) if n < 0 then error('negative hit') end return n, n * 2 end }");
    ASSERT_TRUE(boot());
    auto table = scripts()->getGlobalTable("game");
    ASSERT_TRUE(table);
    // A function fetched this way is not bound, unlike one from bindMethod, so the caller passes
    // the table as self. With 3 the script returns two values, 3 and 3 * 2 = 6, and both must
    // arrive.
    auto hit = table->getTableFunction("hit");
    const int top = lua_gettop(L());
    EXPECT_EQ(hit->call({table->getData(), Value(3)}), CallResult(Values{Value(3), Value(6)}));
    try {
        hit->call({table->getData(), Value(-1)});
        ADD_FAILURE() << "no error";
    } catch (const lua::Error& e) {
        EXPECT_NE(e.message().find("negative hit"), std::string::npos);
        EXPECT_NE(e.traceback().find("Main.lua:1"), std::string::npos) << e.traceback();
    }
    EXPECT_EQ(lua_gettop(L()), top);
    hit->clear();
    // An empty optional tells "nothing was called" apart from a call that returned no values. A
    // default-made function behaves the same way.
    EXPECT_FALSE(hit->call({}).has_value()) << "a cleared handle calls nothing";
    EXPECT_FALSE(OrnFunction().call({}).has_value());
}

TEST_F(ScriptHostTest, EventsReachScriptListenersWholeAndLeaveTheStackAsItWas) {
    // Listener 500 "method" shows the argument order of a delegate: the bound object, the posted
    // values, then the delegate's own extra value. Listener "once" posts event 501 while 500 is
    // still being walked, and returns true to be removed after this one call.
    writeLoose("Main.lua", R"lua(
        local F, E = OrnFramework, OrnFramework.OrnEventManager
        seen = {}
        panel = { name = "panel" }
        function panel:onEvent(...)
            seen[#seen + 1] = self.name .. ":" .. table.concat({ ... }, ",")
        end
        E.addListener(500, "method", F.OrnDelegate(panel.onEvent, panel, "extra"))
        E.addListener(500, "once", F.OrnDelegate(function(...)
            seen[#seen + 1] = "once:" .. select("#", ...)
            E.postEvent(501, { "inner" })
            return true
        end))
        E.addListener(501, "inner", F.OrnDelegate(function(a) seen[#seen + 1] = "inner:" .. a end))
        E.addListener(502, "count", F.OrnDelegate(function(...) counted = select("#", ...) end))
        E.addListener(503, "nil", F.OrnDelegate(function() return nil end))
        local function kinds(...)
            local t = {}
            for i = 1, select("#", ...) do t[i] = type((select(i, ...))) .. "=" .. tostring((select(i, ...))) end
            return table.concat(t, " ")
        end
        for _, tag in ipairs({ "first", "second" }) do
            E.addListener(505, tag, F.OrnDelegate(function(...) seen[#seen + 1] = kinds(...) end))
        end
        E.addListener(504, "raise", F.OrnDelegate(function() error("listener fault") end))
        function seenText() local t = table.concat(seen, " ") seen = {} return t end
    )lua");
    ASSERT_TRUE(boot());
    const int top = lua_gettop(L());
    // The nested post is heard before this one returns, so "inner:inner" directly follows
    // "once:2". The second post finds just the panel left.
    OrnEventManager::postEvent(500, {Value("a"), Value(1)});
    EXPECT_EQ(run("return seenText()")[0].asString(), "panel:a,1,extra once:2 inner:inner");
    OrnEventManager::postEvent(500, {Value("b")});
    EXPECT_EQ(run("return seenText()")[0].asString(), "panel:b,extra") << "the one-shot listener finished";
    EXPECT_EQ(lua_gettop(L()), top);

    // Each kind of posted value reaches every listener of the walk as itself.
    OrnEventManager::postEvent(
        505, {Value(true), Value(false), Value(2.5), Value(int64_t{7}), Value(int64_t{1} << 60), Value(), Value("s")});
    // The integer 7 arrives as a plain Lua number, but 2^60 lies beyond the range in which a
    // double holds every integer, so it arrives as a userdata that prints its digits. The nil in
    // the middle must not cut the list short.
    const std::string kinds =
        "boolean=true boolean=false number=2.5 number=7 userdata=1152921504606846976 nil=nil string=s";
    // Two listeners are registered for 505, so the same text is expected twice; the first must not
    // use up or change the values of the second.
    EXPECT_EQ(run("return seenText()")[0].asString(), kinds + " " + kinds);
    EXPECT_EQ(lua_gettop(L()), top);

    for (int count : {0, 40, 300, 5000}) {
        OrnEventManager::postEvent(502, Values(static_cast<size_t>(count), Value(1)));
        EXPECT_EQ(run("return counted")[0], Value(count)) << count << " event arguments";
        EXPECT_EQ(lua_gettop(L()), top);
    }
    // Returning no value at all is fine, as the listener of 502 does; an explicit nil counts as a
    // result and is refused because it is not a boolean.
    EXPECT_THROW(OrnEventManager::postEvent(503, {}), std::runtime_error) << "nil is a result, and not a boolean";
    EXPECT_EQ(lua_gettop(L()), top);
    // Unlike an error in a host message, one raised by a listener travels out of postEvent to the
    // code that posted.
    try {
        OrnEventManager::postEvent(504, {});
        ADD_FAILURE() << "no error";
    } catch (const lua::Error& e) {
        EXPECT_NE(e.message().find("listener fault"), std::string::npos);
        EXPECT_NE(e.traceback().find("Main.lua"), std::string::npos) << e.traceback();
    }
    EXPECT_EQ(lua_gettop(L()), top);
    // The listeners are held statically and refer to functions of this test's state, so they are
    // dropped before the next test starts.
    OrnEventManager::clear();
}

// A listener the walk cannot call itself (a host callable, a function of another state, a
// listener subclass) splits the script listeners into runs; every listener still gets the
// posted values whole, and both states' stacks end as they were.
TEST_F(ScriptHostTest, AWalkSplitIntoRunsGivesEveryListenerThePostedValues) {
    writeLoose("Main.lua", R"lua(
        seen = {}
        function join(...)
            local t = {}
            for i = 1, select("#", ...) do t[i] = tostring((select(i, ...))) end
            return table.concat(t, ",")
        end
        function record(tag) return function(...) seen[#seen + 1] = tag .. ":" .. join(...) end end
        function seenText() local t = table.concat(seen, " ") seen = {} return t end
    )lua");
    ASSERT_TRUE(boot());
    // Overriding checkIn makes this a listener that cannot be folded into a run of script calls.
    // It counts and then does the normal work, so the script behind it is still heard.
    struct Counted : OrnEventListener {
        using OrnEventListener::OrnEventListener;
        bool checkIn(OrnCallBatch& batch, std::span<const Value> parms) override {
            ++calls;
            return OrnEventListener::checkIn(batch, parms);
        }
        int calls = 0;
    };
    lua::State other;
    lua::doString(other.get(), "seen = '' function f(a, b, c) seen = seen .. a .. ',' .. b .. ',' .. tostring(c) end");
    // getglobal pushes the function and Ref::pop takes it off again, so the second state's stack
    // is empty from here on, as the check for 0 at the end expects.
    lua_getglobal(other.get(), "f");
    const FunctionPtr otherFunction =
        std::make_shared<OrnFunction>(std::make_shared<const lua::Ref>(lua::Ref::pop(other.get())));
    Values hostSaw;
    // The callable returns an empty list, which does not ask for removal, so it hears the second
    // post too.
    const auto host = std::make_shared<OrnHostCall>([&](const Values& p) {
        hostSaw = p;
        return CallResult(Values{});
    });
    constexpr int32_t kId = 510;
    auto script = [&](const char* tag) {
        return std::make_shared<OrnDelegate>(run(std::string("return record('") + tag + "')"));
    };
    // The order of registration is the point: the host callable, the function of the other state
    // and the counted listener each interrupt the script listeners, giving a, b, c and d in
    // separate stretches that must still be called in sequence.
    OrnEventManager::addListener(kId, "a", script("a"));
    OrnEventManager::addListener(kId, "host", std::make_shared<OrnDelegate>(Values{Value(HostObjectPtr(host))}));
    OrnEventManager::addListener(kId, "b", script("b"));
    OrnEventManager::addListener(kId, "other", std::make_shared<OrnDelegate>(Values{Value(otherFunction)}));
    const auto counted = std::make_shared<Counted>(kId, "counted", script("c"));
    OrnEventManager::addListener(counted);
    OrnEventManager::addListener(kId, "d", script("d"));

    const int top = lua_gettop(L());
    // The second post goes over the same list again, so whatever was kept from the first one must
    // still be usable and nothing may be carried over.
    for (int post = 0; post < 2; ++post) {
        OrnEventManager::postEvent(kId, {Value("s"), Value(2), Value(true)});
        EXPECT_EQ(run("return seenText()")[0].asString(), "a:s,2,true b:s,2,true c:s,2,true d:s,2,true");
        EXPECT_EQ(hostSaw, (Values{Value("s"), Value(2), Value(true)}));
        EXPECT_EQ(lua_gettop(L()), top);
    }
    lua_getglobal(other.get(), "seen");
    // The function appends without a separator, so two posts of "s,2,true" read as
    // "s,2,trues,2,true".
    EXPECT_STREQ(lua_tostring(other.get(), -1), "s,2,trues,2,true");
    lua_pop(other.get(), 1);
    EXPECT_EQ(lua_gettop(other.get()), 0);
    EXPECT_EQ(counted->calls, 2);
    OrnEventManager::clear();
}

// A list's kept calls outlive the state they were made for: once it is closed, a post calls
// nothing of it and touches it no more, and a listener of the host's state still hears it.
TEST_F(ScriptHostTest, APostAfterTheListenersStateClosedCallsNothingOfIt) {
    writeLoose("Main.lua", "heard = 0");
    ASSERT_TRUE(boot());
    // An optional lets the test close this state in the middle, while the function handle and the
    // listener that refer to it live on.
    auto other = std::make_optional<lua::State>();
    lua::doString(other->get(), "heard = 0 function f() heard = heard + 1 end");
    lua_getglobal(other->get(), "f");
    const FunctionPtr otherFunction =
        std::make_shared<OrnFunction>(std::make_shared<const lua::Ref>(lua::Ref::pop(other->get())));
    constexpr int32_t kId = 511;
    OrnEventManager::addListener(kId, "other", std::make_shared<OrnDelegate>(Values{Value(otherFunction)}));
    // This first post reaches the open state, so the list has already called the function once
    // before its state goes away.
    OrnEventManager::postEvent(kId, {});
    lua_getglobal(other->get(), "heard");
    EXPECT_EQ(lua_tointeger(other->get(), -1), 1);
    other.reset();
    OrnEventManager::postEvent(kId, {});
    // The new listener joins the list that still holds the dead one. Each state has its own
    // `heard`; the host's ends at 1 because just the last post came after this line.
    OrnEventManager::addListener(kId, "host",
                                 std::make_shared<OrnDelegate>(run("return function() heard = heard + 1 end")));
    OrnEventManager::postEvent(kId, {});
    EXPECT_EQ(run("return heard")[0].asNumber(), 1);
    OrnEventManager::clear();
}

TEST_F(ScriptHostTest, BootFailsWhenTheMainScriptCannotRun) {
    struct Case {
        const char* name;
        const char* source;  // null: no Main.lua at all
        const char* logged;
    };
    // The four rows fail at different stages: finding the file, compiling it, running its chunk
    // and calling Main. An error in Main fails the boot just like the others.
    const Case cases[] = {
        {"missing", nullptr, "Main.lua not found"},
        {"syntax", "function (", "Main.lua"},
        {"runtime", "local x = nil; x.y = 1", "attempt to index"},
        {"Main raises", "function Main() error('no main today') end", "no main today"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetHost();
        // Removes the Main.lua of the row before, so that each row sees its own script or none.
        fs::remove_all(dataDir / OrnScripts::SCRIPT_DIRNAME);
        if (c.source) writeLoose("Main.lua", c.source);
        log.reset();
        EXPECT_FALSE(boot());
        EXPECT_TRUE(log.contains("脚本初始化失败!!"));
        EXPECT_TRUE(log.contains(c.logged)) << [&] {
            std::string all;
            for (auto& l : log.lines()) all += l.text + "\n";
            return all;
        }();
    }
}

TEST_F(ScriptHostTest, ReleaseSurvivesAStateThatIsAlreadyClosed) {
    writeLoose("Main.lua", R"(
        local m = OrnFramework.OrnModule()
        m:register("late")
        m:attachScript(OrnFramework.OrnTable({ onRemove = function() removed = true end }), false)
    )");
    ASSERT_TRUE(boot());
    // The Lua component hears the quit first and closes the state.
    scripts()->script()->onApplicationQuit();
    // The module's script table now belongs to a state that is gone, and the release below still
    // has to walk that module and empty the pool.
    ASSERT_EQ(L(), nullptr);
    OrnApp::gameRelease();
    EXPECT_TRUE(OrnObject::sObjectPool.empty());
}

// `orn pack-scripts` output boots as the plain tree does, in every form, with nothing telling
// the host which form it is; folder modules load from their init.lua in each.
class PackedBootTest : public HostFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(PackedBootTest, BootsFromPackScriptsOutput) {
    // The source tree lies beside the data folder and not in it, so a packed boot cannot pick up
    // the plain files by accident.
    fs::path source = dataDir.parent_path() / "src";
    // The chain covers a nested module, a data module and a folder module loaded from its
    // init.lua: 40 from game.data.n plus 2 gives the 42 checked in each form.
    writeFile(source / "Main.lua", "local ui = require('game.ui.panel') function Main() answer = ui.answer() end");
    writeFile(
        source / "game/ui/panel.lua",
        "local lib = require('lib') return { answer = function() return lib.add(require('game.data.n'), 2) end }");
    writeFile(source / "game/data/n.lua", "return 40");
    writeFile(source / "lib/init.lua", "return { add = function(a, b) return a + b end }");
    // This form skips the packer: the script folder is pointed straight at the source tree, and
    // the test ends early.
    if (GetParam() == "plain") {
        OrnScripts::plainScriptDir = OrnScripts::findPlainScripts(source.string());
        EXPECT_EQ(fs::path(OrnScripts::plainScriptDir), source.lexically_normal());
        EXPECT_EQ(OrnScripts::findPlainScripts(dataDir.string()), "") << "no Main.lua there";
        ASSERT_TRUE(boot());
        EXPECT_EQ(run("return answer")[0], Value(42));
        return;
    }
    std::vector<std::string> args = {source.string(), dataDir.string()};
    // The empty parameter stands for the packer's default form, which takes no option, so no empty
    // argument is passed on.
    if (!GetParam().empty()) args.push_back(GetParam());
    ASSERT_EQ(app::packScripts(args), 0);
    // One file per form proves that the option took effect: loose keeps the folder tree, separate
    // names a package after the folder game/ui, and the default gives its packages numbers.
    if (GetParam() == "--loose")
        EXPECT_TRUE(fs::exists(dataDir / "Scripts/game/ui/panel.lua"));
    else if (GetParam() == "--separate")
        EXPECT_TRUE(fs::exists(dataDir / "Assets/Scripts/scripts_game_ui.data"));
    else
        EXPECT_TRUE(fs::exists(dataDir / "Assets/Scripts/scripts_2.data"));
    EXPECT_EQ(OrnScripts::findPlainScripts(dataDir.string()), "") << "scrambled scripts are not plain";
    ASSERT_TRUE(boot());
    EXPECT_EQ(run("return answer")[0], Value(42));
}

INSTANTIATE_TEST_SUITE_P(Forms, PackedBootTest, ::testing::Values("plain", "", "--separate", "--loose"),
                         [](const auto& info) {
                             // Test names in GoogleTest must not be empty or contain dashes, so
                             // the empty form gets a name of its own and the options lose their
                             // leading "--".
                             if (info.param.empty()) return std::string("folderTable");
                             return info.param.starts_with("--") ? info.param.substr(2) : info.param;
                         });

TEST_F(HostFixture, PlainScriptsUnderTheScriptFolderRunPlainAndAMissingMainSaysWhereItLooked) {
    writeFile(dataDir / "Scripts/Main.lua", "function Main() answer = 'plain' end");
    // The search gets the data folder but returns its Scripts subfolder, which is where Main.lua
    // lies.
    OrnScripts::plainScriptDir = OrnScripts::findPlainScripts(dataDir.string());
    EXPECT_EQ(fs::path(OrnScripts::plainScriptDir), (dataDir / "Scripts").lexically_normal());
    ASSERT_TRUE(boot());
    EXPECT_EQ(run("return answer")[0], Value("plain"));

    resetHost();
    // The setting is static, so it is emptied here; otherwise the second boot would still look in
    // the folder that is about to be removed.
    OrnScripts::plainScriptDir.clear();
    fs::remove_all(dataDir / "Scripts");
    EXPECT_FALSE(boot());
    // The message must name each place that was tried, in order: two loose paths under the data
    // folder, then the packed asset in the data folder's package or the streaming folder's one.
    const std::string looked = "Main.lua not found; looked in " + (dataDir / "Main.lua").string() + ", " +
                               (dataDir / "Scripts/Main.lua").string() + ", the asset scripts_Main.lua.bytes of " +
                               (dataDir / "Assets/Scripts/scripts.data").string() + " or " +
                               (streamingDir / "Assets/Scripts/scripts.data").string();
    EXPECT_TRUE(log.contains(looked)) << looked;
}

// Four separate reasons for a refusal: no arguments, a source folder that does not exist, two
// forms asked for at once, and a source without a single script.
TEST_F(HostFixture, PackScriptsRefusesBadArguments) {
    EXPECT_NE(app::packScripts({}), 0);
    EXPECT_NE(app::packScripts({(dataDir / "absent").string(), dataDir.string()}), 0);
    EXPECT_NE(app::packScripts({dataDir.string(), dataDir.string(), "--loose", "--separate"}), 0);
    EXPECT_NE(app::packScripts({dataDir.string(), dataDir.string()}), 0) << "no scripts at all";
}

}  // namespace
}  // namespace orn::test
