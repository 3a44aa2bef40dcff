// A game script talks to the devserver's game endpoint through the network module: check
// ids from the shared generator, replies from the devserver's table, both prefix widths.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "../script/host_fixture.h"
#include "app/devserver_game.h"
#include "net/socket.h"

namespace orn::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error.
std::string readSource(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DevserverExchangeTest : public HostFixture {
protected:
    void TearDown() override {
        HostFixture::TearDown();
        // The width is a static shared by the whole process, so a test that sets it to 2 must not
        // leave it for the next one.
        OrnNetwork_Socket::MessageLenthTypeLen = 4;
    }

    app::DevserverGameOptions options(int width, uint64_t seed) {
        app::DevserverGameOptions o;
        o.prefixLength = width;
        o.checkIds = true;
        o.checkIdSeed = seed;
        std::string error;
        // Message 1 gets the fixed bytes as its reply, and other messages are echoed.
        EXPECT_TRUE(app::loadReplyTable(R"({"replies": {"1": "00 00 02 CA FE"}, "otherwise": "echo"})", o, error))
            << error;
        return o;
    }

    // Boots the client script against `server`, its generator seeded with `clientSeed`, and
    // steps frames until the exchange ends or the devserver drops the client.
    void play(app::DevserverGame& server, uint64_t clientSeed) {
        const fs::path scripts = fs::path(ORN_SOURCE_DIR) / "tests/lua/net";
        writeLoose("Main.lua", readSource(scripts / "devserver_client.lua"));
        writeLoose("devserver_connection.lua", readSource(scripts / "devserver_connection.lua"));
        // The port and seed reach the client as a small generated script, so the file has to be
        // written before boot, and the server started before play is called.
        writeLoose("devserver_endpoint.lua",
                   "return {port = " + std::to_string(server.port()) + ", seed = " + std::to_string(clientSeed) + "}");
        // A failed assertion returns only from play; the calling test goes on to its own checks.
        ASSERT_TRUE(boot());
        // Gives up after 3000 frames, at least three seconds with the sleeps. Running out of
        // frames reports nothing here, so callers have to check the outcome themselves.
        for (int i = 0; i < 3000 && !run("return exchange.done")[0].asBool() && server.stats().dropped == 0; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(DevserverExchangeTest, AScriptExchangesMessagesWithCheckIds) {
    for (int width : {4, 2}) {
        SCOPED_TRACE("prefix width " + std::to_string(width));
        // Set before the client boots, because both sides must agree on the width; the server gets
        // the same value in its options.
        OrnNetwork_Socket::MessageLenthTypeLen = width;
        app::DevserverGame server(options(width, 4242));
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
        play(server, 4242);
        EXPECT_TRUE(run("return exchange.done")[0].asBool());
        // Joining the list makes a failed check print the script's own complaints.
        EXPECT_EQ(run("return table.concat(exchange.failures, '; ')")[0].asString(), "");
        EXPECT_EQ(run("return exchange.replies")[0].asInteger(), 2);
        auto stats = server.stats();
        EXPECT_EQ(stats.frames, 2u);
        EXPECT_EQ(stats.checkIdFailures, 0u);
        server.stop();
        // The next width boots the scripts again, so it needs a fresh host.
        resetHost();
    }
}

TEST_F(DevserverExchangeTest, TheDevserverDropsAClientWhoseCheckIdsDoNotFollowTheSeed) {
    app::DevserverGame server(options(4, 4242));
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    // The client's seed is one off the server's 4242, so its check ids do not match. One failure
    // is counted and no reply arrives, which shows the drop comes at the first bad id.
    play(server, 4243);
    EXPECT_EQ(server.stats().checkIdFailures, 1u);
    EXPECT_EQ(run("return exchange.replies")[0].asInteger(), 0);
}

TEST(DevserverReplyTableTest, MalformedTablesAreRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {"[1]", "not a JSON object"},
        {R"({"replies": {"x1": "echo"}})", "not a message id"},
        {R"({"replies": {"70000": "echo"}})", "not a message id"},
        {R"({"replies": {"1": "0g"}})", "not hex bytes"},
        {R"({"replies": {"1": "00 01"}})", "not hex bytes"},
        {R"({"replies": {"1": 5}})", "must be a string"},
        {R"({"otherwise": "zz"})", "not hex bytes"},
    };
    // The table also covers well-formed input that is still refused: "00 01" is valid hex but only
    // two bytes, while the three bytes of "01:00:02" are accepted below.
    for (const auto& c : cases) {
        app::DevserverGameOptions o;
        std::string error;
        EXPECT_FALSE(app::loadReplyTable(c.json, o, error)) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << " -> " << error;
    }
    app::DevserverGameOptions o;
    std::string error;
    ASSERT_TRUE(
        app::loadReplyTable(R"({"replies": {"0x10": "echo", "2": "01:00:02"}, "otherwise": "none"})", o, error));
    // A key may be written in hex, so "0x10" is message 16. Bytes may be separated by colons as
    // well as spaces, and "none" leaves no default reply.
    EXPECT_TRUE(o.replies.at(16).echo);
    EXPECT_EQ(o.replies.at(2).body, (std::vector<uint8_t>{1, 0, 2}));
    EXPECT_FALSE(o.otherwise);
}

}  // namespace
}  // namespace orn::test
