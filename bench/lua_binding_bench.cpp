// Lua-to-host call cost through the binding layer beside the same call to a hand-written
// lua_CFunction in the same state. Read the per_call column: the binding should stay within
// 1.5x of raw.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "lua/call.h"
#include "lua/class_builder.h"
#include "lua/state.h"
#include "lua/static_class_builder.h"

namespace {

using namespace orn::lua;

constexpr int kCallsPerLoop = 10000;

struct Counter {
    int total = 0;
    int add(int amount) { return total += amount; }
};

int addOne(int value) { return value + 1; }

int rawAddOne(lua_State* L) {
    lua_pushinteger(L, luaL_checkinteger(L, 1) + 1);
    return 1;
}

const char kRawCounter[] = "RawCounter";

int rawCounterAdd(lua_State* L) {
    auto* counter = *static_cast<Counter**>(luaL_checkudata(L, 1, kRawCounter));
    lua_pushinteger(L, counter->add(static_cast<int>(luaL_checkinteger(L, 2))));
    return 1;
}

// Bench.addOne / bound:add through the layer (Bench.fixedAddOne with the callee fixed at compile time); Bench.rawAddOne
// / raw:add hand-written.
void registerBoth(lua_State* L, const std::shared_ptr<Counter>& bound, Counter* raw) {
    StaticClassBuilder(L, "", "Bench").staticMethod("addOne", &addOne).staticMethod<&addOne>("fixedAddOne");
    lua_getglobal(L, "Bench");
    lua_pushcfunction(L, rawAddOne);
    lua_setfield(L, -2, "rawAddOne");
    lua_pop(L, 1);

    ClassBuilder<Counter>(L, "", "Counter").method("add", &Counter::add);
    Stack<std::shared_ptr<Counter>>::push(L, bound);
    lua_setglobal(L, "bound");

    *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = raw;
    luaL_newmetatable(L, kRawCounter);
    lua_newtable(L);
    lua_pushcfunction(L, rawCounterAdd);
    lua_setfield(L, -2, "add");
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "raw");
}

// Runs `call` kCallsPerLoop times from one Lua loop per benchmark iteration.
void callLoop(benchmark::State& bench, const char* call) {
    State state;
    lua_State* L = state.get();
    auto bound = std::make_shared<Counter>();
    Counter raw;
    registerBoth(L, bound, &raw);
    loadBuffer(L,
               std::string("local Bench, bound, raw = Bench, bound, raw\n"
                           "return function(n) local x = 0 for i = 1, n do x = ") +
                   call + " end return x end",
               "=bench");
    pcall(L, 0, 1);
    for (auto _ : bench) {
        lua_pushvalue(L, -1);
        lua_pushinteger(L, kCallsPerLoop);
        pcall(L, 1, 1);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    bench.counters["per_call"] = benchmark::Counter(static_cast<double>(bench.iterations()) * kCallsPerLoop,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(callLoop, static_function_binding, "Bench.addOne(i)");
BENCHMARK_CAPTURE(callLoop, static_function_fixed_binding, "Bench.fixedAddOne(i)");
BENCHMARK_CAPTURE(callLoop, static_function_raw, "Bench.rawAddOne(i)");
BENCHMARK_CAPTURE(callLoop, method_binding, "bound:add(1)");
BENCHMARK_CAPTURE(callLoop, method_raw, "raw:add(1)");

}  // namespace

BENCHMARK_MAIN();
