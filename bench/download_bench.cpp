// Loopback download throughput of OrnDownload (worker thread, 4096-byte blocks, per-frame
// reporting) beside libcurl's own easy transfer to a file and the curl command, all
// fetching the same 256 MiB file from the same update file server in the same run: once
// in a bare frame loop, and once inside a running game (`orn run` of a script that
// downloads and quits, as fast as possible and in real time), whose boot and quit without
// a download is measured alone as BM_GameBootOnly. Read bytes_per_second: the downloader
// should stay at or above 0.9x of curl; for the game, take the time minus BM_GameBootOnly.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "app/update_file_server.h"
#include "assets/download.h"

namespace {

namespace fs = std::filesystem;
constexpr size_t kFileSize = 256u << 20;

struct Fixture {
    fs::path dir = fs::temp_directory_path() / ("orn-download-bench-" + std::to_string(getpid()));
    std::unique_ptr<orn::app::UpdateFileServer> server;
    std::string url, target;

    Fixture() {
        fs::create_directories(dir / "www");
        std::mt19937 gen(1);
        std::string bytes(kFileSize, '\0');
        for (auto& c : bytes) c = static_cast<char>(gen());
        std::ofstream(dir / "www/big.bin", std::ios::binary) << bytes;
        server = std::make_unique<orn::app::UpdateFileServer>((dir / "www").string());
        server->start();
        url = server->url("big.bin");
        target = (dir / "out.bin").string();
        // The games: one downloads the file into the target and quits, one quits at once.
        fs::create_directories(dir / "game");
        std::ofstream(dir / "game/Main.lua") << R"(
local F = OrnFramework
function Main()
    local root = F.OrnPath.persistentDataPath
    local d = F.OrnDownload()
    assert(d:register("bench download"))
    d.mComplateDelegate = F.OrnDelegate(function(code) Engine.Application.quit(code == 1 and 0 or 1) end)
    d:downloadFile(F.OrnFile.readAllText(root .. "/url.txt"), F.OrnFile.readAllText(root .. "/target.txt"), false)
end
)";
        std::ofstream(dir / "game/url.txt") << url;
        std::ofstream(dir / "game/target.txt") << target;
        fs::create_directories(dir / "boot");
        std::ofstream(dir / "boot/Main.lua") << "function Main() Engine.Application.quit(0) end\n";
    }
    ~Fixture() {
        server->stop();
        fs::remove_all(dir);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void checkSize(benchmark::State& state) {
    std::error_code ec;
    if (fs::file_size(fixture().target, ec) != kFileSize) state.SkipWithError("the download is incomplete");
}

void BM_OrnDownload(benchmark::State& state) {
    fixture();  // made before the clock runs
    auto download = std::make_shared<orn::OrnDownload>();
    download->register_("bench download");
    int code = 99;
    download->mComplateDelegate = std::make_shared<orn::OrnDelegate>(
        orn::Values{std::make_shared<orn::OrnHostCall>([&code](const orn::Values& p) {
            code = static_cast<int>(p.at(0).asInteger());
            return orn::CallResult(orn::Values{});
        })});
    for (auto _ : state) {
        code = 99;
        download->downloadFile(fixture().url, fixture().target, false);
        // The game's frame loop: one update per millisecond until the completion.
        while (code == 99) {
            orn::OrnObject::sUpdate(0.0f, 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (code != 1) state.SkipWithError("the download failed");
    }
    download->unregister();
    checkSize(state);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

size_t writeToFile(char* data, size_t size, size_t n, void* file) {
    return std::fwrite(data, size, n, static_cast<std::FILE*>(file));
}

void BM_CurlEasyBaseline(benchmark::State& state) {
    fixture();  // made before the clock runs
    for (auto _ : state) {
        std::FILE* out = std::fopen(fixture().target.c_str(), "wb");
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, fixture().url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, out);
        if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("curl failed");
        curl_easy_cleanup(curl);
        std::fclose(out);
    }
    checkSize(state);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_CurlCommandBaseline(benchmark::State& state) {
    fixture();  // made before the clock runs
    const std::string command = "curl -s -o '" + fixture().target + "' '" + fixture().url + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("the curl command failed");
    checkSize(state);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

// `orn` beside this benchmark, running the game of `folder`.
std::string ornRun(const fs::path& folder, bool realtime) {
    const fs::path orn = fs::read_symlink("/proc/self/exe").parent_path() / "orn";
    return "'" + orn.string() + "' run '" + folder.string() + "'" + (realtime ? " --realtime" : "") +
           " --log-level error >/dev/null";
}

void BM_OrnDownloadInGame(benchmark::State& state) {
    fixture();  // made before the clock runs
    const std::string command = ornRun(fixture().dir / "game", state.range(0) != 0);
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("the game's download failed");
    checkSize(state);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
    state.SetLabel(state.range(0) ? "real time" : "as fast as possible");
}

void BM_GameBootOnly(benchmark::State& state) {
    fixture();  // made before the clock runs
    const std::string command = ornRun(fixture().dir / "boot", state.range(0) != 0);
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("the game did not run");
    state.SetLabel(state.range(0) ? "real time" : "as fast as possible");
}

BENCHMARK(BM_OrnDownload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrnDownloadInGame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameBootOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlEasyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlCommandBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
