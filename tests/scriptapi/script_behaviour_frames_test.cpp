// Invokes, routines and messages of script-table behaviours across frames of a booted host.

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/scene/send_message.h"
#include "host_fixture.h"
#include "scriptapi/core.h"

namespace orn::test {
namespace {

// The frame counts expected below all rest on this step: half a second is 15 frames.
constexpr float kFrame = 1.0f / 30;

// taken() empties the list it returns, so each call reports only what was noted since the last
// one. The methods table is also the object's own table, which is why a method can read self.name.
// scripted() answers an id because the calls under S take one as their first argument.
const char* const kHelpers = R"lua(
U, F, S = LuaUtils, OrnFramework, LuaUtils.ScriptBehaviourEx
seen = {}
function note(s) seen[#seen + 1] = s end
function taken() local text = table.concat(seen, " "); seen = {}; return text end
-- A scene object with a behaviour over `methods`; answers the behaviour's id.
function scripted(name, methods)
    methods.name = name
    local b = F.OrnBehaviour.link(Engine.SceneObject.New(name), F.OrnTable(methods), false)
    return U.Core.AddObject(b)
end
function Main() end
)lua";

class ScriptBehaviourFrames : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeLoose("Main.lua", kHelpers);
        ASSERT_TRUE(boot());
    }
    std::string taken() { return run("return taken()")[0].asString(); }
    // What each of `count` frames noted, one entry per frame.
    std::vector<std::string> perFrame(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            // The notes are collected after each single frame, so entry 0 belongs to frame 1.
            // Notes made before the call would be counted in the first frame, so tests empty the
            // list beforehand.
            frames(1, kFrame);
            out.push_back(taken());
        }
        return out;
    }
    // The 1-based frames that noted anything.
    static std::vector<int> busyFrames(const std::vector<std::string>& frames) {
        std::vector<int> busy;
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (!frames[i].empty()) busy.push_back(static_cast<int>(i + 1));
        return busy;
    }
};

TEST_F(ScriptBehaviourFrames, InvokeCallsTheTableMethodWhenEngineTimeHasPassed) {
    run(R"lua(
        local m = {}
        function m:onTick() note(self.name .. ":tick") end
        b = scripted("timer", m)
        S.Invoke(b, "onTick", 0.5)
    )lua");
    auto frames = perFrame(20);
    // 0.5 s at 30 frames a second falls due on frame 15, which is entry 14 of the list.
    EXPECT_EQ(busyFrames(frames), std::vector<int>{15});
    EXPECT_EQ(frames[14], "timer:tick") << "the method runs with its table as self";
    // A single Invoke is spent once it has fired.
    EXPECT_FALSE(run("return S.IsInvoking(b)")[0].asBool());
}

TEST_F(ScriptBehaviourFrames, InvokeRepeatingCallsEachRateUntilCancelled) {
    run(R"lua(
        local m = {}
        function m:beat() note("beat") end
        b = scripted("heart", m)
        S.InvokeRepeating(b, "beat", 0.1, 0.25)
    )lua");
    // Calls fall due at 0.1, 0.35, 0.6 and 0.85 s, that is at frames 3, 10.5, 18 and 25.5, and run
    // on the first frame that reaches them. Each due time counts from the last due time, not from
    // the frame that ran it; otherwise the third call would slip to frame 19.
    EXPECT_EQ(busyFrames(perFrame(30)), (std::vector<int>{3, 11, 18, 26}));
    run("S.CancelInvoke(b, 'beat')");
    // The next beat would have come at 1.1 s, on frame 33, well within these ten frames.
    EXPECT_TRUE(busyFrames(perFrame(10)).empty());
}

TEST_F(ScriptBehaviourFrames, ARoutineByNameResumesOnceAFrameAndWaitsTheSecondsItYields) {
    run(R"lua(
        local m = {}
        function m:walk(steps)
            note("start " .. tostring(steps))
            coroutine.yield()
            note("second")
            coroutine.yield(0.5)
            note("after half a second")
            coroutine.yield("anything else")
            note("done")
        end
        b = scripted("walker", m)
        handle = S.StartRoutine(b, "walk", 3)
    )lua");
    EXPECT_EQ(taken(), "start 3") << "the first step runs inside StartRoutine";
    auto frames = perFrame(20);
    // The bare yield resumes on frame 1. Yielding 0.5 then waits 15 frames, up to frame 16, and
    // yielding a string waits just one more frame.
    EXPECT_EQ(busyFrames(frames), (std::vector<int>{1, 16, 17}));
    EXPECT_EQ(frames[0], "second");
    EXPECT_EQ(frames[15], "after half a second");
    EXPECT_EQ(frames[16], "done");
}

TEST_F(ScriptBehaviourFrames, RoutinesStopByHandleNameOrEnumeratorAndWhenDisabled) {
    struct Case {
        const char* name;
        const char* start;  // sets `r` to what the stop needs
        const char* stop;
    };
    // Each case starts the same endless loop, so silence afterwards can only come from the stop. A
    // routine can be named by its handle, its method name, or the very coroutine or function it
    // was started with.
    for (const Case& c : {
             Case{"by handle", "r = S.StartRoutine(b, 'loop')", "S.StopRoutine(b, r)"},
             Case{"by name", "S.StartRoutine(b, 'loop')", "S.StopRoutine(b, 'loop')"},
             Case{"by coroutine", "r = coroutine.create(function() m.loop(m) end) S.StartRoutine(b, r)",
                  "S.StopRoutine(b, r)"},
             Case{"by function", "r = function() m:loop() end S.StartRoutine(b, r)", "S.StopRoutine(b, r)"},
             Case{"all", "S.StartRoutine(b, 'loop')", "S.StopAllRoutines(b)"},
             Case{"disabled", "S.StartRoutine(b, 'loop')", "U.BehaviourEx.set_enabled(b, false)"},
         }) {
        SCOPED_TRACE(c.name);
        // m and b are globals because each run() is a chunk of its own, and the start and stop
        // texts must still see them.
        run("m = {} function m:loop() while true do note('step') coroutine.yield() end end b = scripted('loops', m)");
        run(c.start);
        // The first step already ran inside StartRoutine and has to be taken out before the frames
        // are counted.
        EXPECT_EQ(taken(), "step");
        EXPECT_EQ(perFrame(2), (std::vector<std::string>{"step", "step"}));
        run(c.stop);
        EXPECT_EQ(perFrame(2), (std::vector<std::string>{"", ""}));
        // Retires this case's object and clears r, so the next case starts without leftovers.
        run("U.SceneObjectEx.SetActive(U.ComponentEx.get_sceneObject(b), false) r = nil");
    }
}

TEST_F(ScriptBehaviourFrames, ARoutineThatFailsIsLoggedWithItsTracebackAndEnds) {
    run(R"lua(
        local m = {}
        function m:fragile() coroutine.yield() error("routine fault") end
        b = scripted("fragile", m)
        S.StartRoutine(b, "fragile")
    )lua");
    // The fault comes on the first frame, after the yield; the other two would show it again if
    // the routine were still resumed.
    perFrame(3);
    EXPECT_TRUE(log.contains("routine fault"));
    EXPECT_TRUE(log.contains("fragile")) << "the traceback names the method";
    EXPECT_EQ(log.count("routine fault"), 1u) << "the routine ended at its error";
}

// Takes messages addressed to its scene object as text.
class TextReceiver : public engine::Component, public engine::MessageReceiver {
public:
    bool receiveMessage(std::string_view method, const std::string& text) override {
        // Joins method and text, so one comparison checks both, along with the order of arrival.
        received.push_back(std::string(method) + ":" + text);
        return true;
    }
    std::vector<std::string> received;
};

TEST_F(ScriptBehaviourFrames, MessagesFromScriptsReachReceiversAndPrintGoesToTheHostLog) {
    auto receiver = engine::SceneObject::create("listener")->addComponent<TextReceiver>();
    // SendMessage takes the id of the scene object, not of the component, so that is what gets
    // registered.
    const int32_t id = scriptapi::Core::AddObject(receiver->sceneObjectPtr());
    run("U.SceneObjectEx.SendMessage(" + std::to_string(id) + ", 'onText', 'hello')");
    // Sent without an argument, the message arrives with empty text, hence "onNothing:" below.
    run("U.SceneObjectEx.SendMessage(" + std::to_string(id) + ", 'onNothing')");
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"onText:hello", "onNothing:"}));
    const std::string number = "U.SceneObjectEx.SendMessage(" + std::to_string(id) + ", 'onText', 5)";
    // The number is not turned into text: the call raises an error in the script, and run() passes
    // it on as an exception.
    EXPECT_THROW(run(number), std::exception) << "a receiver takes text only";

    // nil and true are printed as "Null" and "True", not in Lua's own spelling.
    run("S.print(0, 'printed line') S.print(0, nil) S.print(0, true)");
    EXPECT_TRUE(log.contains("printed line"));
    EXPECT_TRUE(log.contains("Null"));
    EXPECT_TRUE(log.contains("True"));
}

}  // namespace
}  // namespace orn::test
