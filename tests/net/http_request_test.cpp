/*
 * Sends OrnNetwork_Http requests to servers run inside the test process and checks both ends: what
 * arrived on the wire and what the request's callback could read. A typical test builds a request
 * through the fixture, sends it with post() or get(), then steps onUpdate() by hand as a frame
 * loop would. The callback copies its readings into fields of the fixture, which the test inspects
 * afterwards. The fixture puts back the debug and platform switches that tests change.
 */
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include <unistd.h>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "core/config.h"
#include "core/log_capture.h"
#include "core/platform.h"
#include "engine/engine.h"
#include "engine/time.h"
#include "loopback_http_server.h"
#include "net/http.h"

namespace orn {
namespace {

// Each field on the wire, escaped twice: the URL-escaped Base64 cipher (see the cipher
// vectors) escaped again by the form encoding.
const std::string kDesFlag = "h%252Fg5xdtj7ho%253D=aeMk18nIKuU%253D";
// The inner escaping turns `/` into %2F and `=` into %3D; the outer one escapes the percent sign
// again, giving %252F and %253D. The single bare `=` separates name from value. Both constants end
// alike because both values are "1".
const std::string kField = "2S6TuS5vwppOjQtYPxK%252FWA%253D%253D=aeMk18nIKuU%253D";  // "12345678" = "1"
const char* const kNoTransfer =
    "Get the message text fails ! Because You don't create messages, so mHttpData is null !";

class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::instance().reset();
        // The order of the four flags has to match the std::tie in TearDown. All are bool, so a
        // swap would still compile and restore the wrong switches.
        saved = {OrnConfig::isDebug, OrnConfig::isDebugNetWork, OrnConfig::isDebugNetWorkFieldValues,
                 OrnPlatform::isEditorMode};
    }
    void TearDown() override {
        std::tie(OrnConfig::isDebug, OrnConfig::isDebugNetWork, OrnConfig::isDebugNetWorkFieldValues,
                 OrnPlatform::isEditorMode) = saved;
        engine::Engine::instance().reset();
    }

    // A request whose callback records what the readers say during the call.
    std::shared_ptr<OrnNetwork_Http> request(const std::string& path, std::function<void(OrnNetwork_Http&)> also = {}) {
        return requestTo(server.url(path), std::move(also));
    }
    std::shared_ptr<OrnNetwork_Http> requestTo(const std::string& url,
                                               std::function<void(OrnNetwork_Http&)> also = {}) {
        // The callback keeps its own copy of `also` but only a plain pointer to the fixture, so it
        // must not run after the test has ended. It counts and records before it calls `also`, so
        // a throw from there still leaves the call visible to the test.
        auto call = std::make_shared<OrnHostCall>([this, also](const Values& p) -> CallResult {
            auto r = p.at(0).objectAs<OrnNetwork_Http>();
            ++calls;
            hadError = r->isHasError();
            text = r->getDataAsText();
            error = r->getDataAsError();
            if (also) also(*r);
            return Values{};
        });
        return OrnNetwork_Http::sCreateRequest(url, std::make_shared<OrnDelegate>(Values{Value(HostCall(call))}));
    }
    // Steps the request once a frame (1 ms apart) until `done`; bounded to a few seconds.
    bool pump(OrnNetwork_Http& r, const std::function<bool()>& done) {
        // The condition is tested after the update, so at least one frame runs even if it already
        // holds. Both times are 0, so these frames feed no elapsed time to a time-out; tests that
        // need some pass the engine's times instead.
        for (int i = 0; i < 4000; ++i) {
            r.onUpdate(0, 0);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool pumpUntilCalled(OrnNetwork_Http& r) {
        return pump(r, [this] { return calls > 0; });
    }
    // Steps a few more frames, for what must not happen.
    void idle(OrnNetwork_Http& r) {
        for (int i = 0; i < 20; ++i) {
            r.onUpdate(0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    test::LoopbackHttpServer server;
    test::LogCapture log;
    std::tuple<bool, bool, bool, bool> saved;
    // Counts over the whole test, so a second wait has to compare with an exact number or set this
    // back to 0 first; pumpUntilCalled would otherwise return after one frame.
    int calls = 0;
    bool hadError = false;
    std::string text, error;
};

TEST_F(HttpRequestTest, PostAndGetCarryTheDoubleEscapedFormWithDesFlagLast) {
    auto post = request("/login");
    post->addField("12345678", "1");
    post->post();
    ASSERT_TRUE(pumpUntilCalled(*post));
    auto get = request("/query");
    get->addField("12345678", "1");
    get->get();
    ASSERT_TRUE(pump(*get, [this] { return calls == 2; }));
    auto bare = request("/bare");
    bare->get();
    ASSERT_TRUE(pump(*bare, [this] { return calls == 3; }));

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/login");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].body, kField + "&" + kDesFlag);
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].target, "/query?" + kField + "&" + kDesFlag);
    EXPECT_EQ(seen[1].body, "");
    EXPECT_EQ(seen[2].target, "/bare?" + kDesFlag) << "a GET without fields still carries DesFlag";
}

// The form is kept between sends while each send appends the flag, so the second body holds it
// twice.
TEST_F(HttpRequestTest, EachSendAddsAnotherDesFlag) {
    auto r = request("/twice");
    r->post();
    ASSERT_TRUE(pumpUntilCalled(*r));
    r->post();  // the callback was used up; the request is sent and watched all the same
    ASSERT_TRUE(pump(*r, [this] { return server.requests().size() == 2; }));
    EXPECT_EQ(server.requests()[1].body, kDesFlag + "&" + kDesFlag);
}

TEST_F(HttpRequestTest, CallbackRunsOnceAndTheAnswerIsReadableOnlyDuringIt) {
    server.setHandler(
        [](const httplib::Request&, httplib::Response& res) { res.set_content("{\"ok\":1}", "text/json"); });
    auto r = request("/once");
    r->post();
    ASSERT_TRUE(pumpUntilCalled(*r));
    EXPECT_FALSE(hadError);
    EXPECT_EQ(text, "{\"ok\":1}");
    EXPECT_EQ(error, "");
    idle(*r);
    EXPECT_EQ(calls, 1);
    // Emptied here so that the text expected below can come only from the readers called after the
    // callback.
    log.reset();
    EXPECT_FALSE(r->isHasError());
    EXPECT_EQ(r->getDataAsText(), "");
    EXPECT_TRUE(log.contains(kNoTransfer)) << "the transfer was disposed after the callback";
}

TEST_F(HttpRequestTest, FailuresReachTheCallbackAsErrorText) {
    server.setHandler([](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("boom", "text/plain");
    });
    int closedPort = 0;
    {
        // This server lives just long enough to be given a free port; once the scope ends nobody
        // listens there and a connect is refused.
        test::LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    struct Case {
        std::string url, errorPart;
    };
    // "onnect" lacks its first letter so that it matches with a capital or a small C.
    const Case cases[] = {{server.url("/fail"), "500"},
                          {"http://127.0.0.1:" + std::to_string(closedPort) + "/refused", "onnect"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        calls = 0;
        auto r = requestTo(c.url);
        r->get();
        ASSERT_TRUE(pumpUntilCalled(*r));
        EXPECT_TRUE(hadError);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_EQ(text, "");
    }
}

// A peer that answers one connection with bytes that are not HTTP, then hangs up.
class GarbagePeer {
public:
    GarbagePeer() {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so bind picks a free one and getsockname writes it back into addr.
        // Listening starts before the thread does, so a client can connect as soon as the
        // constructor returns, even if accept has not been reached yet.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (::bind(mSocket, reinterpret_cast<sockaddr*>(&addr), length) != 0 || ::listen(mSocket, 1) != 0 ||
            ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            throw std::runtime_error("cannot listen on loopback");
        mPort = ntohs(addr.sin_port);
        mThread = std::thread([this] {
            int peer = ::accept(mSocket, nullptr, nullptr);
            if (peer < 0) return;
            char request[4096];
            // The request is read before the answer goes out, because closing a socket with unread
            // input can reset the connection and discard the answer.
            [[maybe_unused]] auto got = ::recv(peer, request, sizeof request, 0);
            const char junk[] = "\x01\x02 not an answer\r\n\r\n\xff\xfe";
            // Minus one leaves out the string's closing zero. MSG_NOSIGNAL turns a client that has
            // hung up into an error return instead of a SIGPIPE, which would end the test process.
            [[maybe_unused]] auto sent = ::send(peer, junk, sizeof junk - 1, MSG_NOSIGNAL);
            ::close(peer);
        });
    }
    ~GarbagePeer() {
        ::shutdown(mSocket, SHUT_RDWR);  // ends a wait in accept
        // The thread has to end before the descriptor is closed, since accept may still be using
        // it.
        mThread.join();
        ::close(mSocket);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/"; }

private:
    int mSocket = -1;
    int mPort = 0;
    std::thread mThread;
};

TEST_F(HttpRequestTest, AnAnswerThatIsNotHttpIsAnError) {
    GarbagePeer peer;
    auto r = requestTo(peer.url());
    r->get();
    ASSERT_TRUE(pumpUntilCalled(*r));
    EXPECT_TRUE(hadError);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(text, "");
}

TEST_F(HttpRequestTest, TimeOutOfZeroAbandonsTheRequestSilently) {
    server.holdAnswers();
    auto r = request("/slow");
    r->post();
    // Waits until the server has the request, so that the time-out meets a transfer in progress.
    ASSERT_TRUE(pump(*r, [this] { return server.requests().size() == 1; }));
    r->setConnectTimeout(0);
    // A time-out of 0 is over at once, even on a frame with no elapsed time, and the callback is
    // not told.
    r->onUpdate(0, 0);
    log.reset();
    EXPECT_FALSE(r->isHasError());
    EXPECT_TRUE(log.contains(kNoTransfer));
    server.release();
    idle(*r);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpRequestTest, TimeOutCountsRealTimeWhileTheGameIsPaused) {
    server.holdAnswers();
    auto r = request("/paused");
    r->post();
    // Set after post(), because before a send there is no transfer for it to act on, as the misuse
    // test shows.
    r->setConnectTimeout(0.1f);
    engine::Time::setTimeScale(0);
    auto& e = engine::Engine::instance();
    int frames = 0;
    log.reset();
    // At 1/30 second a frame, 0.1 seconds are over after three or four frames. The limit of six
    // below leaves room for rounding, and 30 only ends the loop if the time-out never comes.
    while (frames < 30 && !log.contains(kNoTransfer)) {
        e.step(1.0f / 30);
        r->onUpdate(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        r->isHasError();  // logs once the transfer is gone
        ++frames;
    }
    EXPECT_LE(frames, 6) << "a time scale of 0 stopped the time-out";
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpRequestTest, ARequestWithoutATimeOutFailsAfterTheDefaultOne) {
    server.holdAnswers();
    // This static outlasts the test and the fixture does not save it, so it is put back by hand
    // before the checks. Unlike a time-out set on the request itself, this one is reported to the
    // callback.
    OrnNetwork_Http::sDefaultTimeout = 0.1f;
    auto r = request("/unanswered");
    r->post();
    auto& e = engine::Engine::instance();
    for (int frames = 0; frames < 30 && calls == 0; ++frames) {
        e.step(1.0f / 30);
        r->onUpdate(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    }
    OrnNetwork_Http::sDefaultTimeout = OrnNetwork_Http::kDefaultTimeout;
    EXPECT_EQ(calls, 1) << "the callback hears of it";
    EXPECT_TRUE(hadError);
    EXPECT_NE(error.find("no answer within 0.1 seconds"), std::string::npos) << error;
}

TEST_F(HttpRequestTest, ARaisingCallbackIsNotCalledAgain) {
    auto r = request("/raise", [](OrnNetwork_Http&) { throw std::runtime_error("script error"); });
    r->post();
    ASSERT_TRUE(pumpUntilCalled(*r));
    idle(*r);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("script error"));
}

TEST_F(HttpRequestTest, SendingAgainFromTheCallbackKeepsTheNewTransfer) {
    // The first transfer is disposed of after its callback. The one started inside the callback
    // has to survive that.
    auto r = request("/again", [](OrnNetwork_Http& self) { self.post(); });
    r->post();
    ASSERT_TRUE(pumpUntilCalled(*r));
    // The second send is watched and finishes (no callback is left to tell).
    ASSERT_TRUE(pump(*r, [&] { return r->getDataAsText() == "answer"; }));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpRequestTest, MisuseWritesTheDebugTextsWhenDebugIsOn) {
    struct Case {
        const char* text;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"HttpForm create fails !!", [] { OrnNetwork_Http().addField("a", "b"); }},
        {"send message fails ! send url is null !", [] { OrnNetwork_Http().post(); }},
        {"send message fails ! send url is null !", [] { OrnNetwork_Http::sCreateRequest("", nullptr)->get(); }},
        {"Set connect timeout fails ! Because You don't create messages, so mHttpData is null !",
         [] { OrnNetwork_Http::sCreateRequest("http://127.0.0.1:1/", nullptr)->setConnectTimeout(1); }},
        {kNoTransfer, [] { OrnNetwork_Http().getDataAsError(); }},
    };
    // Running with debug off as well makes the comparison demand silence there. The log is emptied
    // for each case because two of them expect the same text.
    for (bool debug : {true, false}) {
        OrnConfig::isDebug = debug;
        for (const auto& c : cases) {
            log.reset();
            c.act();
            EXPECT_EQ(log.contains(c.text), debug) << c.text;
        }
    }
}

TEST_F(HttpRequestTest, FieldsAreLoggedOnlyWhenAskedForAndReadablyOnlyInTheEditor) {
    OrnConfig::isDebugNetWork = true;
    OrnPlatform::isEditorMode = true;
    auto plain = request("/log");
    plain->addField("12345678", "1");
    plain->post();
    // Two fields although one was added: post() appended DesFlag. The line is expected before any
    // stepping, so it has to be written during the send itself.
    EXPECT_TRUE(log.contains("post -> " + server.url("/log") + " (2 fields"));
    EXPECT_FALSE(log.contains("12345678")) << "a field logged without its own switch";
    EXPECT_FALSE(log.contains("2S6TuS5vwppOjQtYPxK")) << "an enciphered field logged without its own switch";
    ASSERT_TRUE(pumpUntilCalled(*plain));
    OrnConfig::isDebugNetWorkFieldValues = true;
    for (bool editor : {true, false}) {
        for (const char* verb : {"post", "get"}) {
            SCOPED_TRACE(std::string(verb) + (editor ? " in the editor" : ""));
            OrnPlatform::isEditorMode = editor;
            log.reset();
            calls = 0;
            auto r = request("/log");
            r->addField("12345678", "1");
            // Compared as std::string because == on two char pointers would compare addresses.
            verb == std::string("post") ? r->post() : r->get();
            ASSERT_TRUE(pumpUntilCalled(*r));
            const std::string prefix = std::string(verb) + " -> " + server.url("/log") + "?";
            // The plain text is expected in the editor alone, the enciphered form in both modes,
            // and the key in neither.
            EXPECT_EQ(log.contains(prefix + "12345678=1&DesFlag=1"), editor);
            EXPECT_TRUE(log.contains(prefix + kField + "&" + kDesFlag));
            EXPECT_FALSE(log.contains(OrnNetwork_Http::desKeyIv())) << "the key was logged";
        }
    }
    // The switch for field values is still on, so this shows that it logs nothing without the
    // network switch.
    OrnConfig::isDebugNetWork = false;
    log.reset();
    auto quiet = request("/quiet");
    quiet->post();
    EXPECT_FALSE(log.contains("post -> "));
}

}  // namespace
}  // namespace orn
