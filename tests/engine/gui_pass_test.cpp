/*
 * Tests the immediate-mode GUI by injecting input and stepping the engine. In one step onGUI runs
 * several times: once for each input event, then for Layout and for Repaint. The tests find a
 * control in GuiPass::lastFrame(), click at its centre, step again and read the form's counters or
 * the new record. Input has to be injected before the step that should see it, and a control's
 * place comes from an earlier step, so SetUp takes one.
 */
#include "engine/gui/gui_pass.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/gui/gizmos.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_behaviour.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

// A small form drawn each pass: a window with a label, a text field, a button, and the
// events it saw.
class Form : public GuiBehaviour {
public:
    std::string text;
    int clicks = 0;
    std::vector<GuiEventType> events;
    // Makes the window's body throw after its controls were drawn, while the window is still open.
    bool throwInWindow = false;

    void onGUI() override {
        // Noted before anything is drawn, so a pass counts even when the window's body throws.
        events.push_back(Gui::currentEvent().type);
        Gui::box({0, 0, 170, 60});
        Gui::window(7, {100, 50, 400, 300}, "", [&] {
            Gui::label("status", {{0, 1, 0, 1}, 9});
            Gui::textField(text, -100);
            Gui::sameRow();
            if (Gui::button("send", 90)) ++clicks;
            if (throwInWindow) throw std::runtime_error("broken form");
        });
    }
};

class GuiPassTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        form = SceneObject::create("ui")->addComponent<Form>();
        engine.step(0.02f);  // the form starts and is laid out once
    }

    // Gives the first item of the kind in the last frame, or null when none was drawn. The pointer
    // leads into that frame's record, so use it before the next step.
    const GuiItem* drawn(GuiItemKind kind) const {
        for (const GuiItem& item : GuiPass::lastFrame().drawn)
            if (item.kind == kind) return &item;
        return nullptr;
    }
    // An item of this kind must have been drawn in the last frame, since the result of drawn() is
    // used directly.
    glm::vec2 centreOf(GuiItemKind kind) const {
        const GuiItem* item = drawn(kind);
        return {item->rect.x + item->rect.width / 2, item->rect.y + item->rect.height / 2};
    }

    std::shared_ptr<Form> form;
};

TEST_F(GuiPassTest, TheRepaintPassRecordsWhatWasDrawnWhereAndHow) {
    const GuiItem* window = drawn(GuiItemKind::Window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rect.x, 100);
    EXPECT_EQ(window->rect.width, 400);
    const GuiItem* box = drawn(GuiItemKind::Box);
    ASSERT_NE(box, nullptr);
    // A window id of -1 marks an item drawn outside any window; the label further down carries the
    // 7 that the form passed to its window.
    EXPECT_EQ(box->windowId, -1);
    EXPECT_EQ(box->rect.width, 170);
    const GuiItem* label = drawn(GuiItemKind::Label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "status");
    EXPECT_EQ(label->windowId, 7);
    EXPECT_EQ(label->fontSize, 9);
    EXPECT_EQ(label->color, glm::vec4(0, 1, 0, 1));
    EXPECT_GE(label->rect.x, 100);  // inside the window
    const GuiItem* button = drawn(GuiItemKind::Button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect.width, 90);
    EXPECT_GT(button->rect.x, drawn(GuiItemKind::TextField)->rect.x);  // same row, to its right
    // These are the passes of the one step in SetUp: without input there is nothing ahead of
    // Layout and Repaint.
    EXPECT_EQ(form->events, (std::vector<GuiEventType>{GuiEventType::Layout, GuiEventType::Repaint}));
}

TEST_F(GuiPassTest, AClickOnTheButtonPressesItOnceAndAClickBesideItNever) {
    GuiPass::injectClick(centreOf(GuiItemKind::Button));
    engine.step(0.02f);
    EXPECT_EQ(form->clicks, 1);
    EXPECT_EQ(GuiPass::lastFrame().pressed, std::vector<std::string>{"send"});
    // A step without input: the list of pressed buttons describes a single frame and empties
    // again, while the form's own count stays at 1.
    engine.step(0.02f);
    EXPECT_EQ(form->clicks, 1);
    EXPECT_TRUE(GuiPass::lastFrame().pressed.empty());

    GuiPass::injectClick({5, 5});  // on the box, outside the window
    engine.step(0.02f);
    EXPECT_EQ(form->clicks, 1);
}

TEST_F(GuiPassTest, TextTypedAfterAClickOnTheFieldReachesItAndAnOutsideChangeShows) {
    // The click gives the field the focus in one step, and the text goes to the focused field in
    // the next.
    GuiPass::injectClick(centreOf(GuiItemKind::TextField));
    engine.step(0.02f);
    GuiPass::injectText("hello 世界");
    engine.step(0.02f);
    EXPECT_EQ(form->text, "hello 世界");
    // The string now changes behind the field's back. If the focused field went on with its own
    // copy of the text, the old words would come back and the "x" typed later would land behind
    // them.
    form->text.clear();  // while the field keeps the focus
    engine.step(0.02f);
    EXPECT_EQ(form->text, "");
    GuiPass::injectText("x");
    engine.step(0.02f);
    EXPECT_EQ(form->text, "x");
    EXPECT_EQ(drawn(GuiItemKind::TextField)->text, "x");
}

TEST_F(GuiPassTest, EachInputEventGetsAPassOfItsOwnBeforeLayoutAndRepaint) {
    // Drops the passes seen in SetUp. A click is two events, press and release, so together with
    // the key there are three input passes, and onGUI runs five times.
    form->events.clear();
    Input::injectKeyDown(KeyCode::Return);
    GuiPass::injectClick({1, 1});
    engine.step(0.02f);
    EXPECT_EQ(form->events,
              (std::vector<GuiEventType>{GuiEventType::KeyDown, GuiEventType::MouseDown, GuiEventType::MouseUp,
                                         GuiEventType::Layout, GuiEventType::Repaint}));
}

TEST_F(GuiPassTest, WhatOnGuiThrowsIsLoggedAndTheNextPassDrawsAgain) {
    // The exception leaves the body midway through an open window. It must not escape from step,
    // and the button drawn a frame later shows that the broken window does not spoil the next
    // pass.
    form->throwInWindow = true;
    engine.step(0.02f);
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("broken form"), std::string::npos);
    form->throwInWindow = false;
    engine.step(0.02f);
    EXPECT_NE(drawn(GuiItemKind::Button), nullptr);
}

TEST_F(GuiPassTest, ADisabledBehaviourDrawsNothingAndInputWaitsForNobody) {
    form->setEnabled(false);
    // The button's place is still known from the frame before the form was disabled. It has to be
    // read before the step, after which nothing is drawn and centreOf would have no item.
    GuiPass::injectClick(centreOf(GuiItemKind::Button));
    engine.step(0.02f);
    EXPECT_TRUE(GuiPass::lastFrame().drawn.empty());
    form->setEnabled(true);
    engine.step(0.02f);
    EXPECT_EQ(form->clicks, 0);  // the click was dropped, not kept for later
}

class LineDrawer : public GuiBehaviour {
public:
    void onDrawGizmos() override {
        // The colour is shared state that applies to the lines drawn after it, so it is set before
        // drawLine.
        Gizmos::color = {0, 1, 1, 1};
        Gizmos::drawLine({0, 0, 0}, {1, 0, 0});
    }
};

TEST_F(GuiPassTest, TheGizmoPassRunsInEditorModeOnly) {
    SceneObject::create("grid")->addComponent<LineDrawer>();
    engine.step(0.02f);
    EXPECT_TRUE(Gizmos::lines().empty());
    // The same object recorded no line in the step before; only this setting differs between the
    // two.
    Application::settings().isEditor = true;
    engine.step(0.02f);
    ASSERT_EQ(Gizmos::lines().size(), 1u);
    EXPECT_EQ(Gizmos::lines()[0].color, glm::vec4(0, 1, 1, 1));
    EXPECT_EQ(Gizmos::lines()[0].to, glm::vec3(1, 0, 0));
}

}  // namespace
}  // namespace orn::engine::testing
