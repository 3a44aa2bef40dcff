// Opening a bundle of many entries and finding each by name, beside the same names found
// by a scan of the entry list (how the reader looked names up before). Read the ratio of
// the per-lookup times: the map must stay flat as the bundle grows.
//
// Scale: a thousand asynchronous bundle loads issued in one frame (the issuing alone, and
// until all are loaded) beside plain reads of the same files; opening a package of 50,000
// entries beside a plain read of the package file.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "assets/assets_packager.h"
#include "core/path.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_create_request.h"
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

// Removed when the program ends.
std::filesystem::path benchFolder() {
    static const struct Folder {
        Folder() : path(std::filesystem::temp_directory_path() / ("orn-bundle-bench-" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(path);
        }
        ~Folder() { std::filesystem::remove_all(path); }
        std::filesystem::path path;
    } folder;
    return folder.path;
}

// A thousand small bundles, each its own file.
const std::vector<std::string>& smallBundleFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> paths;
        const auto folder = benchFolder() / "bundles";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 1000; ++i) {
            AssetBundleWriter writer;
            for (int k = 0; k < 8; ++k) writer.addText("entry" + std::to_string(k), std::string(512, 'x'));
            paths.push_back((folder / ("b" + std::to_string(i))).string());
            writer.write(paths.back());
        }
        return paths;
    }();
    return files;
}

std::vector<uint8_t> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// With issueOnly, only the issuing frame is timed; otherwise until every bundle is loaded.
void asyncLoads(benchmark::State& state, bool issueOnly) {
    const auto& files = smallBundleFiles();
    Engine::instance().reset();
    for (auto _ : state) {
        std::vector<std::shared_ptr<AssetBundleCreateRequest>> requests;
        requests.reserve(files.size());
        for (const auto& file : files) requests.push_back(AssetBundle::loadFromFileAsync(file));
        if (issueOnly) state.PauseTiming();
        for (const auto& request : requests)
            while (!request->isDone()) std::this_thread::yield();
        if (!issueOnly) state.PauseTiming();
        for (const auto& request : requests)
            if (auto bundle = request->assetBundle()) bundle->unload(true);
        state.ResumeTiming();
    }
}

void BM_AsyncLoadsIssuedInOneFrame(benchmark::State& state) { asyncLoads(state, true); }
void BM_AsyncLoadsUntilAllLoaded(benchmark::State& state) { asyncLoads(state, false); }

void BM_PlainReadsOfTheSameFilesBaseline(benchmark::State& state) {
    const auto& files = smallBundleFiles();
    for (auto _ : state)
        for (const auto& file : files) benchmark::DoNotOptimize(readWhole(file));
}

// A package of 50,000 small entries, written by upgrade from loose files.
const std::string& packageFile() {
    static const std::string path = [] {
        const auto folder = benchFolder() / "package";
        std::filesystem::create_directories(folder);
        orn::OrnPath::persistentDataPath = folder.string();
        std::vector<orn::AssetsFileHeaderPtr> entries;
        for (int i = 0; i < 50000; ++i) {
            const std::string name = "entry" + std::to_string(i);
            std::ofstream(folder / name, std::ios::binary) << std::string(64, 'v');
            auto header = std::make_shared<orn::OrnAssetsFileHeader>();
            header->fileName = name;
            header->mainAssetName = name;
            entries.push_back(header);
        }
        auto packager = std::make_shared<orn::OrnAssetsPackager>();
        const std::string file = (folder / "packageFile.pck").string();
        int32_t cur = 0, total = 0;
        packager->initFile(file);
        packager->upgrade(std::nullopt, entries, cur, total);
        packager->close();
        return file;
    }();
    return path;
}

void BM_OpenPackage(benchmark::State& state) {
    const auto& file = packageFile();
    for (auto _ : state) {
        auto packager = std::make_shared<orn::OrnAssetsPackager>();
        benchmark::DoNotOptimize(packager->initFile(file));
        packager->close();
    }
}

void BM_PlainReadOfThePackageBaseline(benchmark::State& state) {
    const auto& file = packageFile();
    for (auto _ : state) benchmark::DoNotOptimize(readWhole(file));
}

}  // namespace

BENCHMARK(BM_AsyncLoadsIssuedInOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AsyncLoadsUntilAllLoaded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadsOfTheSameFilesBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenPackage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadOfThePackageBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LookupByName)->Arg(1000)->Arg(50000);
BENCHMARK(BM_LookupByScanBaseline)->Arg(1000)->Arg(50000);
BENCHMARK(BM_OpenBundle)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
