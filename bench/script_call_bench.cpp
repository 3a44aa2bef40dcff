// A script method called through a module's cached function handle, beside a raw
// lua_pcall of the same Lua function in the same state. Read the ratio of the two.

#include <benchmark/benchmark.h>

#include "app/lua_host.h"
#include "core/config.h"
#include "core/module.h"
#include "lua/call.h"
#include "lua/state.h"
#include "script/table.h"

namespace {

const char* const kScript = "game = { hits = 0 } function game:onHit(n) self.hits = self.hits + n return self.hits end";

struct Fixture {
    orn::lua::State state;
    std::shared_ptr<orn::OrnTable> table;
    Fixture() {
        orn::OrnConfig::isDebug = false;
        orn::app::bindHostClasses(state.get());
        orn::lua::doString(state.get(), kScript);
        lua_getglobal(state.get(), "game");
        table = std::make_shared<orn::OrnTable>(std::make_shared<const orn::lua::Ref>(orn::lua::Ref::pop(state.get())));
    }
};

void BM_ModuleCachedMethodCall(benchmark::State& st) {
    Fixture f;
    auto module = std::make_shared<orn::OrnModule>();
    module->register_("bench");
    module->attachScript(f.table, false);
    auto method = module->getFunction("onHit");  // looked up once, as modules keep it
    const orn::Values args{module->getData(), orn::Value(1)};
    for (auto _ : st) benchmark::DoNotOptimize(module->callMethod(method, args));
    module->unregister();
}
BENCHMARK(BM_ModuleCachedMethodCall);

void BM_RawLuaPcall(benchmark::State& st) {
    Fixture f;
    lua_State* L = f.state.get();
    lua_getglobal(L, "game");
    lua_getfield(L, -1, "onHit");
    const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
    const int self = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : st) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
        lua_rawgeti(L, LUA_REGISTRYINDEX, self);
        lua_pushnumber(L, 1);
        if (lua_pcall(L, 2, 1, 0) != 0) st.SkipWithError("pcall failed");
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, fn);
    luaL_unref(L, LUA_REGISTRYINDEX, self);
}
BENCHMARK(BM_RawLuaPcall);

}  // namespace

BENCHMARK_MAIN();
