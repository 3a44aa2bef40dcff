/*
 * Checks the console component: how logged entries are capped and joined with their traces, how a
 * typed line becomes a posted command, and what the window draws. The ConsoleTest cases share one
 * console on a scene object in a newly reset engine, and the fixture's recorder keeps what the
 * console posts. Log entries made through engine::Log, injected keys, clicks and text take effect
 * in the step() that follows them, so a test steps before it looks at the result. The last test
 * calls the text clean-up function directly and needs no engine.
 */
#include "diagnostics/console.h"

#include <string>
#include <thread>

#include "diagnostics/console_command.h"
#include "diagnostics_fixture.h"
#include "engine/input.h"
#include "engine/scene/scene_object.h"
#include "engine/screen.h"

namespace orn::diagnostics::testing {
namespace {

using engine::GuiItemKind;
using engine::LogSeverity;

class ConsoleTest : public DiagnosticsTest {
protected:
    // The base SetUp goes first because it resets the engine; the console has to be created in the
    // engine that the test then steps.
    void SetUp() override {
        DiagnosticsTest::SetUp();
        console = engine::SceneObject::create("console")->addComponent<OrnConsole>();
    }
    std::shared_ptr<OrnConsole> console;
};

TEST_F(ConsoleTest, TheListKeepsTheNewest250EntriesAndShowsAnErrorsTraceRightAfterIt) {
    for (int i = 1; i <= 251; ++i) console->LogCallback("line " + std::to_string(i), "", LogSeverity::Info);
    ASSERT_EQ(console->logList().size(), 250u);
    EXPECT_EQ(console->logList().front().str, "line 2");
    EXPECT_EQ(console->logList().back().str, "line 251");

    // Two more entries push out two old ones, which leaves these at indexes 248 and 249. The trace
    // is appended as it is, its own leading newline separating it from the message, while a
    // warning's trace is dropped.
    console->LogCallback("boom", "\nstack traceback:\n\tgame.lua:3", LogSeverity::Error);
    console->LogCallback("careful", "ignored trace", LogSeverity::Warning);
    ASSERT_EQ(console->logList().size(), 250u);
    EXPECT_EQ(console->logList()[248].str, "boom\nstack traceback:\n\tgame.lua:3");
    EXPECT_EQ(console->logList()[248].type, 2);
    EXPECT_EQ(console->logList()[249].str, "careful");
    EXPECT_EQ(console->logList()[249].type, 1);
}

TEST_F(ConsoleTest, SendCmdPostsTheTrimmedLowerCasedCommandAndEmptiesTheLine) {
    struct Case {
        std::string typed;
        std::vector<std::string> posted;
    };
    // Outer spaces go, inner ones stay, and characters without a case pass unchanged. An empty
    // line posts no message at all, rather than an empty command.
    const Case cases[] = {
        {"  HELLO  ", {"hello"}},
        {"Open Bag 3", {"open bag 3"}},
        {"背包 OPEN", {"背包 open"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The recorder lives for the whole test, so without this the commands of earlier cases
        // would show up in the comparison.
        scripts->posted.clear();
        console->cmd = c.typed;
        console->SendCmd();
        EXPECT_EQ(postedCommands(), c.posted) << "typed '" << c.typed << "'";
        EXPECT_EQ(console->cmd, "");
    }
}

TEST_F(ConsoleTest, WithoutAScriptManagerNothingIsPostedAndTheLineStillEmpties) {
    // This removes the recorder from the registry, but the fixture's own pointer keeps it alive to
    // be inspected below.
    OrnObject::sClear();
    console->cmd = "hello";
    console->SendCmd();
    EXPECT_TRUE(scripts->posted.empty());
    EXPECT_EQ(console->cmd, "");
}

TEST_F(ConsoleTest, AHiddenConsoleDrawsNothingAndAnEmptyOneOnlyItsCommandRow) {
    step();
    EXPECT_EQ(drawn(GuiItemKind::Window), nullptr);

    console->Visible = true;
    step();
    const engine::GuiItem* window = drawn(GuiItemKind::Window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text, "");
    EXPECT_EQ(window->rect.x, OrnConsole::EDGE_X);
    EXPECT_EQ(window->rect.y, OrnConsole::EDGE_Y);
    // The margin is taken off on both sides, hence twice the edge.
    EXPECT_EQ(window->rect.width, engine::Screen::width() - 2 * OrnConsole::EDGE_X);
    EXPECT_EQ(window->rect.height, engine::Screen::height() - 2 * OrnConsole::EDGE_Y);
    std::vector<GuiItemKind> kinds;
    for (const auto& item : engine::GuiPass::lastFrame().drawn) kinds.push_back(item.kind);
    // The order counts as well as the kinds. No scroll view appears, because the list has no
    // entries yet.
    EXPECT_EQ(kinds, (std::vector<GuiItemKind>{GuiItemKind::Window, GuiItemKind::TextField, GuiItemKind::Button}));
    EXPECT_EQ(drawn(GuiItemKind::Button)->text, "发送");
    EXPECT_EQ(drawn(GuiItemKind::Button)->rect.width, 100);
}

TEST_F(ConsoleTest, EntriesAreLabelsInTheirKindsColours) {
    console->Visible = true;
    console->LogCallback("fine", "", LogSeverity::Info);
    console->LogCallback("odd", "", LogSeverity::Warning);
    console->LogCallback("bad", "", LogSeverity::Error);
    step();
    ASSERT_NE(drawn(GuiItemKind::ScrollView), nullptr);
    EXPECT_EQ(drawn(GuiItemKind::Label, "fine")->color, console->normalStyle.textColor);
    EXPECT_EQ(drawn(GuiItemKind::Label, "odd")->color, console->waringStyle.textColor);
    EXPECT_EQ(drawn(GuiItemKind::Label, "bad")->color, console->errorStyle.textColor);
}

TEST_F(ConsoleTest, TheReturnKeyAndTheSendButtonBothSend) {
    console->Visible = true;
    step();
    console->cmd = "First";
    // The command is set before the key, since the frame that sees Return sends what the line
    // holds at that time.
    engine::Input::injectKeyDown(engine::KeyCode::Return);
    step();
    console->cmd = "SECOND";
    step();
    // The click is aimed with the rectangle drawn in the step before, and its centre is worked out
    // before the next frame is drawn.
    engine::GuiPass::injectClick(centreOf(*drawn(GuiItemKind::Button, "发送")));
    step();
    EXPECT_EQ(postedCommands(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(ConsoleTest, TypedTextThenReturnPostsIt) {
    console->Visible = true;
    step();
    // The field is clicked in a frame of its own, so that it is already taking input when the text
    // arrives.
    engine::GuiPass::injectClick(centreOf(*drawn(GuiItemKind::TextField)));
    step();
    engine::GuiPass::injectText("Spawn Boss");
    step();
    EXPECT_EQ(console->cmd, "Spawn Boss");
    engine::Input::injectKeyDown(engine::KeyCode::Return);
    step();
    EXPECT_EQ(postedCommands(), std::vector<std::string>{"spawn boss"});
    EXPECT_EQ(console->cmd, "");
    // One more frame, so that the field is drawn from the emptied line.
    step();
    EXPECT_EQ(drawn(GuiItemKind::TextField)->text, "");
}

TEST_F(ConsoleTest, TheEngineLogReachesTheListFromAnyThreadOnTheMainThreadsNextPass) {
    engine::Log::warning("from the main thread");
    std::thread worker([] {
        for (int i = 0; i < 100; ++i) engine::Log::info("from a worker " + std::to_string(i));
        engine::Log::error("worker failed");
    });
    // Joining before the check means that all 102 messages (1 + 100 + 1) have been logged while
    // the list is still empty.
    worker.join();
    EXPECT_TRUE(console->logList().empty());  // nothing is touched off the main thread
    step();
    ASSERT_EQ(console->logList().size(), 102u);
    EXPECT_EQ(console->logList().front().str, "from the main thread");
    EXPECT_EQ(console->logList().front().type, 1);
    EXPECT_EQ(console->logList().back().str, "worker failed");
    EXPECT_EQ(console->logList().back().type, 2);
}

TEST(ConsoleCommandText, TrimsWhiteSpaceAndLowerCasesLetters) {
    EXPECT_EQ(consoleCommandText(" \tHELLO\r\n"), "hello");
    EXPECT_EQ(consoleCommandText("   "), "");
    EXPECT_EQ(consoleCommandText("Give Gold 100"), "give gold 100");
}

}  // namespace
}  // namespace orn::diagnostics::testing
