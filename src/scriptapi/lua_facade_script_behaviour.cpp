// Lua glue: the facade of scripted behaviours (ScriptBehaviourEx) and the message options.

#include <memory>
#include <string>

#include "core/log.h"
#include "core/value_argument.h"
#include "engine/scene/routine_handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/script_behaviour.h"
#include "lua/object.h"
#include "script/coroutine_routine.h"
#include "script/value_stack.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_scriptapi.h"
#include "scriptapi/message_forms.h"

namespace orn::scriptapi {

// What StartRoutine and StopRoutine take as an enumerator: a Lua coroutine, a Lua function
// (run as a new coroutine) or a host object that is an engine::RoutineSource.
struct RoutineEnumerator {
    // StartRoutine passes this pointer on, and StopRoutine dereferences it without a test. That is
    // why the conversion below raises a type error for an object that yields no source, rather
    // than returning an empty one.
    std::shared_ptr<engine::RoutineSource> source;
};

}  // namespace orn::scriptapi

namespace orn::lua {
// Lets facade methods take a RoutineEnumerator like any other parameter: check converts the Lua
// value, is only tests it, and name supplies the wording of the type error. check and is apply the
// same two conditions and must be changed together, or a value that is accepts would fail in
// check.
template <>
struct Stack<scriptapi::RoutineEnumerator> {
    static scriptapi::RoutineEnumerator check(lua_State* L, int idx) {
        // Coroutines and functions are settled first, so only a value that isRoutine rejects is
        // tried as a host object.
        if (LuaCoroutineRoutine::isRoutine(L, idx)) return {LuaCoroutineRoutine::at(L, idx)};
        // valueAt is asked only for userdata. A string, number, table or nil leaves source null
        // and so ends in the type error, as does a host object of another class.
        auto source = lua_isuserdata(L, idx) ? valueAt(L, idx).objectAs<engine::RoutineSource>() : nullptr;
        if (!source) throwTypeError(L, idx, name());
        return {std::move(source)};
    }
    // Gives a yes or no without raising an error. The pointer from objectAs serves only as a truth
    // value and is dropped.
    static bool is(lua_State* L, int idx) {
        return LuaCoroutineRoutine::isRoutine(L, idx) ||
               (lua_isuserdata(L, idx) && valueAt(L, idx).objectAs<engine::RoutineSource>());
    }
    static std::string name() { return "routine (coroutine, function or enumerator)"; }
};
}  // namespace orn::lua

namespace orn::scriptapi::glue {

namespace {

using engine::ScriptBehaviour;
using HandlePtr = std::shared_ptr<engine::RoutineHandle>;

// The text the engine's print writes for a value.
std::string printed(const Value& value) {
    // Nil and booleans get fixed words and must be caught before toString: nil prints as "Null"
    // and false as "False". Any other value is printed as its toString gives it.
    if (value.isNil()) return "Null";
    if (value.isBool()) return value.asBool() ? "True" : "False";
    return value.toString();
}

}  // namespace

// Routines can be started by method name, by name with one value, or from an enumerator, and
// stopped by name, handle or enumerator, or all at once. Many entries are lambdas because the
// engine function has several overloads, among which a bare member pointer would be ambiguous. For
// the same reason, stopping by name builds a string_view explicitly.
void registerScriptBehaviourFacade(lua_State* L) {
    registerMessageOptions(L);
    FacadeBuilder<ScriptBehaviour>(L, "ScriptBehaviourEx", "BehaviourEx")
        .constructor({}, [] { return engine::SceneObject::create("ScriptBehaviour")->addComponent<ScriptBehaviour>(); })
        .property("useGUILayout", &ScriptBehaviour::useGUILayout, &ScriptBehaviour::setUseGUILayout)
        .staticMethod("print", {"message"}, [](const Value& message) { OrnLog::Log(printed(message)); })
        .method("IsInvoking", [](const ScriptBehaviour& b) { return b.isInvoking(); })
        .method("IsInvoking", {"methodName"},
                [](const ScriptBehaviour& b, const std::string& method) { return b.isInvoking(method); })
        .method("CancelInvoke", [](ScriptBehaviour& b) { b.cancelInvoke(); })
        .method("CancelInvoke", {"methodName"},
                [](ScriptBehaviour& b, const std::string& method) { b.cancelInvoke(method); })
        .method("Invoke", {"methodName", "time"}, &ScriptBehaviour::invoke)
        .method("InvokeRepeating", {"methodName", "time", "repeatRate"}, &ScriptBehaviour::invokeRepeating)
        .method("StartRoutine", {"methodName"},
                [](ScriptBehaviour& b, const std::string& method) { return b.startRoutine(method); })
        .method("StartRoutine", {"methodName", "value"},
                [](ScriptBehaviour& b, const std::string& method, const Value& value) {
                    // startRoutine takes its argument as a shared object, so the script's value is
                    // wrapped in a ValueArgument. The form without a value passes no argument at
                    // all.
                    return b.startRoutine(method, std::make_shared<ValueArgument>(value));
                })
        .method("StartRoutine", {"routine"},
                [](ScriptBehaviour& b, const RoutineEnumerator& routine) { return b.startRoutine(routine.source); })
        .method("StopRoutine", {"methodName"},
                [](ScriptBehaviour& b, const std::string& method) { b.stopRoutine(std::string_view(method)); })
        .method("StopRoutine", {"handle"},
                [](ScriptBehaviour& b, const HandlePtr& handle) {
                    // A null handle is ignored, so stopping with one does nothing. The enumerator
                    // form below needs no such test, as it relies on the conversion of its
                    // argument.
                    if (handle) b.stopRoutine(*handle);
                })
        .method("StopRoutine", {"routine"},
                [](ScriptBehaviour& b, const RoutineEnumerator& routine) { b.stopRoutine(*routine.source); })
        .method("StopAllRoutines", [](ScriptBehaviour& b) { b.stopAllRoutines(); });
}

}  // namespace orn::scriptapi::glue
