// The registry's update pass over 10,000 registered objects, beside a plain loop of
// virtual calls over the same objects. Read the ratio of the two ns-per-object figures.

#include <string>

#include <benchmark/benchmark.h>

#include "core/config.h"
#include "core/object.h"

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

}  // namespace

BENCHMARK_MAIN();
