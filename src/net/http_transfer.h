#pragma once
// One HTTP GET or form POST on the client library's multi interface. It advances only when
// polled (once a frame, from the main thread), so no thread of ours is involved; destroying
// it aborts the transfer.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/io_wait.h"

namespace orn {

class HttpTransfer {
public:
    // Answers larger than this end the transfer with an error rather than filling memory.
    static constexpr size_t kMaxBody = size_t(64) << 20;

    static std::unique_ptr<HttpTransfer> get(const std::string& url);
    // The body goes as application/x-www-form-urlencoded.
    static std::unique_ptr<HttpTransfer> post(const std::string& url, const std::string& body);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Moves the transfer on without waiting; true once it has finished, well or not.
    bool poll();
    bool isDone() const { return mDone; }
    // Ends a transfer still running as failed with `why`; the connection goes with the object.
    void abandon(const std::string& why);
    // Empty when the transfer succeeded with a status below 400; else what went wrong
    // ("Couldn't connect to server: ...", "HTTP/1.1 500 Internal Server Error").
    const std::string& error() const { return mError; }
    const std::string& body() const { return mBody; }

private:
    struct Handles;
    explicit HttpTransfer(const std::string& url);
    // A replayed transfer: no connection, its answer comes from the recording.
    HttpTransfer() = default;
    static std::unique_ptr<HttpTransfer> sent(const std::string& method, const std::string& url,
                                              const std::string& body);
    void advance();
    void start();
    void finish(int code);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);

    std::unique_ptr<Handles> mHandles;
    std::string mBody;
    std::string mStatusLine;
    std::string mError;
    char mErrorDetail[256] = {};
    bool mTooLarge = false;
    bool mDone = false;
    engine::IoWait mWait{engine::IoWaitKind::WebRequest, true};
    uint32_t mNumber = 0;  // counts the run's requests, from 1, to pair each with its recorded answer
};

}  // namespace orn
