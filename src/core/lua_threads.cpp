// Lua glue of the worker-thread module and its jobs; no logic here.

#include "core/lua_core.h"
#include "core/thread.h"
#include "lua/class_builder.h"
#include "script/script_modules.h"
#include "script/value_stack.h"

namespace orn::core_glue {

namespace {
using WorkPtr = std::shared_ptr<OrnThreadFunction>;
using DonePtr = std::shared_ptr<OrnThreadDoneFunction>;
}  // namespace

// Binds the parts of a job and the module that starts it: the work, the completion callback, the
// data joining both, and the thread object. doneDelegate is reduced to a bool, so a script can
// learn whether one is set but cannot fetch it.
void registerThreads(lua_State* L) {
    // Work must be host code: whatever a script passes builds a job that does nothing.
    lua::ClassBuilder<OrnThreadFunction>(L, kFrameworkModule, "OrnThreadFunction")
        .base<HostObject>()
        .factory([](const ScriptArgs&) { return std::make_shared<OrnThreadFunction>(); })
        .method("call", &OrnThreadFunction::call)
        .property("doneDelegate", [](const OrnThreadFunction& f) { return static_cast<bool>(f.doneDelegate); });

    // This is the half a script can supply: its function is passed to the factory and stays
    // accessible as doneFunction.
    lua::ClassBuilder<OrnThreadDoneFunction>(L, kFrameworkModule, "OrnThreadDoneFunction")
        .base<HostObject>()
        .factory([](const FunctionPtr& done) { return std::make_shared<OrnThreadDoneFunction>(done); })
        .method("call", &OrnThreadDoneFunction::call)
        .field("doneFunction", &OrnThreadDoneFunction::doneFunction);

    // isDone, isFailed and process are read with load(), as atomics that several threads may
    // touch. Scripts can write isDone and process, while isFailed is read-only. The constructor
    // takes the parameter list as a plain Values, not as an optional one like the start functions
    // below.
    lua::ClassBuilder<OrnThreadData>(L, kFrameworkModule, "OrnThreadData")
        .base<HostObject>()
        .constructor<WorkPtr, DonePtr, Values>()
        .method("start", &OrnThreadData::start)
        .method("quit", &OrnThreadData::quit)
        .method("cancel", &OrnThreadData::cancel)
        .method("isCancelled", &OrnThreadData::isCancelled)
        .property(
            "isDone", [](const OrnThreadData& d) { return d.isDone.load(); },
            [](OrnThreadData& d, bool v) { d.isDone = v; })
        .property("isFailed", [](const OrnThreadData& d) { return d.isFailed.load(); })
        .property(
            "process", [](const OrnThreadData& d) { return d.process.load(); },
            [](OrnThreadData& d, float v) { d.process = v; })
        .property("thread", &OrnThreadData::thread)
        .field("doneFunction", &OrnThreadData::doneFunction)
        .field("callFunction", &OrnThreadData::callFunction)
        .property("paramsData", &OrnThreadData::paramsData, &OrnThreadData::setParamsData);

    // mThreads returns a copy, since the lambda's deduced return type drops any reference;
    // changing the result does not alter the thread list.
    lua::ClassBuilder<OrnThread>(L, kFrameworkModule, "OrnThread")
        .base<OrnObject>()
        .staticMethod("sStartThread",
                      [](const WorkPtr& call, const DonePtr& done, const std::optional<Values>& p) {
                          // An omitted parameter list becomes an empty one, so starting with
                          // (call, done) equals (call, done, {}).
                          return OrnThread::sStartThread(call, done, p.value_or(Values{}));
                      })
        .method("startThread",
                [](OrnThread& t, const WorkPtr& call, const DonePtr& done, const std::optional<Values>& p) {
                    return t.startThread(call, done, p.value_or(Values{}));
                })
        .property("mThreads", [](const OrnThread& t) { return t.threads(); });
}

}  // namespace orn::core_glue
