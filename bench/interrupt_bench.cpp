// What making a state interruptible for the watchdog costs a script: the same Lua loops (a
// numeric loop the JIT compiles, one with table writes and calls) timed in a plain state
// (BM_Plain*, the baseline) and in one with lua::enableInterrupts (BM_Interruptible*), in the
// same run; a third loop makes and calls small objects. Read the ratio: on LuaJIT the VM's sampler adds a check per
// line to compiled code and a sample every 20 ms of processor time; on PUC Lua a count hook runs every 1000
// instructions.

#include <benchmark/benchmark.h>

#include "lua/call.h"
#include "lua/interrupt.h"
#include "lua/state.h"

namespace {

const char* const kLoops = R"(
function numeric(n)
    local s = 0
    for i = 1, n do
        s = s + i % 7
    end
    return s
end
local function step(x) return x + 1 end
local slots = {}
function tables(n)
    for i = 1, n do
        slots[i % 64] = step(i)
    end
    return slots[1]
end
local Vec = {}
Vec.__index = Vec
local function vec(x, y) return setmetatable({ x = x, y = y }, Vec) end
function Vec:add(o) return vec(self.x + o.x, self.y + o.y) end
function objects(n)
    local p, d = vec(0, 0), vec(1, 2)
    for i = 1, n do
        p = p:add(d)
        if p.x > 1e9 then p = vec(0, 0) end
    end
    return p.x
end)";

void runLoop(benchmark::State& bench, const char* function, bool interruptible) {
    orn::lua::State state;
    lua_State* L = state.get();
    if (interruptible) orn::lua::enableInterrupts(L);
    orn::lua::doString(L, kLoops);
    const int n = 100000;
    for (auto _ : bench) {
        lua_getglobal(L, function);
        lua_pushinteger(L, n);
        orn::lua::pcall(L, 1, 1);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    bench.SetItemsProcessed(bench.iterations() * n);
}

void BM_PlainNumericLoop(benchmark::State& s) { runLoop(s, "numeric", false); }
void BM_InterruptibleNumericLoop(benchmark::State& s) { runLoop(s, "numeric", true); }
void BM_PlainTableLoop(benchmark::State& s) { runLoop(s, "tables", false); }
void BM_InterruptibleTableLoop(benchmark::State& s) { runLoop(s, "tables", true); }
void BM_PlainObjectLoop(benchmark::State& s) { runLoop(s, "objects", false); }
void BM_InterruptibleObjectLoop(benchmark::State& s) { runLoop(s, "objects", true); }

BENCHMARK(BM_PlainNumericLoop);
BENCHMARK(BM_InterruptibleNumericLoop);
BENCHMARK(BM_PlainTableLoop);
BENCHMARK(BM_InterruptibleTableLoop);
BENCHMARK(BM_PlainObjectLoop);
BENCHMARK(BM_InterruptibleObjectLoop);

}  // namespace

BENCHMARK_MAIN();
