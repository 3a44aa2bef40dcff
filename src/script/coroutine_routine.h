#pragma once
// A Lua coroutine stepped as an engine routine: each step resumes it once. A yield of a
// number n waits n seconds of engine time (scaled) before the next resume; any other yield
// waits one frame. The routine ends when the coroutine returns; an error ends it too and
// reaches the engine as lua::Error with the coroutine's traceback.

#include <memory>

#include "core/value.h"
#include "engine/scene/routine_source.h"
#include "lua/ref.h"

namespace orn {

class LuaCoroutineRoutine final : public engine::RoutineSource {
public:
    // Over the coroutine at idx, or a new coroutine of the function at idx (that function
    // is then its identity, so stopping by it stops every routine made from it).
    static std::shared_ptr<LuaCoroutineRoutine> at(lua_State* L, int idx);
    // A new coroutine of `function`, given `args` at its first resume.
    static std::shared_ptr<LuaCoroutineRoutine> of(const lua::Ref& function, const Values& args);
    // Whether the value at idx is something at() takes.
    static bool isRoutine(lua_State* L, int idx);

    bool moveNext() override;
    const void* identity() const override { return mIdentity; }

private:
    LuaCoroutineRoutine(lua::Ref thread, const void* identity, int pendingArgs)
        : mThread(std::move(thread)), mIdentity(identity), mPendingArgs(pendingArgs) {}
    // Pushes a new coroutine of the function at idx onto L.
    static lua_State* newCoroutine(lua_State* L, int idx);
    [[noreturn]] void fail(lua_State* L, lua_State* co);

    lua::Ref mThread;
    const void* mIdentity;
    int mPendingArgs;  // waiting on the coroutine's stack for its first resume
    double mResumeAt = 0;
};

}  // namespace orn
