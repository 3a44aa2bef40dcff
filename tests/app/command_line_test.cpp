/*
 * Pins down how command-line text becomes options and how log text becomes terminal output. The
 * parsers return an empty optional and fill in an error string when they refuse their arguments,
 * while runDevserver reports the same kind of mistake as exit code 2. The key tests change the
 * process environment, which both parsers read, so they have to leave ORN_DES_KEY unset for the
 * tests that expect defaults.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/devserver_command.h"
#include "app/run_command.h"
#include "app/terminal_log.h"

namespace orn::app {
namespace {

TEST(RichText, TagsBecomeTerminalColoursOrVanish) {
    // Two colour tags, one of them near white, with a bold tag nested in the first.
    const std::string line = "<color=#33ddff><b>Object : </b></color><color=#eeeeee>hello</color>";
    EXPECT_EQ(richTextToTerminal(line, false), "Object : hello");
    // #33ddff becomes the decimal triple 51;221;255. Closing tags undo only their own attribute,
    // 22 for bold and 39 for the colour, and a full reset ends the line.
    EXPECT_EQ(richTextToTerminal(line, true),
              "\x1b[38;2;51;221;255m\x1b[1mObject : \x1b[22m\x1b[39m\x1b[39mhello\x1b[39m\x1b[0m")
        << "near-white text keeps the terminal's own foreground";
    EXPECT_EQ(richTextToTerminal("<color=pink>x</color>", false), "x");
    // Only recognised tags are removed: a lone "<" and <i> stay as text, while a colour tag with
    // an unknown colour still vanishes, even when it is never closed.
    EXPECT_EQ(richTextToTerminal("a < b and <i>kept</i> <color=nonsense>y", false), "a < b and <i>kept</i> y");
    EXPECT_EQ(richTextToTerminal("plain", true), "plain") << "no escapes, no reset";
}

TEST(TerminalLine, SeverityPrefixesAreColouredOnATerminal) {
    using S = engine::LogSeverity;
    EXPECT_EQ(terminalLine(S::Error, "x", true), "\x1b[1;31merror:\x1b[0m x\n");
    EXPECT_EQ(terminalLine(S::Warning, "x", true), "\x1b[1;33mwarning:\x1b[0m x\n");
    EXPECT_EQ(terminalLine(S::Error, "x", false), "error: x\n");
    // Info lines get neither a prefix nor a colour.
    EXPECT_EQ(terminalLine(S::Info, "x", true), "x\n");
    EXPECT_EQ(parseLogLevel("warning"), S::Warning);
    // Level names are matched exactly, unlike the log categories, which accept any case.
    EXPECT_EQ(parseLogLevel("Warning"), std::nullopt);
}

TEST(RunOptions, ParsesEveryOptionAndRefusesMistakes) {
    std::string error;
    // The one argument that is not an option, "data", is the data folder.
    auto options = parseRunOptions({"data", "--frames", "12", "--fps", "60", "--fast", "--platform", "ios",
                                    "--streaming", "s", "--strict", "--log-level", "error"},
                                   error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->dataDir, "data");
    EXPECT_EQ(options->frames, 12);
    EXPECT_FLOAT_EQ(options->fps, 60);
    EXPECT_TRUE(options->fast);
    // Without --watchdog there is no limit at all, which differs from a limit of zero.
    EXPECT_FALSE(options->watchdogSeconds);
    EXPECT_EQ(parseRunOptions({"--watchdog", "2.5"}, error)->watchdogSeconds, 2.5);
    // The list is split at commas and each name is brought to its canonical spelling: "game"
    // becomes "Game" and "NONE" becomes "None".
    EXPECT_EQ(parseRunOptions({"--log-category", "game,Network,NONE"}, error)->logCategories,
              (std::set<std::string>{"Game", "Network", "None"}));
    EXPECT_TRUE(parseRunOptions({"--debug-net"}, error)->debugNet);
    EXPECT_EQ(parseRunOptions({"--record", "run.tape"}, error)->recordFile, "run.tape");
    EXPECT_EQ(parseRunOptions({"--replay", "run.tape"}, error)->replayFile, "run.tape");
    // Paced in real time unless asked otherwise; --realtime, the old switch, names the default.
    EXPECT_FALSE(parseRunOptions({}, error)->fast);
    // Given after --fast, --realtime takes it back.
    EXPECT_FALSE(parseRunOptions({"--fast", "--realtime"}, error)->fast);
    EXPECT_EQ(options->platform, OrnPlatform::PlatformName::Ios);
    EXPECT_EQ(options->streamingDir, "s");
    EXPECT_TRUE(options->strict);
    EXPECT_EQ(options->logLevel, engine::LogSeverity::Error);

    // Covers missing values, values out of range, unknown names and a second data folder. "nan"
    // and "inf" parse as floating-point numbers and need a check of their own, "Game," ends in an
    // empty category, and --record excludes --replay.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "x"},
        {"--fps", "0"},
        {"--platform", "dos"},
        {"--what"},
        {"a", "b"},
        {"--streaming"},
        {"--fps", "nan"},
        {"--log-level", "loud"},
        {"--log-level"},
        {"--watchdog", "-1"},
        {"--watchdog", "x"},
        {"--watchdog", "inf"},
        {"--log-category", "Gaem"},
        {"--log-category", "Game,"},
        {"--log-category"},
        {"--record"},
        {"--record", "a.tape", "--replay", "b.tape"},
    };
    for (const auto& args : bad) {
        // Cleared each time, so that a message left by the previous case cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(parseRunOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

// The key comes from --des-key, else ORN_DES_KEY; a bad one is refused without showing it.
TEST(DesKeyOption, CommandLineBeatsTheEnvironmentAndBadKeysAreRefused) {
    std::string error;
    ::unsetenv("ORN_DES_KEY");
    EXPECT_FALSE(parseRunOptions({}, error)->desKey);
    ::setenv("ORN_DES_KEY", "envkey12", 1);
    // The accepted keys here are 8 characters long, the size of a DES key.
    EXPECT_EQ(parseRunOptions({}, error)->desKey, "envkey12");
    EXPECT_EQ(parseRunOptions({"--des-key", "cmdkey12"}, error)->desKey, "cmdkey12");
    EXPECT_EQ(parseDevserverOptions({}, error)->web.desKeyIv, "envkey12");
    EXPECT_EQ(parseDevserverOptions({"--des-key", "cmdkey12"}, error)->web.desKeyIv, "cmdkey12");
    ::setenv("ORN_DES_KEY", "secret-but-long", 1);
    EXPECT_FALSE(parseRunOptions({}, error));
    // The message has to name the variable, since the user typed no option that could be blamed,
    // but must not contain its value.
    EXPECT_NE(error.find("ORN_DES_KEY"), std::string::npos) << error;
    EXPECT_EQ(error.find("secret-but-long"), std::string::npos) << error;
    ::unsetenv("ORN_DES_KEY");
    for (const auto& args : std::vector<std::vector<std::string>>{{"--des-key", "short"}, {"--des-key"}}) {
        error.clear();
        EXPECT_FALSE(parseRunOptions(args, error));
        EXPECT_FALSE(error.empty());
        // The rejected value is itself the word "short", so the message cannot use that word in
        // its explanation either.
        EXPECT_EQ(error.find("short"), std::string::npos) << error;
    }
}

// Checks each --web option once with a valid value, then the limits around them.
TEST(DevserverOptions, ParsesEveryOptionAndRefusesMistakes) {
    std::string error;
    auto options = parseDevserverOptions(
        {"--web-port", "8080", "--web-answer", R"({"code":1})", "--web-delay", "250", "--web-fail", "503"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->web.port, 8080);
    EXPECT_EQ(options->web.answer, R"({"code":1})");
    EXPECT_EQ(options->web.delay.count(), 250);
    EXPECT_EQ(options->web.failStatus, 503);
    // This default shows only while neither --des-key nor ORN_DES_KEY supplies a key.
    EXPECT_EQ(options->web.desKeyIv, "73905846");

    // Port 70000 exceeds the 16-bit range, a delay of 60001 is too long, and 200 is not a failure
    // status. "[1]" is valid JSON but not an object, and "{" does not parse.
    const std::vector<std::vector<std::string>> bad = {
        {"--web-port", "70000"}, {"--web-port"},          {"--web-delay", "-1"}, {"--web-delay", "60001"},
        {"--web-fail", "200"},   {"--web-answer", "[1]"}, {"--web-answer", "{"}, {"--what"},
    };
    for (const auto& args : bad) {
        error.clear();
        EXPECT_FALSE(parseDevserverOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(DevserverOptions, MistakesAreUsageErrorsBeforeAnythingListens) {
    // Options with a missing value, numbers that are out of range or malformed, and a reply file
    // that does not exist.
    const std::vector<std::vector<std::string>> bad = {
        {"--game-port"},     {"--game-port", "70000"},  {"--game-port", "-1"}, {"--game-prefix", "3"},
        {"--check-id-seed"}, {"--check-id-seed", "x1"}, {"--replies"},         {"--replies", "/no/such/file"},
        {"--what"},
    };
    for (const auto& args : bad) EXPECT_EQ(runDevserver(args), 2) << args[0];
}

TEST(DevserverOptions, FileServerMistakesAndNonLoopbackHostsAreRefusedBeforeServing) {
    const std::vector<std::vector<std::string>> mistakes = {
        {"--files-host", "10.0.0.1"},
        {"--files-host", "0.0.0.0"},
        {"--files-port", "70000"},
        {"--files-port", "x"},
        {"--cut-after", "-1"},
        {"--files-delay", "soon"},
        {"--root", "/no/such/folder"},
        {"--bogus"},
        {"--root"},
    };
    for (const auto& args : mistakes) EXPECT_EQ(runDevserver(args), 2) << args.front();
}

}  // namespace
}  // namespace orn::app
