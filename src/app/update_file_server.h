#pragma once
// The update file server of `orn devserver`: serves one folder over HTTP on loopback with
// correct Range handling (206 with Content-Range, 416 "bytes */N" past the end), and with
// switches that make it misbehave the way real servers and networks do, for tests and for
// teams trying the update pipeline: ignore Range (answer 200 with the whole file), cut the
// connection after N body bytes, or wait before answering.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace orn::app {

class UpdateFileServer {
public:
    explicit UpdateFileServer(std::string root);
    ~UpdateFileServer();
    UpdateFileServer(const UpdateFileServer&) = delete;
    UpdateFileServer& operator=(const UpdateFileServer&) = delete;

    // Binds host:port (0: any free port) and serves on a thread of its own; the bound port,
    // or -1 when binding failed.
    int start(const std::string& host = "127.0.0.1", int port = 0);
    void stop();
    int port() const { return mPort; }
    std::string url(const std::string& path) const;

    // Switches, changeable while serving; they apply to the next request.
    std::atomic<bool> ignoreRange{false};
    std::atomic<int64_t> cutAfterBytes{-1};  // -1: never
    std::atomic<int> delayMs{0};

    // The Range header of every request served so far ("" for none), in order.
    std::vector<std::string> rangesSeen() const;

private:
    std::string mRoot;
    std::unique_ptr<httplib::Server> mServer;
    std::thread mThread;
    int mPort = -1;
    mutable std::mutex mMutex;
    std::vector<std::string> mRanges;
};

}  // namespace orn::app
