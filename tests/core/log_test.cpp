/*
 * Pins the exact markup of each log category, then sends messages through the log functions and
 * reads them back through a capture. Together the tests cover the text a message turns into and
 * the severity it reaches the engine with.
 */
#include "core/log.h"

#include <gtest/gtest.h>

#include "log_capture.h"

namespace orn {
namespace {

using LogType = OrnLog::LogType;

TEST(OrnLogTest, EveryCategoryFormatsWithItsColourAndName) {
    struct Case {
        LogType type;
        const char* expected;
    };
    // None leaves the message bare. The other categories put a bold coloured name and " : " in
    // front and wrap the message in its own colour; whole strings are compared, so even a changed
    // space fails.
    const Case cases[] = {
        {LogType::None, "msg"},
        {LogType::Assets, "<color=yellow><b>Assets : </b></color><color=#eeeeee>msg</color>"},
        {LogType::Network, "<color=#99ff00><b>Network : </b></color><color=#eeeeee>msg</color>"},
        {LogType::Object, "<color=#33ddff><b>Object : </b></color><color=#eeeeee>msg</color>"},
        {LogType::Script, "<color=#dddddd><b>Script : </b></color><color=#eeeeee>msg</color>"},
        {LogType::UI, "<color=#00ff00><b>UI : </b></color><color=#eeeeee>msg</color>"},
        {LogType::World, "<color=#ff8800><b>World : </b></color><color=#eeeeee>msg</color>"},
        {LogType::Sound, "<color=#00ffff><b>Sound : </b></color><color=#eeeeee>msg</color>"},
        {LogType::Game, "<color=#ff8888><b>Game : </b></color><color=#eeeeee>msg</color>"},
        {LogType::Download, "<color=pink><b>Download : </b></color><color=#eeeeee>msg</color>"},
        {LogType::Other, "<color=white><b>Other : </b></color><color=#eeeeee>msg</color>"},
    };
    for (const auto& c : cases) EXPECT_EQ(OrnLog::format("msg", c.type), c.expected);
    EXPECT_EQ(OrnLog::colorArray[0], "");
}

TEST(OrnLogTest, SeveritiesAndValueForms) {
    // The capture must exist before the first call, since it hears nothing logged earlier.
    test::LogCapture log;
    OrnLog::Log("info", LogType::None);
    OrnLog::LogWarning(Value(12), LogType::None);
    OrnLog::LogError(Value(true), LogType::Game);
    auto lines = log.lines();
    // An assertion that stops the test, because the lines below index the vector.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].severity, engine::LogSeverity::Info);
    EXPECT_EQ(lines[0].text, "info");
    EXPECT_EQ(lines[1].severity, engine::LogSeverity::Warning);
    EXPECT_EQ(lines[1].text, "12");
    EXPECT_EQ(lines[2].severity, engine::LogSeverity::Error);
    // Building the expectation with format checks that LogError applies the category markup, and
    // that a boolean is written as "true".
    EXPECT_EQ(lines[2].text, OrnLog::format("true", LogType::Game));
}

}  // namespace
}  // namespace orn
