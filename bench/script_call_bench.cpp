// Host-to-script call cost beside a raw lua_pcall of the same Lua function in the same state.
// Each path is timed as the benchmark writes it (arguments made once) and as a call site
// writes it (arguments and the table's data made per call). Read each figure against
// BM_RawLuaPcall: the typed call should stay within 1.2x of raw. Calls that keep the script's
// traceback read against BM_RawLuaPcallWithHandler, the core's two forms among them: a bound
// method read for one result (BM_BoundMethodAsCallSite) and a table slot's method call with
// no result, as behaviours and modules make it (BM_ScriptTableSlotInvoke); both should stay
// within 1.2x of it. An event dispatch to N script listeners reads against
// BM_RawLuaPcallListeners (per_listener), aiming at 1.3x for 10 and 100 listeners;
// BM_RawLuaPcallListenersReadingResults is the part of that gap that lies in LuaJIT (handler
// and results wanted: the same traces run, but longer), the rest is the post's own work; at
// one listener that is mostly the post's fixed cost (its lists, the batch and the handler). Pin it to one core and read the
// medians of interleaved repetitions: LuaJIT's traces make single runs of these loops swing
// by up to 2x.

#include <benchmark/benchmark.h>

#include "app/lua_host.h"
#include "core/config.h"
#include "core/event_manager.h"
#include "core/module.h"
#include "core/script_table_slot.h"
#include "lua/bound_call.h"
#include "lua/call.h"
#include "lua/state.h"
#include "script/function.h"
#include "script/table.h"
#include "script/value_stack.h"

namespace {

const char* const kScript = "game = { hits = 0 } function game:onHit(n) self.hits = self.hits + n return self.hits end";

struct Fixture {
    orn::lua::State state;
    std::shared_ptr<orn::OrnTable> table;
    std::shared_ptr<orn::OrnModule> module = std::make_shared<orn::OrnModule>();
    Fixture() {
        orn::OrnConfig::isDebug = false;
        orn::app::bindHostClasses(state.get());
        orn::lua::doString(state.get(), kScript);
        lua_getglobal(state.get(), "game");
        table = std::make_shared<orn::OrnTable>(std::make_shared<const orn::lua::Ref>(orn::lua::Ref::pop(state.get())));
        module->register_("bench");
        module->attachScript(table, false);
    }
    ~Fixture() { module->unregister(); }
    orn::lua::Ref ref(const char* code) {
        orn::lua::doString(state.get(), std::string("return ") + code, "=bench", 1);
        return orn::lua::Ref::pop(state.get());
    }
};

void BM_RawLuaPcall(benchmark::State& st) {
    Fixture f;
    lua_State* L = f.state.get();
    const orn::lua::Ref onHit = f.ref("game.onHit"), game = f.ref("game");
    const int fn = onHit.registryIndex(), self = game.registryIndex();
    for (auto _ : st) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
        lua_rawgeti(L, LUA_REGISTRYINDEX, self);
        lua_pushnumber(L, 1);
        if (lua_pcall(L, 2, 1, 0) != 0) st.SkipWithError("pcall failed");
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
}
BENCHMARK(BM_RawLuaPcall);

// The floor for any call that keeps the script's traceback: raw, with the traceback handler.
void BM_RawLuaPcallWithHandler(benchmark::State& st) {
    Fixture f;
    lua_State* L = f.state.get();
    const orn::lua::Ref onHit = f.ref("game.onHit"), game = f.ref("game");
    const int handler = orn::lua::errorHandlerIndex(L);
    for (auto _ : st) {
        const int top = lua_gettop(L);
        lua_checkstack(L, 8);
        lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
        lua_rawgeti(L, LUA_REGISTRYINDEX, onHit.registryIndex());
        lua_rawgeti(L, LUA_REGISTRYINDEX, game.registryIndex());
        lua_pushnumber(L, 1);
        if (lua_pcall(L, 2, 1, top + 1) != 0) st.SkipWithError("pcall failed");
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_settop(L, top);
    }
}
BENCHMARK(BM_RawLuaPcallWithHandler);

// The generic path: a module's cached function handle with a Values argument list.
void BM_ModuleCachedMethodCall(benchmark::State& st) {
    Fixture f;
    auto method = f.module->getFunction("onHit");  // looked up once, as modules keep it
    const orn::Values args{f.module->getData(), orn::Value(1)};
    for (auto _ : st) benchmark::DoNotOptimize(f.module->callMethod(method, args));
}
BENCHMARK(BM_ModuleCachedMethodCall);

void BM_ModuleCachedMethodCallAsCallSite(benchmark::State& st) {
    Fixture f;
    auto method = f.module->getFunction("onHit");
    for (auto _ : st) benchmark::DoNotOptimize(f.module->callMethod(method, {f.module->getData(), orn::Value(1)}));
}
BENCHMARK(BM_ModuleCachedMethodCallAsCallSite);

// The typed call with the table bound: game:onHit(1) read back as an int.
void BM_BoundCall(benchmark::State& st) {
    Fixture f;
    const orn::lua::BoundCall onHit(f.ref("game.onHit"), f.ref("game"));
    for (auto _ : st) benchmark::DoNotOptimize(onHit.call<int>(1));
}
BENCHMARK(BM_BoundCall);

// The typed call as a call site writes it: the table's data fetched and passed per call.
void BM_BoundCallAsCallSite(benchmark::State& st) {
    Fixture f;
    const orn::lua::BoundCall onHit(f.ref("game.onHit"));
    for (auto _ : st) benchmark::DoNotOptimize(onHit.call<int>(f.table->getData(), 1));
}
BENCHMARK(BM_BoundCallAsCallSite);

// The core's view of the typed call: a bound method, an argument array built per call.
void BM_BoundMethodAsCallSite(benchmark::State& st) {
    Fixture f;
    const orn::BoundMethodPtr onHit = f.table->bindMethod("onHit");
    for (auto _ : st) {
        const orn::Value args[] = {orn::Value(1)};
        benchmark::DoNotOptimize(onHit->invokeForResult(args).asInteger());
    }
}
BENCHMARK(BM_BoundMethodAsCallSite);

// What the core's call sites write (a behaviour's trigger, a module's message): the table's
// slot calls a method by name, bound on first use, no result read.
void BM_ScriptTableSlotInvoke(benchmark::State& st) {
    Fixture f;
    orn::ScriptTableSlot slot;
    slot.mScriptTable = f.table;
    static const std::string kOnHit = "onHit";
    for (auto _ : st) {
        const orn::Value args[] = {orn::Value(1)};
        slot.invoke(kOnHit, args);
    }
}
BENCHMARK(BM_ScriptTableSlotInvoke);

// A dispatch loop: the handler pushed once for a batch of calls.
void BM_BoundCallBatch(benchmark::State& st) {
    constexpr int kBatch = 100;
    Fixture f;
    const orn::lua::BoundCall onHit(f.ref("game.onHit"), f.ref("game"));
    for (auto _ : st) {
        orn::lua::ErrorHandlerScope handler(f.state.get());
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(onHit.callWith<int>(handler, 1));
    }
    st.SetItemsProcessed(st.iterations() * kBatch);
    st.counters["per_call"] = benchmark::Counter(static_cast<double>(st.iterations()) * kBatch,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoundCallBatch);

// N script listeners of one event, each `function(n) hits = hits + n end`.
struct ListenerFixture : Fixture {
    static constexpr int32_t kEvent = 7001;
    std::vector<orn::lua::Ref> functions;
    explicit ListenerFixture(int count) {
        orn::lua::doString(state.get(), "hits = 0");
        for (int i = 0; i < count; ++i) {
            functions.push_back(ref("function(n) hits = hits + n end"));
            auto function = std::make_shared<orn::OrnFunction>(std::make_shared<const orn::lua::Ref>(functions.back()));
            const orn::Values callable{orn::Value(orn::FunctionPtr(function))};
            orn::OrnEventManager::addListener(kEvent, std::nullopt, std::make_shared<orn::OrnDelegate>(callable));
        }
    }
    ~ListenerFixture() { orn::OrnEventManager::clear(); }
};

void perListener(benchmark::State& st) {
    st.counters["per_listener"] = benchmark::Counter(static_cast<double>(st.iterations()) * st.range(0),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The baseline of an event dispatch: a raw lua_pcall of each of the same N functions.
void BM_RawLuaPcallListeners(benchmark::State& st) {
    ListenerFixture f(static_cast<int>(st.range(0)));
    lua_State* L = f.state.get();
    for (auto _ : st) {
        for (const auto& function : f.functions) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, function.registryIndex());
            lua_pushnumber(L, 1);
            if (lua_pcall(L, 1, 0, 0) != 0) st.SkipWithError("pcall failed");
        }
    }
    perListener(st);
}
BENCHMARK(BM_RawLuaPcallListeners)->Arg(1)->Arg(10)->Arg(100);

// The floor of a dispatch's own script calls: the same raw loop with the traceback handler
// pushed once and each call's results kept (LUA_MULTRET), as a listener's first result is read
// and "returned nothing" differs from "returned nil". Wanting results costs LuaJIT a few ns
// per call that nothing on the host side can take back.
void BM_RawLuaPcallListenersReadingResults(benchmark::State& st) {
    ListenerFixture f(static_cast<int>(st.range(0)));
    lua_State* L = f.state.get();
    for (auto _ : st) {
        const orn::lua::ErrorHandlerScope handler(L);
        const int top = lua_gettop(L);
        for (const auto& function : f.functions) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, function.registryIndex());
            lua_pushnumber(L, 1);
            if (lua_pcall(L, 1, LUA_MULTRET, handler.index()) != 0) st.SkipWithError("pcall failed");
            if (lua_gettop(L) != top) lua_settop(L, top);
        }
    }
    perListener(st);
}
BENCHMARK(BM_RawLuaPcallListenersReadingResults)->Arg(1)->Arg(10)->Arg(100);

// An event posted to N script listeners, as the host posts it (its argument list made per post).
void BM_EventDispatch(benchmark::State& st) {
    ListenerFixture f(static_cast<int>(st.range(0)));
    for (auto _ : st) orn::OrnEventManager::postEvent(ListenerFixture::kEvent, {orn::Value(1)});
    perListener(st);
}
BENCHMARK(BM_EventDispatch)->Arg(1)->Arg(10)->Arg(100);

// The same listeners called through the generic path (a result list per call, the handler
// pushed per call): what a dispatch cost before it used the bound form.
void BM_EventDispatchGenericCalls(benchmark::State& st) {
    ListenerFixture f(static_cast<int>(st.range(0)));
    const auto* listeners = orn::OrnEventManager::findEventList(ListenerFixture::kEvent);
    for (auto _ : st) {
        const orn::Values parms{orn::Value(1)};
        for (const auto& l : *listeners) benchmark::DoNotOptimize(l->mDelegate->call(parms));
    }
    perListener(st);
}
BENCHMARK(BM_EventDispatchGenericCalls)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
