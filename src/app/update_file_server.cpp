/*
 * Serves the regular files of one folder over HTTP, with byte ranges, and can delay, shorten or
 * widen its answers on request. Construction registers a single GET handler, start binds and
 * listens on a separate thread, and stop ends that thread. Handlers run on the HTTP library's
 * threads, so the switches are atomics and the list of seen ranges is kept under a mutex.
 */
#include "app/update_file_server.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <httplib.h>

#include "assets/http_range.h"

namespace orn::app {

namespace fs = std::filesystem;

namespace {

// The file under root that a request path names; empty when the path leaves the root or
// names no regular file.
fs::path resolve(const fs::path& root, const std::string& requestPath) {
    // Dropping the leading slash keeps root / rel below root, since an absolute right side would
    // replace it. Normalizing turns "/a/../b" into "b", while "/../x" keeps its leading ".." and
    // is refused.
    fs::path rel = fs::path(requestPath).relative_path().lexically_normal();
    if (rel.empty() || *rel.begin() == "..") return {};
    std::error_code ec;
    fs::path file = fs::weakly_canonical(root / rel, ec);
    if (ec) return {};
    // Symbolic links are resolved by now, so this compares real locations. It goes by whole path
    // components: "/srv/game-old/x" does not count as below "/srv/game".
    auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (r != root.end() || !fs::is_regular_file(file, ec)) return {};
    return file;
}

}  // namespace

UpdateFileServer::UpdateFileServer(std::string root) : mServer(std::make_unique<httplib::Server>()) {
    std::error_code ec;
    mRoot = fs::weakly_canonical(root, ec).string();
    mServer->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(mMutex);
            // Recorded before the delay and the lookup, so requests that end in 404 are listed
            // too.
            mRanges.push_back(req.get_header_value("Range"));
        }
        if (int ms = delayMs.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // Ranges are answered here; the library must not cut the body a second time.
        const_cast<httplib::Request&>(req).ranges.clear();
        fs::path file = resolve(mRoot, req.path);
        if (file.empty()) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        std::error_code ec;
        const int64_t size = static_cast<int64_t>(fs::file_size(file, ec));
        int64_t first = 0, last = size - 1;
        res.status = 200;
        if (!ignoreRange.load() && req.has_header("Range")) {
            auto range = parseRangeRequest(req.get_header_value("Range"));
            if (range) {
                if (range->first < 0) {  // the last N bytes
                    // For a suffix range, last holds a byte count: with 100 bytes and a count of
                    // 30, first becomes 70 and last stays 99. A count above the size gives the
                    // whole file.
                    first = std::max<int64_t>(0, size - range->last);
                } else {
                    first = range->first;
                    // A negative last means an open end; one past the end is clipped to the final
                    // byte.
                    if (range->last >= 0) last = std::min(last, range->last);
                }
                if (first >= size || size == 0) {
                    res.status = 416;
                    res.set_header("Content-Range", formatContentRange(-1, -1, size));
                    return;
                }
                res.status = 206;
                res.set_header("Content-Range", formatContentRange(first, last, size));
            }
        }
        // Both ends are inclusive, so 70 to 99 is 30 bytes. An empty file has last at -1 and a
        // length of 0.
        const int64_t length = last - first + 1;
        const int64_t cut = cutAfterBytes.load();
        // The full length is announced even when a cut is set, so the client can tell that the
        // body stopped early.
        res.set_content_provider(
            static_cast<size_t>(length), "application/octet-stream",
            [file, first, cut](size_t offset, size_t want, httplib::DataSink& sink) {
                std::ifstream in(file, std::ios::binary);
                // offset counts from the start of the body, not of the file, so the range's start
                // is added.
                in.seekg(first + static_cast<int64_t>(offset));
                size_t n = std::min<size_t>(want, 65536);
                if (cut >= 0) {
                    if (static_cast<int64_t>(offset) >= cut) return false;  // drop the connection
                    // With a cut at 100000, full blocks give 65536 bytes, then 34464, and the next
                    // call drops the connection.
                    n = std::min<size_t>(n, static_cast<size_t>(cut - static_cast<int64_t>(offset)));
                }
                std::vector<char> block(n);
                in.read(block.data(), static_cast<std::streamsize>(n));
                return in.gcount() > 0 && sink.write(block.data(), static_cast<size_t>(in.gcount()));
            });
    });
}

UpdateFileServer::~UpdateFileServer() { stop(); }

int UpdateFileServer::start(const std::string& host, int port) {
    // Binding happens before the thread starts, so the port is known and a failure can be returned
    // directly.
    mPort = port == 0 ? mServer->bind_to_any_port(host) : (mServer->bind_to_port(host, port) ? port : -1);
    if (mPort < 0) return -1;
    mThread = std::thread([this] { mServer->listen_after_bind(); });
    // stop() is lost on a server that has not begun to listen yet, and the join would then hang.
    for (int i = 0; i < 5000 && !mServer->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return mPort;
}

// listen_after_bind returns only once the server is stopped, so stop comes before the join. The
// joinable test lets the destructor call this again after an explicit stop.
void UpdateFileServer::stop() {
    mServer->stop();
    if (mThread.joinable()) mThread.join();
}

std::string UpdateFileServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + "/" + path;
}

std::vector<std::string> UpdateFileServer::rangesSeen() const {
    std::lock_guard lock(mMutex);
    // Returns a copy made under the lock, as handlers may be appending meanwhile.
    return mRanges;
}

}  // namespace orn::app
