#pragma once
// The web service half of `orn devserver`: answers GET and form POST on 127.0.0.1 the way
// the game's web services do. Each form field arrives escaped twice; it is form-decoded,
// then URL-unescaped, Base64-decoded and DES-decrypted; "DesFlag" must decrypt to "1".
// The answer is JSON, DES-enciphered and in Base64, so scripts read it with
// OrnNetwork_Http.DecryptDes(text, false). Requests are answered on the server's threads.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace orn::app {

struct DevserverWebOptions {
    int port = 0;                        // 0: an ephemeral port (see DevserverWeb::port)
    std::string answer;                  // a JSON object answered to every good request; empty: the echo answer
    std::chrono::milliseconds delay{0};  // wait before each answer, for time-out tests
    int failStatus = 0;                  // non-zero: answer every request with this HTTP status
    std::string desKeyIv = "73905846";
};

class DevserverWeb {
public:
    // Longest delay the options may ask for.
    static constexpr std::chrono::milliseconds kMaxDelay{60000};

    // Throws std::invalid_argument for an answer that is not a JSON object, a delay out of
    // range, a failure status outside 400..599 or a bad key (the message never shows the key).
    static void check(const DevserverWebOptions& options);
    // check()s the options first.
    explicit DevserverWeb(DevserverWebOptions options);
    ~DevserverWeb();
    DevserverWeb(const DevserverWeb&) = delete;
    DevserverWeb& operator=(const DevserverWeb&) = delete;

    // Binds 127.0.0.1 and starts answering; false with `error` set when the port is taken.
    bool start(std::string& error);
    // Ends waiting delays and stops answering; also done on destruction.
    void stop();
    int port() const { return mPort; }

private:
    void answer(const httplib::Request& req, httplib::Response& res);
    // Waits out the delay; false when stop() came first.
    bool waitDelay();

    DevserverWebOptions mOptions;
    std::unique_ptr<httplib::Server> mServer;
    std::thread mThread;
    int mPort = 0;
    std::mutex mMutex;
    std::condition_variable mStopped;
    bool mStopping = false;
};

}  // namespace orn::app
