// Loopback download throughput of OrnDownload (worker thread, 4096-byte blocks, per-frame
// reporting) beside libcurl's own easy transfer to a file and the curl command, all
// fetching the same 32 MiB file from the same update file server in the same run. Read
// bytes_per_second: the downloader should stay at or above 0.9x of curl.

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
constexpr size_t kFileSize = 32u << 20;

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
    const std::string command = "curl -s -o '" + fixture().target + "' '" + fixture().url + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("the curl command failed");
    checkSize(state);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

BENCHMARK(BM_OrnDownload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlEasyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlCommandBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
