#pragma once
// A real HTTP server on 127.0.0.1 and an ephemeral port, run by the test: it records every
// request as it arrived and answers through a handler the test sets.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace orn::test {

class LoopbackHttpServer {
public:
    struct Request {
        std::string method, target, contentType, body;
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LoopbackHttpServer() {
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mMutex);
                mRequests.push_back({req.method, req.target, req.get_header_value("Content-Type"), req.body});
            }
            Handler h;
            {
                std::lock_guard lock(mMutex);
                h = mHandler;
            }
            if (h)
                h(req, res);
            else
                res.set_content("answer", "text/plain");
        };
        mServer.Get(".*", record);
        mServer.Post(".*", record);
        mPort = mServer.bind_to_any_port("127.0.0.1");
        if (mPort <= 0) throw std::runtime_error("cannot bind a loopback port");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        // stop() is lost on a server that has not begun to listen yet.
        for (int i = 0; i < 5000 && !mServer.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackHttpServer() {
        release();
        mServer.stop();
        mThread.join();
    }

    void setHandler(Handler h) {
        std::lock_guard lock(mMutex);
        mHandler = std::move(h);
    }
    // A handler that holds its answer until release() (or the server's end), for time-outs.
    void holdAnswers() {
        setHandler([this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mMutex);
            mReleased.wait_for(lock, std::chrono::seconds(5), [this] { return mRelease; });
            res.set_content("late", "text/plain");
        });
    }
    void release() {
        std::lock_guard lock(mMutex);
        mRelease = true;
        mReleased.notify_all();
    }
    std::vector<Request> requests() const {
        std::lock_guard lock(mMutex);
        return mRequests;
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }
    int port() const { return mPort; }

private:
    httplib::Server mServer;
    std::thread mThread;
    int mPort = 0;
    mutable std::mutex mMutex;
    std::condition_variable mReleased;
    bool mRelease = false;
    Handler mHandler;
    std::vector<Request> mRequests;
};

}  // namespace orn::test
