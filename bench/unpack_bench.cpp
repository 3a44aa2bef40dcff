// Unpacking the same archives with the archivers beside bsdtar, in the same run, for two
// trees: 64 large files (32 MiB; argument 0) and 20,000 small ones of 10 KB (argument 1),
// each as a zip (deflated by the zip tool) and a tar.gz (by tar). Each iteration unpacks
// into a fresh folder. Read the time column: the archivers should take no longer than
// bsdtar.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "assets/gzip_archiver.h"
#include "assets/zip_archiver.h"
#include "core/thread.h"

namespace {

namespace fs = std::filesystem;

struct Tree {
    const char* name;
    int files;
    size_t fileSize;
    int folders;
};
constexpr Tree kTrees[] = {{"large", 64, 512u << 10, 8}, {"small", 20000, 10u << 10, 100}};

struct Fixture {
    fs::path dir = fs::temp_directory_path() / ("orn-unpack-bench-" + std::to_string(getpid()));
    std::string zip[2], tgz[2];

    Fixture() {
        std::mt19937 gen(3);
        for (int t = 0; t < 2; ++t) {
            const Tree& tree = kTrees[t];
            const fs::path root = dir / tree.name;
            for (int i = 0; i < tree.files; ++i) {
                // Half noise, half text: compressible like game data.
                std::string bytes(tree.fileSize, 'a');
                for (size_t k = 0; k < tree.fileSize / 2; ++k) bytes[k] = static_cast<char>(gen());
                const fs::path folder = root / "res" / std::to_string(i % tree.folders);
                fs::create_directories(folder);
                std::ofstream(folder / ("f" + std::to_string(i) + ".bin"), std::ios::binary) << bytes;
            }
            zip[t] = (dir / (std::string(tree.name) + ".zip")).string();
            tgz[t] = (dir / (std::string(tree.name) + ".tar.gz")).string();
            const std::string make =
                "cd '" + root.string() + "' && zip -q -r '" + zip[t] + "' res && tar -czf '" + tgz[t] + "' res";
            if (std::system(make.c_str()) != 0) std::abort();
        }
    }
    ~Fixture() { fs::remove_all(dir); }
    std::string fresh(const char* kind) {
        const fs::path out = dir / kind;
        fs::remove_all(out);
        fs::create_directories(out);
        return out.string();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void frameUntil(const bool& done) {
    while (!done) {
        orn::OrnObject::sUpdate(0.0f, 0.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

orn::DelegatePtr setter(bool& flag) {
    return std::make_shared<orn::OrnDelegate>(
        orn::Values{std::make_shared<orn::OrnHostCall>([&flag](const orn::Values&) {
            flag = true;
            return orn::CallResult(orn::Values{});
        })});
}

// One unpack per iteration into a fresh folder: `start` sets the archiver going, the frames
// run until it reports.
template <class Archiver, class Start>
void unpackWith(benchmark::State& state, const char* kind, Start start) {
    fixture();  // made before the clock runs
    state.SetLabel(kTrees[state.range(0)].name);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string out = fixture().fresh(kind);
        auto archiver = std::make_shared<Archiver>();
        archiver->register_(std::string("bench ") + kind);
        bool done = false;
        archiver->mFinishCallback = setter(done);
        archiver->mFailCallback = setter(done);
        state.ResumeTiming();
        start(*archiver, out);
        frameUntil(done);
        archiver->unregister();
    }
}

void BM_ZipArchiver(benchmark::State& state) {
    unpackWith<orn::OrnZipArchiver>(state, "zip", [&state](orn::OrnZipArchiver& zip, const std::string& out) {
        zip.init(fixture().zip[state.range(0)], "", "");
        zip.asyncCopyTo(out);
    });
}

void BM_GzipArchiver(benchmark::State& state) {
    unpackWith<orn::OrnGzipArchiver>(state, "tgz", [&state](orn::OrnGzipArchiver& gzip, const std::string& out) {
        gzip.UnGzipAsync(fixture().tgz[state.range(0)], out);
    });
}

// bsdtar unpacks the archive of that kind into a fresh folder.
void bsdtarBaseline(benchmark::State& state, const std::string& archive, const char* kind) {
    state.SetLabel(kTrees[state.range(0)].name);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string command = "bsdtar -xf '" + archive + "' -C '" + fixture().fresh(kind) + "'";
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("bsdtar failed");
    }
}

void BM_ZipBsdtarBaseline(benchmark::State& state) { bsdtarBaseline(state, fixture().zip[state.range(0)], "zip"); }
void BM_GzipBsdtarBaseline(benchmark::State& state) { bsdtarBaseline(state, fixture().tgz[state.range(0)], "tgz"); }

BENCHMARK(BM_ZipArchiver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipBsdtarBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GzipArchiver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GzipBsdtarBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
