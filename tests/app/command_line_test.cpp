#include <gtest/gtest.h>

#include "app/run_command.h"
#include "app/terminal_log.h"

namespace orn::app {
namespace {

TEST(RichText, TagsBecomeTerminalColoursOrVanish) {
    const std::string line = "<color=#33ddff><b>Object : </b></color><color=#eeeeee>hello</color>";
    EXPECT_EQ(richTextToTerminal(line, false), "Object : hello");
    EXPECT_EQ(richTextToTerminal(line, true),
              "\x1b[38;2;51;221;255m\x1b[1mObject : \x1b[22m\x1b[39m\x1b[39mhello\x1b[39m\x1b[0m")
        << "near-white text keeps the terminal's own foreground";
    EXPECT_EQ(richTextToTerminal("<color=pink>x</color>", false), "x");
    EXPECT_EQ(richTextToTerminal("a < b and <i>kept</i> <color=nonsense>y", false), "a < b and <i>kept</i> y");
    EXPECT_EQ(richTextToTerminal("plain", true), "plain") << "no escapes, no reset";
}

TEST(TerminalLine, SeverityPrefixesAreColouredOnATerminal) {
    using S = engine::LogSeverity;
    EXPECT_EQ(terminalLine(S::Error, "x", true), "\x1b[1;31merror:\x1b[0m x\n");
    EXPECT_EQ(terminalLine(S::Warning, "x", true), "\x1b[1;33mwarning:\x1b[0m x\n");
    EXPECT_EQ(terminalLine(S::Error, "x", false), "error: x\n");
    EXPECT_EQ(terminalLine(S::Info, "x", true), "x\n");
    EXPECT_EQ(parseLogLevel("warning"), S::Warning);
    EXPECT_EQ(parseLogLevel("Warning"), std::nullopt);
}

TEST(RunOptions, ParsesEveryOptionAndRefusesMistakes) {
    std::string error;
    auto options = parseRunOptions({"data", "--frames", "12", "--fps", "60", "--realtime", "--platform", "ios",
                                    "--streaming", "s", "--strict", "--log-level", "error"},
                                   error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->dataDir, "data");
    EXPECT_EQ(options->frames, 12);
    EXPECT_FLOAT_EQ(options->fps, 60);
    EXPECT_TRUE(options->realtime);
    EXPECT_EQ(options->platform, OrnPlatform::PlatformName::Ios);
    EXPECT_EQ(options->streamingDir, "s");
    EXPECT_TRUE(options->strict);
    EXPECT_EQ(options->logLevel, engine::LogSeverity::Error);

    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-1"}, {"--frames", "x"}, {"--fps", "0"},          {"--platform", "dos"}, {"--what"},
        {"a", "b"},   {"--streaming"},    {"--fps", "nan"},  {"--log-level", "loud"}, {"--log-level"},
    };
    for (const auto& args : bad) {
        error.clear();
        EXPECT_FALSE(parseRunOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
}  // namespace orn::app
