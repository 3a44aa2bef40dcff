// The registry's update pass over 10,000 registered objects, beside a plain loop of
// virtual calls over the same objects. Read the ratio of the two ns-per-object figures.
//
// The engine's frame-end destruction of N queued objects with N others live, beside
// destroyImmediate of the same N in one scope: read per_object of the two at each N, which
// stays flat as N grows when the teardown is linear.
//
// The script id table: registering a dependent under one owner that already holds N,
// beside registering each under an owner of its own.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/config.h"
#include "core/object.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "scriptapi/core.h"

namespace {

class Ticker : public orn::OrnObject {
public:
    void onUpdate(float dt, float) override { mTotal += dt; }
    float mTotal = 0;
};

constexpr int kObjects = 10'000;

void fillRegistry() {
    orn::OrnConfig::isDebug = false;  // registration logs are not what we measure
    orn::OrnObject::sClear();
    for (int i = 0; i < kObjects; ++i) std::make_shared<Ticker>()->register_("ticker" + std::to_string(i));
}

void BM_RegistryUpdatePass(benchmark::State& state) {
    fillRegistry();
    for (auto _ : state) orn::OrnObject::sUpdate(0.016f, 0.016f);
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["ns_per_object"] = benchmark::Counter(double(state.iterations()) * kObjects,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    orn::OrnObject::sClear();
}
BENCHMARK(BM_RegistryUpdatePass);

void BM_PlainVirtualLoop(benchmark::State& state) {
    fillRegistry();
    const auto& objects = orn::OrnObject::sObjectList;
    for (auto _ : state)
        for (const auto& o : objects) o->onUpdate(0.016f, 0.016f);
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["ns_per_object"] = benchmark::Counter(double(state.iterations()) * kObjects,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    orn::OrnObject::sClear();
}
BENCHMARK(BM_PlainVirtualLoop);

void perObject(benchmark::State& state, double objects) {
    state.counters["per_object"] = benchmark::Counter(double(state.iterations()) * objects,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// N objects to destroy and N others that stay, made untimed before each teardown.
template <class Teardown>
void teardownLoop(benchmark::State& state, Teardown teardown) {
    using namespace orn::engine;
    const auto count = static_cast<std::size_t>(state.range(0));
    Engine& engine = Engine::instance();
    std::vector<std::shared_ptr<SceneObject>> doomed, others;
    for (auto _ : state) {
        state.PauseTiming();
        doomed.clear();  // freeing the last round's objects is not the teardown
        others.clear();
        engine.reset();
        for (std::size_t i = 0; i < count; ++i) {
            doomed.push_back(SceneObject::create("doomed"));
            others.push_back(SceneObject::create("other"));
        }
        state.ResumeTiming();
        {
            Engine::WorkScope frame(engine);  // as a frame's end, the destructions wait for it
            teardown(doomed);
        }
        benchmark::DoNotOptimize(doomed.back()->destroyed());
    }
    perObject(state, static_cast<double>(count));
    engine.reset();
}

void BM_FrameEndDestroy(benchmark::State& state) {
    teardownLoop(state, [](const auto& doomed) {
        for (const auto& o : doomed) orn::engine::destroy(o);
    });
}
BENCHMARK(BM_FrameEndDestroy)->Arg(10'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_DestroyImmediateInOneScope(benchmark::State& state) {
    teardownLoop(state, [](const auto& doomed) {
        for (const auto& o : doomed) orn::engine::destroyImmediate(o);
    });
}
BENCHMARK(BM_DestroyImmediateInOneScope)->Arg(10'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Registers kBatch more dependents, under the one owner that holds range(0) already or each under its own.
template <bool OneOwner>
void dependentLoop(benchmark::State& state) {
    using namespace orn;
    constexpr int kBatch = 1000;
    constexpr int32_t kOwner = -1;
    const auto held = static_cast<std::size_t>(state.range(0));
    engine::Engine::instance().reset();
    std::vector<std::shared_ptr<engine::SceneObject>> objects;
    for (std::size_t i = 0; i < held; ++i) {
        objects.push_back(engine::SceneObject::create("held"));
        scriptapi::Core::AddDependentObject(kOwner, objects.back());
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::shared_ptr<engine::SceneObject>> batch;
        for (int i = 0; i < kBatch; ++i) batch.push_back(engine::SceneObject::create("new"));
        state.ResumeTiming();
        for (int i = 0; i < kBatch; ++i) scriptapi::Core::AddDependentObject(OneOwner ? kOwner : -2 - i, batch[i]);
        state.PauseTiming();
        {
            engine::Engine::WorkScope scope(engine::Engine::instance());
            for (const auto& o : batch) engine::destroyImmediate(o);
        }
        scriptapi::Core::CollectGarbage();
        state.ResumeTiming();
    }
    perObject(state, kBatch);
    engine::Engine::instance().reset();
    scriptapi::Core::CollectGarbage();
}

void BM_AddDependentUnderABusyOwner(benchmark::State& state) { dependentLoop<true>(state); }
BENCHMARK(BM_AddDependentUnderABusyOwner)->Arg(50'000)->Arg(200'000);

void BM_AddDependentUnderDistinctOwners(benchmark::State& state) { dependentLoop<false>(state); }
BENCHMARK(BM_AddDependentUnderDistinctOwners)->Arg(50'000)->Arg(200'000);

}  // namespace

BENCHMARK_MAIN();
