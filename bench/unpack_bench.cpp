// Unpacking the same archives with the archivers beside bsdtar, in the same run: a zip of
// 64 files (32 MiB, deflated by the zip tool) and a tar.gz of the same tree. Each
// iteration unpacks into a fresh folder. Read the time column: the archivers should take
// at most 1/0.9 of bsdtar's time.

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
constexpr int kFiles = 64;
constexpr size_t kFileSize = 512u << 10;

struct Fixture {
    fs::path dir = fs::temp_directory_path() / ("orn-unpack-bench-" + std::to_string(getpid()));
    std::string zip, tgz;

    Fixture() {
        std::mt19937 gen(3);
        for (int i = 0; i < kFiles; ++i) {
            // Half noise, half text: compressible like game data.
            std::string bytes(kFileSize, 'a');
            for (size_t k = 0; k < kFileSize / 2; ++k) bytes[k] = static_cast<char>(gen());
            fs::create_directories(dir / "tree/res" / std::to_string(i % 8));
            std::ofstream(dir / "tree/res" / std::to_string(i % 8) / ("f" + std::to_string(i) + ".bin"),
                          std::ios::binary)
                << bytes;
        }
        zip = (dir / "tree.zip").string();
        tgz = (dir / "tree.tar.gz").string();
        const std::string make =
            "cd '" + (dir / "tree").string() + "' && zip -q -r '" + zip + "' res && tar -czf '" + tgz + "' res";
        if (std::system(make.c_str()) != 0) std::abort();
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
    unpackWith<orn::OrnZipArchiver>(state, "zip", [](orn::OrnZipArchiver& zip, const std::string& out) {
        zip.init(fixture().zip, "", "");
        zip.asyncCopyTo(out);
    });
}

void BM_GzipArchiver(benchmark::State& state) {
    unpackWith<orn::OrnGzipArchiver>(
        state, "tgz", [](orn::OrnGzipArchiver& gzip, const std::string& out) { gzip.UnGzipAsync(fixture().tgz, out); });
}

// bsdtar unpacks the archive of that kind into a fresh folder.
void bsdtarBaseline(benchmark::State& state, const std::string& archive, const char* kind) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::string command = "bsdtar -xf '" + archive + "' -C '" + fixture().fresh(kind) + "'";
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("bsdtar failed");
    }
}

void BM_ZipBsdtarBaseline(benchmark::State& state) { bsdtarBaseline(state, fixture().zip, "zip"); }
void BM_GzipBsdtarBaseline(benchmark::State& state) { bsdtarBaseline(state, fixture().tgz, "tgz"); }

BENCHMARK(BM_ZipArchiver)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipBsdtarBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GzipArchiver)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GzipBsdtarBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
