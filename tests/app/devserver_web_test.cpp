/*
 * Sends real HTTP requests over loopback to a DevserverWeb and checks how it decodes enciphered
 * forms and answers them. Each server is started first and then asked for its port, which the
 * client connects to. Requests have to be enciphered with the same key as the server's options,
 * and the body of a successful answer is deciphered with that key too.
 */
#include "app/devserver_web.h"

#include <string>

#include <httplib.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "net/field_cipher.h"
#include "net/http.h"

namespace orn::app {
namespace {

// Has to equal the default key of DevserverWebOptions, because the first test starts its server
// with default options.
const std::string kKey = "73905846";

// A form as the requests put it on the wire: the field cipher, then the form encoding.
std::string form(const OrnNetwork_Http::Form& plain) {
    // Names and values are enciphered one by one. The cipher call already escapes its output, and
    // encodeForm escapes it again, so the server has to undo two layers.
    OrnNetwork_Http::Form enciphered;
    for (const auto& [name, value] : plain)
        enciphered.emplace_back(field_cipher::encrypt(name, true, kKey), field_cipher::encrypt(value, true, kKey));
    return OrnNetwork_Http::encodeForm(enciphered);
}

TEST(DevserverWeb, DecodesEachFieldTwiceAndRequiresDesFlag) {
    DevserverWeb web({});
    std::string error;
    ASSERT_TRUE(web.start(error)) << error;
    httplib::Client client("127.0.0.1", web.port());
    const std::string contentType = "application/x-www-form-urlencoded";
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // The good case carries non-ASCII text and the form's own delimiters, which survive only if
    // both layers are undone. The bad ones lack DesFlag, set it to 0, send a field in the clear,
    // or skip the second escaping.
    const Case cases[] = {
        {"good", form({{"user", "勇者"}, {"pass", "a&b=c%d+e"}, {"DesFlag", "1"}}), 200},
        {"no DesFlag", form({{"user", "hero"}}), 400},
        {"DesFlag 0", form({{"user", "hero"}, {"DesFlag", "0"}}), 400},
        {"plain field", "user=hero&" + form({{"DesFlag", "1"}}), 400},
        {"escaped once only", field_cipher::encrypt("user", true, kKey) + "=x&" + form({{"DesFlag", "1"}}), 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = client.Post("/login", c.body, contentType);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << res->body;
        // Refusals are judged by their status alone; only the good case has an answer to decipher.
        if (c.status != 200) continue;
        auto answer = nlohmann::json::parse(*field_cipher::decrypt(res->body, false, kKey));
        EXPECT_EQ(answer["code"], 0);
        EXPECT_EQ(answer["path"], "/login");
        // The echoed fields leave out DesFlag, which marks the request and is not part of its
        // data.
        EXPECT_EQ(answer["fields"], nlohmann::json({{"user", "勇者"}, {"pass", "a&b=c%d+e"}}));
    }
    auto query = client.Get("/q?" + form({{"DesFlag", "1"}}));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->status, 200) << "GET queries are decoded the same way";
}

TEST(DevserverWeb, AnswersFailuresAndConfiguredJson) {
    DevserverWebOptions failing;
    failing.failStatus = 503;
    DevserverWebOptions configured;
    configured.answer = R"({"token":"abc"})";
    configured.desKeyIv = "abcdefgh";
    // One server is set to fail and the other to give a fixed answer under a key of its own.
    for (const auto& options : {failing, configured}) {
        DevserverWeb web(options);
        std::string error;
        ASSERT_TRUE(web.start(error)) << error;
        httplib::Client client("127.0.0.1", web.port());
        // The field name is enciphered as well as the value, with the key of the server under
        // test.
        OrnNetwork_Http::Form enciphered = {{field_cipher::encrypt("DesFlag", true, options.desKeyIv),
                                             field_cipher::encrypt("1", true, options.desKeyIv)}};
        auto res = client.Post("/x", OrnNetwork_Http::encodeForm(enciphered), "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        // The request is valid in both rounds, so the 503 comes from the option and not from a
        // decoding error.
        if (options.failStatus) {
            EXPECT_EQ(res->status, 503);
        } else {
            EXPECT_EQ(res->status, 200);
            // The deciphered body equals the configured text character for character.
            EXPECT_EQ(field_cipher::decrypt(res->body, false, options.desKeyIv), options.answer);
        }
    }
}

// Validation works on the options alone, with no server started. Each object has one bad value: a
// 4-character key, a JSON array as answer, a redirect status and a negative delay.
TEST(DevserverWeb, RefusesBadOptions) {
    DevserverWebOptions badKey, badAnswer, badStatus, badDelay;
    badKey.desKeyIv = "1234";
    badAnswer.answer = "[]";
    badStatus.failStatus = 302;
    badDelay.delay = std::chrono::milliseconds(-5);
    for (const auto& o : {badKey, badAnswer, badStatus, badDelay})
        EXPECT_THROW(DevserverWeb::check(o), std::invalid_argument);
}

}  // namespace
}  // namespace orn::app
