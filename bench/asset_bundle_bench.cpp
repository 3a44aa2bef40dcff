// Opening a bundle of many entries and finding each by name, beside the same names found
// by a scan of the entry list (how the reader looked names up before). Read the ratio of
// the per-lookup times: the map must stay flat as the bundle grows.

#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_writer.h"
#include "engine/engine.h"

namespace {

using namespace orn::engine;

std::vector<std::string> names(int count) {
    std::vector<std::string> all;
    for (int i = 0; i < count; ++i) all.push_back("entry" + std::to_string(i));
    return all;
}

std::vector<uint8_t> bundleOf(const std::vector<std::string>& all) {
    AssetBundleWriter writer;
    for (const auto& name : all) writer.addText(name, "v");
    return writer.bytes();
}

void BM_LookupByName(benchmark::State& state) {
    const auto all = names(int(state.range(0)));
    const auto bytes = bundleOf(all);
    Engine::instance().reset();
    auto bundle = AssetBundle::loadFromMemory("bench", bytes);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bundle->contains(all[i++ % all.size()]));
    bundle->unload(true);
}

void BM_LookupByScanBaseline(benchmark::State& state) {
    const auto all = names(int(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(std::find(all.begin(), all.end(), all[i++ % all.size()]));
}

void BM_OpenBundle(benchmark::State& state) {
    const auto bytes = bundleOf(names(int(state.range(0))));
    Engine::instance().reset();
    for (auto _ : state) AssetBundle::loadFromMemory("bench", bytes)->unload(false);
}

}  // namespace

BENCHMARK(BM_LookupByName)->Arg(1000)->Arg(50000);
BENCHMARK(BM_LookupByScanBaseline)->Arg(1000)->Arg(50000);
BENCHMARK(BM_OpenBundle)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
