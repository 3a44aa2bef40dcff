// A script logs in to the development web service over loopback and reads the decrypted
// answer in its callback (tests/lua/web/login.lua), on whichever Lua VM the host runs.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "app/devserver_web.h"
#include "host_fixture.h"
#include "net/http.h"

namespace orn::test {
namespace {

class WebLoginTest : public HostFixture {
protected:
    // The script must be on disk before the boot that runs it. The service can start afterwards,
    // because its port is only read when login() builds the address.
    void start(app::DevserverWebOptions options = {}) {
        std::ifstream in(std::filesystem::path(ORN_SOURCE_DIR) / "tests/lua/web/login.lua");
        std::stringstream source;
        source << in.rdbuf();
        writeLoose("Main.lua", source.str());
        ASSERT_TRUE(boot());
        web = std::make_unique<app::DevserverWeb>(options);
        std::string error;
        ASSERT_TRUE(web->start(error)) << error;
    }
    void TearDown() override {
        web.reset();
        // The key setting is static, so the different key one test sets would otherwise reach the
        // tests after it.
        OrnNetwork_Http::setDesKeyIv("73905846");
        HostFixture::TearDown();
    }
    // Frames (1 ms of real time apart) until the script's callback ran; bounded.
    bool login(const std::string& user, const std::string& password, const std::string& verb = "post") {
        // The values are pasted into single-quoted Lua strings, so a quote or backslash in them
        // would break the script.
        run("login('http://127.0.0.1:" + std::to_string(web->port()) + "/login', '" + user + "', '" + password +
            "', '" + verb + "')");
        // The sleeps alone give the service at least four seconds of real time before the login
        // counts as unanswered.
        for (int i = 0; i < 4000; ++i) {
            frames(1);
            if (run("return answered")[0].asBool()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool script(const std::string& expression) { return run("return " + expression)[0].asBool(); }

    std::unique_ptr<app::DevserverWeb> web;
};

TEST_F(WebLoginTest, TheScriptReadsTheDecryptedAnswer) {
    start();
    // The password holds a space, "&", "=" and "%", which would split or change the form if they
    // were sent unescaped.
    ASSERT_TRUE(login("勇者", "p@ss word&=%"));
    EXPECT_TRUE(script("failed == false")) << run("return errorText")[0].toString();
    EXPECT_TRUE(script("answerHas('user', '勇者') and answerHas('password', 'p@ss word&=%')"))
        << run("return tostring(answer)")[0].toString();
    EXPECT_TRUE(script("answerHas('path', '/login') and not answerHas('DesFlag', '1')"));
    // Gives a second, unwanted callback time to arrive before the calls are counted.
    frames(5);
    EXPECT_TRUE(script("calls == 1"));
    EXPECT_FALSE(log.contains("p@ss word")) << "a password reached the log";
}

TEST_F(WebLoginTest, AGetCarriesTheSameFormInItsQuery) {
    start();
    ASSERT_TRUE(login("hero", "a b&c", "get"));
    EXPECT_TRUE(script("failed == false and answerHas('user', 'hero') and answerHas('password', 'a b&c')"))
        << run("return tostring(answer)")[0].toString();
}

TEST_F(WebLoginTest, TheServiceAnswersWhatItWasToldTo) {
    app::DevserverWebOptions options;
    // The answer is compared whole below, so the script must get this text and not the echo of its
    // form.
    options.answer = R"({"code":7,"token":"t0k"})";
    start(options);
    ASSERT_TRUE(login("hero", "pw"));
    EXPECT_TRUE(script("answer == '{\"code\":7,\"token\":\"t0k\"}'")) << run("return tostring(answer)")[0].toString();
}

TEST_F(WebLoginTest, FailuresReachTheScriptAsErrors) {
    struct Case {
        const char* name;
        int failStatus;
        const char* clientKey;
        const char* errorPart;
    };
    // In the first case the service is told to answer 500. In the second it has no such order, but
    // the client encrypts with a key the service does not share, and that comes back as 400.
    const Case cases[] = {{"asked to fail", 500, "73905846", "500"}, {"another key", 0, "abcdefgh", "400"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::DevserverWebOptions options;
        options.failStatus = c.failStatus;
        start(options);
        OrnNetwork_Http::setDesKeyIv(c.clientKey);
        ASSERT_TRUE(login("hero", "pw"));
        EXPECT_TRUE(script("failed == true and answer == nil"));
        EXPECT_NE(run("return errorText")[0].toString().find(c.errorPart), std::string::npos)
            << run("return errorText")[0].toString();
        // Each case needs its own service and host; the service goes first, in the same order as
        // in TearDown.
        web.reset();
        resetHost();
    }
}

TEST_F(WebLoginTest, ACallbackThatRaisesIsLoggedAndNotCalledAgain) {
    start();
    // Set after start(), because the script's globals exist only once the host has booted.
    run("raiseInCallback = true");
    ASSERT_TRUE(login("hero", "pw"));
    // A callback that was tried again on later frames would raise the count above one.
    frames(20);
    EXPECT_TRUE(script("calls == 1"));
    EXPECT_TRUE(log.contains("a fault in the login callback"));
    run("raiseInCallback = false");
}

TEST_F(WebLoginTest, ADelayedAnswerOutlivedByTheTimeOutNeverCallsBack) {
    app::DevserverWebOptions options;
    // The delay runs in real time while the frames below run without sleeping, so the script's
    // time-out passes long before the answer.
    options.delay = std::chrono::milliseconds(3000);
    start(options);
    // Not sent through login(), which would wait for the callback that must not come here.
    run("login('http://127.0.0.1:" + std::to_string(web->port()) + "/login', 'hero', 'pw')");
    frames(200);  // 6.7 s of game time at the fixed step: past the script's 5 s time-out
    web->stop();  // ends the delay at once
    // Frames after the stop would deliver a late answer if the request could still call back.
    for (int i = 0; i < 50; ++i) frames(1);
    EXPECT_TRUE(script("calls == 0"));
}

}  // namespace
}  // namespace orn::test
