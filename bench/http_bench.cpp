// Web requests beside their baselines, in the same run:
// - enciphering one form field (DES-CBC, Base64, URL escaping) beside the bare DES-CBC
//   of the same bytes through the cipher library;
// - a whole GET to a loopback server, sent and polled without waiting the way the frame
//   step does, beside a blocking curl_easy_perform of the same URL.

#include <string>
#include <thread>

#include <httplib.h>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include "core/config.h"
#include "net/http.h"

namespace {

const std::string kField = "a form field of 32 bytes: hero!!";

void BM_EncryptField(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(orn::OrnNetwork_Http::EncryptDes(kField, true));
}
BENCHMARK(BM_EncryptField);

void desBlocks(const void* ctx, size_t n, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), n, dst, src);
}

void BM_BareDesCbc(benchmark::State& state) {
    des_ctx ctx;
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>("73905846"));
    std::string padded = kField + std::string(8, '\x08');
    for (auto _ : state) {
        uint8_t iv[8] = {'7', '3', '9', '0', '5', '8', '4', '6'};
        std::string out(padded.size(), '\0');
        cbc_encrypt(&ctx, desBlocks, 8, iv, padded.size(), reinterpret_cast<uint8_t*>(out.data()),
                    reinterpret_cast<const uint8_t*>(padded.data()));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_BareDesCbc);

struct LoopbackServer {
    LoopbackServer() {
        server.Get(".*",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("answer", "text/plain"); });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        server.stop();
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/q"; }
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

void BM_PolledRequest(benchmark::State& state) {
    LoopbackServer server;
    orn::OrnConfig::isDebugNetWork = false;
    int answered = 0;
    auto done = std::make_shared<orn::OrnHostCall>([&](const orn::Values&) -> orn::CallResult {
        ++answered;
        return orn::Values{};
    });
    for (auto _ : state) {
        auto r = orn::OrnNetwork_Http::sCreateRequest(
            server.url(), std::make_shared<orn::OrnDelegate>(orn::Values{orn::Value(orn::HostCall(done))}));
        const int before = answered;
        r->get();
        while (answered == before) r->onUpdate(0, 0);
    }
}
BENCHMARK(BM_PolledRequest)->UseRealTime();

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

void BM_CurlEasyPerformBaseline(benchmark::State& state) {
    LoopbackServer server;
    // The same query the request sends: the enciphered DesFlag field.
    const std::string url = server.url() + "?" + orn::OrnNetwork_Http::EncryptDes("DesFlag", true);
    for (auto _ : state) {
        CURL* e = curl_easy_init();
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_perform(e);
        curl_easy_cleanup(e);
    }
}
BENCHMARK(BM_CurlEasyPerformBaseline)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
