// A facade setter by id (TransformEx.set_localPosition_Ex) beside a hand-written lua_CFunction
// that sets the same transform's local position directly, in the same state. Read the per_call
// column: the facade should stay within 2x of raw. A member found through the base facades
// (ObjectEx's GetInstanceID, two levels up) beside one of TransformEx's own (childCount) shows
// what the look-up through the base tables costs.

#include <string>

#include <benchmark/benchmark.h>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "lua/call.h"
#include "lua/state.h"
#include "scriptapi/core.h"
#include "scriptapi/lua_scriptapi.h"

namespace {

using namespace orn;

constexpr int kCallsPerLoop = 10000;

// raw(x, y, z): the transform is upvalue 1.
int rawSetLocalPosition(lua_State* L) {
    auto* t = static_cast<engine::Transform*>(lua_touserdata(L, lua_upvalueindex(1)));
    t->setLocalPosition(glm::vec3(luaL_checknumber(L, 1), luaL_checknumber(L, 2), luaL_checknumber(L, 3)));
    return 0;
}

void setterLoop(benchmark::State& bench, const char* call) {
    lua::State state;
    lua_State* L = state.get();
    scriptapi::glue::registerObjectFacades(L);
    scriptapi::glue::registerTransformFacade(L);
    auto object = engine::SceneObject::create("bench");
    lua_pushinteger(L, scriptapi::Core::AddObject(object->transformPtr()));
    lua_setglobal(L, "id");
    lua_pushlightuserdata(L, &object->transform());
    lua_pushcclosure(L, rawSetLocalPosition, 1);
    lua_setglobal(L, "raw");
    lua::loadBuffer(L,
                    std::string("local T, id, raw = LuaUtils.TransformEx, id, raw\n"
                                "return function(n) for i = 1, n do ") +
                        call + " end end",
                    "=bench");
    lua::pcall(L, 0, 1);
    for (auto _ : bench) {
        lua_pushvalue(L, -1);
        lua_pushinteger(L, kCallsPerLoop);
        lua::pcall(L, 1, 0);
    }
    benchmark::DoNotOptimize(object->transform().localPosition());
    bench.counters["per_call"] = benchmark::Counter(static_cast<double>(bench.iterations()) * kCallsPerLoop,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(setterLoop, facade_set_localPosition_Ex, "T.set_localPosition_Ex(id, i, 2, 3)");
BENCHMARK_CAPTURE(setterLoop, raw_set_localPosition, "raw(i, 2, 3)");
BENCHMARK_CAPTURE(setterLoop, facade_own_get_childCount, "T.get_childCount(id)");
BENCHMARK_CAPTURE(setterLoop, facade_inherited_GetInstanceID, "T.GetInstanceID(id)");

}  // namespace

BENCHMARK_MAIN();
