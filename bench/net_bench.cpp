// Frame cutting and message delivery, each beside its baseline from the same run:
// - frames cut into a receive's batch and handed over as the network module does, vs a
//   plain memcpy of the same bytes (frames/s is the figure to read for 16-byte bodies);
// - one 16 MiB frame cut from 1460-byte receives vs one memcpy of the frame;
// - messages delivered over loopback to a Lua "OnNetworkReceived" by the network module vs
//   raw asio reads cut by hand into a raw lua_pcall of the same function.
// Read the ratios (bytes/s for cutting, items/s for delivery).
//
// Both delivery figures take the same rounds (10000 or 100000 messages) from the same server thread,
// over no-delay loopback, into the same script function of one booted host. They differ
// where the module's design does: the module sends its request framed through its I/O
// thread, which reads and cuts while the main thread runs frame passes (each pass runs
// every registered object's update and calls through a traceback handler); the baseline
// writes one byte and reads on the calling thread, blocking in the kernel, and calls
// lua_pcall without a handler. BM_DeliverQueuedBatch times the main thread's pass alone.
// A round of 10000 is about 200 kB: the module's I/O thread reads it in parts that double from
// 4 KiB, so the main thread delivers the first messages while the rest is read and cut (read
// whole, the first message waited for the last one to be cut, some 100 us a round).

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <unistd.h>

#include <asio.hpp>
#include <benchmark/benchmark.h>

#include "app/host_setup.h"
#include "core/config.h"
#include "core/object.h"
#include "core/start.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "net/frame_cutter.h"
#include "net/network.h"
#include "net/received_batch.h"
#include "script/script_component.h"
#include "script/script_file_coding.h"
#include "script/scripts.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr int kBodySize = 16;  // zip flag, id, 13 payload bytes
// Messages per delivery round: a small round is bound by the thread wake-ups each round
// costs, a large one by the per-message work.
constexpr int kSmallRound = 10000;
constexpr int kLargeRound = 100000;

// `count` frames with 4-byte prefixes and `bodySize`-byte bodies.
Bytes wire(int count, int bodySize = kBodySize) {
    Bytes out;
    for (int i = 0; i < count; ++i) {
        const uint8_t head[] = {uint8_t(bodySize >> 24),
                                uint8_t(bodySize >> 16),
                                uint8_t(bodySize >> 8),
                                uint8_t(bodySize),
                                0,
                                uint8_t(i >> 8),
                                uint8_t(i)};
        out.insert(out.end(), std::begin(head), std::end(head));
        out.insert(out.end(), size_t(bodySize - 3), uint8_t(i));
    }
    return out;
}

// One receive chunk's worth of frames with bodies of st.range(0) bytes.
Bytes chunkOfFrames(const benchmark::State& st) {
    const int body = int(st.range(0));
    return wire(orn::OrnNetwork_Socket::STREAM_BUFF_LEN / (4 + body), body);
}

void quiet() {
    orn::OrnConfig::isDebug = false;
    orn::OrnConfig::isDebugNetWork = false;
    orn::OrnConfig::isDebugNetWorkInDeep = false;
}

// --- cutting ---

void BM_CutAndQueueFrames(benchmark::State& st) {
    quiet();
    const Bytes bytes = chunkOfFrames(st);
    orn::OrnFrameCutter cutter;
    std::mutex lock;
    using Batch = std::unique_ptr<orn::OrnReceivedBatch>;
    Batch staged = std::make_unique<orn::OrnReceivedBatch>();
    std::vector<Batch> queue, spare;
    std::string error;
    // As the network module takes them: each frame's message into the receive's batch, the
    // batch queued under one lock, a spare one taken for the next receive.
    auto onBody = [&](std::span<const uint8_t> body) { staged->add(body); };
    for (auto _ : st) {
        cutter.receiveBodies(bytes, {}, onBody, error);
        {
            std::lock_guard guard(lock);
            queue.push_back(std::move(staged));
            if (!spare.empty()) {
                staged = std::move(spare.back());
                spare.pop_back();
            }
        }
        if (!staged) staged = std::make_unique<orn::OrnReceivedBatch>();
        // The main thread's side: the delivered batch emptied and back with the spares.
        std::lock_guard guard(lock);
        for (Batch& batch : queue) {
            batch->clear();
            spare.push_back(std::move(batch));
        }
        queue.clear();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(bytes.size()));
    st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(bytes.size() / size_t(4 + st.range(0))));
}
BENCHMARK(BM_CutAndQueueFrames)->Arg(kBodySize)->Arg(1024);

// Source and target sit in one allocation, the target half a page past the source modulo
// the page size. Left to the allocator, two adjacent 400 KiB blocks can land 16 bytes past
// each other modulo 4096, and on this machine's processors memcpy then runs about ten times
// slower: that, not the body size, made the 16-byte figure twelve times the 1 KiB one.
void BM_MemcpyBaseline(benchmark::State& st) {
    const Bytes bytes = chunkOfFrames(st);
    constexpr size_t kPage = 4096;
    Bytes storage(2 * bytes.size() + 3 * kPage);
    uint8_t* source = storage.data() + (kPage - reinterpret_cast<uintptr_t>(storage.data()) % kPage);
    uint8_t* target = source + (bytes.size() + kPage - 1) / kPage * kPage + kPage / 2;
    std::memcpy(source, bytes.data(), bytes.size());
    for (auto _ : st) {
        std::memcpy(target, source, bytes.size());
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_MemcpyBaseline)->Arg(kBodySize)->Arg(1024);

// One frame of the largest accepted size arriving in 1460-byte receives (a TCP segment's
// payload), beside one memcpy of the same bytes: cutting must stay linear in the frame.
constexpr size_t kLargeFrame = orn::OrnNetwork_Socket::kDefaultMaxFrameSize;
constexpr size_t kSegment = 1460;

void BM_CutOneLargeFrameInSegments(benchmark::State& st) {
    quiet();
    const Bytes bytes = wire(1, int(kLargeFrame));
    orn::OrnFrameCutter cutter;
    std::string error;
    int64_t frames = 0;
    auto onFrame = [&](orn::IOrnReadStream&, int32_t) { ++frames; };
    for (auto _ : st) {
        for (size_t at = 0; at < bytes.size(); at += kSegment)
            cutter.receive({bytes.data() + at, std::min(kSegment, bytes.size() - at)}, {}, onFrame, error);
    }
    if (frames != int64_t(st.iterations())) st.SkipWithError("the frame was not cut");
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_CutOneLargeFrameInSegments)->Unit(benchmark::kMillisecond);

void BM_MemcpyLargeFrameBaseline(benchmark::State& st) {
    const Bytes source = wire(1, int(kLargeFrame));
    Bytes target(source.size());
    for (auto _ : st) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(source.size()));
}
BENCHMARK(BM_MemcpyLargeFrameBaseline)->Unit(benchmark::kMillisecond);

// --- delivery ---

// Sends one round of `count` frames each time its client sends anything.
class BatchServer {
public:
    explicit BatchServer(int count) : mAcceptor(mIo, {asio::ip::address_v4::loopback(), 0}), mBatch(wire(count)) {
        mThread = std::thread([this] {
            asio::ip::tcp::socket client(mIo);
            asio::error_code ec;
            mAcceptor.accept(client, ec);
            client.set_option(asio::ip::tcp::no_delay(true), ec);
            uint8_t request[64];
            while (!ec) {
                client.read_some(asio::buffer(request), ec);
                if (!ec) asio::write(client, asio::buffer(mBatch), ec);
            }
        });
    }
    ~BatchServer() { mThread.join(); }  // ends when the client closes
    uint16_t port() const { return mAcceptor.local_endpoint().port(); }

private:
    asio::io_context mIo;
    asio::ip::tcp::acceptor mAcceptor;
    Bytes mBatch;
    std::thread mThread;
};

const char* const kMain = "n = 0 function OnNetworkReceived(bytes) n = n + #bytes end function Main() end";

// A booted host whose scripts define OnNetworkReceived.
struct Host {
    fs::path root = fs::temp_directory_path() / ("orn-net-bench-" + std::to_string(getpid()));
    Host() {
        quiet();
        orn::app::installHostSeams();
        auto& settings = orn::engine::Application::settings();
        settings.persistentDataPath = (root / "persistent").string();
        settings.streamingAssetsPath = (root / "streaming").string();
        settings.dataPath = (root / "app").string();
        fs::create_directories(root / "persistent/Scripts");
        auto bytes = orn::OrnUtils::coderImpl({reinterpret_cast<const uint8_t*>(kMain), std::strlen(kMain)}, true);
        std::ofstream(root / "persistent/Scripts/Main.lua", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        orn::engine::SceneObject::create("App")->addComponent<orn::OrnStart>();
    }
    ~Host() {
        orn::engine::Engine::instance().reset();
        orn::OrnObject::sClear();
        fs::remove_all(root);
    }
    lua_State* L() const {
        auto scripts = std::dynamic_pointer_cast<orn::OrnScripts>(orn::OrnObject::sGetObject("GAME_GOD"));
        return scripts->script()->state();
    }
    // The script's byte count.
    lua_Number received(lua_State* L) const {
        lua_getglobal(L, "n");
        lua_Number n = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return n;
    }
};

// A registered network module connected to the server, its connection report delivered (so the
// received function is learned).
std::shared_ptr<orn::OrnNetwork> connectedNetwork(int port) {
    auto net = std::make_shared<orn::OrnNetwork>();
    net->register_("net");
    net->connectServer("127.0.0.1", port);
    while (!net->isConnected()) std::this_thread::yield();
    orn::OrnObject::sUpdate(0, 0);
    return net;
}

void BM_DeliverToOnNetworkReceived(benchmark::State& st) {
    Host host;
    const int round = int(st.range(0));
    BatchServer server(round);
    auto net = connectedNetwork(server.port());
    lua_State* L = host.L();
    const uint8_t go[] = {0, 0, 0};
    lua_Number expected = host.received(L);
    for (auto _ : st) {
        net->send(go);
        expected += round * (kBodySize - 1);
        // Frame passes until the batch is in; an empty pass gives the core to the I/O thread,
        // as a frame loop's wait would.
        while (host.received(L) < expected) {
            if (net->queuedMessages() == 0) std::this_thread::yield();
            orn::OrnObject::sUpdate(0, 0);
        }
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * round);
    net->unregister();
}
BENCHMARK(BM_DeliverToOnNetworkReceived)->UseRealTime()->Arg(kSmallRound)->Arg(kLargeRound);

// The main thread's share alone: one frame pass over a batch already queued.
void BM_DeliverQueuedBatch(benchmark::State& st) {
    Host host;
    const int round = int(st.range(0));
    BatchServer server(round);
    auto net = connectedNetwork(server.port());
    const uint8_t go[] = {0, 0, 0};
    for (auto _ : st) {
        st.PauseTiming();
        net->send(go);
        while (net->queuedMessages() < size_t(round)) std::this_thread::yield();
        st.ResumeTiming();
        orn::OrnObject::sUpdate(0, 0);
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * round);
    net->unregister();
}
BENCHMARK(BM_DeliverQueuedBatch)->Arg(kSmallRound)->Arg(kLargeRound);

void BM_RawAsioIntoLuaPcall(benchmark::State& st) {
    Host host;
    const int round = int(st.range(0));
    BatchServer server(round);
    lua_State* L = host.L();
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::address_v4::loopback(), server.port()});
    socket.set_option(asio::ip::tcp::no_delay(true));
    lua_getglobal(L, "OnNetworkReceived");
    const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
    Bytes chunk(orn::OrnNetwork_Socket::STREAM_BUFF_LEN);
    Bytes pending;
    const uint8_t go[] = {1};
    for (auto _ : st) {
        asio::write(socket, asio::buffer(go));
        int delivered = 0;
        while (delivered < round) {
            size_t n = socket.read_some(asio::buffer(chunk));
            pending.insert(pending.end(), chunk.begin(), chunk.begin() + ptrdiff_t(n));
            size_t at = 0;
            while (pending.size() - at >= 4) {
                uint32_t size =
                    uint32_t(pending[at]) << 24 | pending[at + 1] << 16 | pending[at + 2] << 8 | pending[at + 3];
                if (pending.size() - at - 4 < size) break;
                lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
                lua_pushlstring(L, reinterpret_cast<const char*>(&pending[at + 5]), size - 1);
                if (lua_pcall(L, 1, 0, 0) != 0) st.SkipWithError("pcall failed");
                at += 4 + size;
                ++delivered;
            }
            pending.erase(pending.begin(), pending.begin() + ptrdiff_t(at));
        }
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * round);
    luaL_unref(L, LUA_REGISTRYINDEX, fn);
    socket.close();
}
BENCHMARK(BM_RawAsioIntoLuaPcall)->UseRealTime()->Arg(kSmallRound)->Arg(kLargeRound);

}  // namespace

BENCHMARK_MAIN();
