#include <gtest/gtest.h>

#include "app/devserver_command.h"
#include "app/run_command.h"
#include "app/terminal_log.h"

namespace orn::app {
namespace {

TEST(RichText, TagsBecomeTerminalColoursOrVanish) {
    const std::string line = "<color=#33ddff><b>Object : </b></color><color=#eeeeee>hello</color>";
    EXPECT_EQ(richTextToTerminal(line, false), "Object : hello");
    EXPECT_EQ(richTextToTerminal(line, true),
              "\x1b[38;2;51;221;255m\x1b[1mObject : \x1b[22m\x1b[39m\x1b[38;2;238;238;238mhello\x1b[39m\x1b[0m");
    EXPECT_EQ(richTextToTerminal("<color=pink>x</color>", false), "x");
    EXPECT_EQ(richTextToTerminal("a < b and <i>kept</i> <color=nonsense>y", false), "a < b and <i>kept</i> y");
    EXPECT_EQ(richTextToTerminal("plain", true), "plain") << "no escapes, no reset";
}

TEST(RunOptions, ParsesEveryOptionAndRefusesMistakes) {
    std::string error;
    auto options = parseRunOptions(
        {"data", "--frames", "12", "--fps", "60", "--realtime", "--platform", "ios", "--streaming", "s"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->dataDir, "data");
    EXPECT_EQ(options->frames, 12);
    EXPECT_FLOAT_EQ(options->fps, 60);
    EXPECT_TRUE(options->realtime);
    EXPECT_EQ(options->platform, OrnPlatform::PlatformName::Ios);
    EXPECT_EQ(options->streamingDir, "s");

    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-1"}, {"--frames", "x"}, {"--fps", "0"},   {"--platform", "dos"},
        {"--what"},   {"a", "b"},         {"--streaming"},   {"--fps", "nan"},
    };
    for (const auto& args : bad) {
        error.clear();
        EXPECT_FALSE(parseRunOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(DevServerOptions, MistakesAndNonLoopbackHostsAreRefusedBeforeServing) {
    const std::vector<std::vector<std::string>> mistakes = {
        {"--host", "10.0.0.1"},
        {"--host", "0.0.0.0"},
        {"--port", "70000"},
        {"--port", "x"},
        {"--cut-after", "-1"},
        {"--delay", "soon"},
        {"--root", "/no/such/folder"},
        {"--bogus"},
        {"--root"},
    };
    for (const auto& args : mistakes) EXPECT_EQ(devServer(args), 2) << args.front();
}

}  // namespace
}  // namespace orn::app
