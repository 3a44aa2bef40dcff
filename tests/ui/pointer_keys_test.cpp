/*
 * Feeds injected mouse, touch, wheel and key input to the UI camera and checks the exact sequence
 * of events its listeners hear. Injected input takes effect when a frame is stepped; the listeners
 * then append lines to one shared journal. take() returns those lines and empties the journal, so
 * a check covers just what happened since the previous take(), and some calls exist only to
 * discard setup events such as a hover. The last test leaves the UI out and checks the input state
 * of the engine directly.
 */
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/physics/box_collider.h"
#include "ui/ui_event_listener.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

using engine::Input;
using engine::KeyCode;

// Two buttons side by side, each journaling what its listener hears.
class PointerKeysTest : public UITest {
protected:
    // At 200 wide and centred at -200 and 200, the buttons span -300..-100 and 100..300, leaving a
    // gap between them.
    void SetUp() override {
        UITest::SetUp();
        left = button("left", {-200, 0, 0});
        right = button("right", {200, 0, 0});
    }
    std::shared_ptr<UIWidget> button(const std::string& name, glm::vec3 at) {
        auto w = widget<UIWidget>(name);
        w->SetDimensions(200, 80);
        w->transform().setLocalPosition(at);
        w->setDepth(1);
        // The pointer finds a widget through its collider, so the button needs one to hear pointer
        // events.
        w->addCollider();
        auto l = UIEventListener::Get(w->sceneObject());
        // Copied into each handler, so it outlives this call. It holds the fixture's pointer, and
        // since both buttons write to the same journal, the order of events between them can be
        // checked too.
        auto note = [this](const std::string& what) { journal.push_back(what); };
        l->onHover = [note](engine::SceneObject& o, bool over) { note((over ? "over " : "out ") + o.name()); };
        l->onPress = [note](engine::SceneObject& o, bool down) { note((down ? "press " : "release ") + o.name()); };
        l->onClick = [note](engine::SceneObject& o) { note("click " + o.name()); };
        l->onSelect = [note](engine::SceneObject& o, bool on) { note((on ? "select " : "deselect ") + o.name()); };
        // The amount is cut to a whole number so that 3 is journaled as "3" and not with decimals.
        l->onScroll = [note](engine::SceneObject& o, float d) {
            note("scroll " + o.name() + " " + std::to_string(int(d)));
        };
        l->onKey = [note](engine::SceneObject& o, KeyCode k) {
            note("key " + o.name() + " " + std::string(engine::keyCodeName(k)));
        };
        l->onDragStart = [note](engine::SceneObject& o) { note("drag " + o.name()); };
        // A null dragged object is journaled as "-" instead of being dereferenced.
        l->onDragOver = [note](engine::SceneObject& o, engine::SceneObject* d) {
            note("dragover " + o.name() + " by " + (d ? d->name() : "-"));
        };
        l->onDragOut = [note](engine::SceneObject& o, engine::SceneObject* d) {
            note("dragout " + o.name() + " by " + (d ? d->name() : "-"));
        };
        l->onDrop = [note](engine::SceneObject& o, engine::SceneObject* d) {
            note("drop " + d->name() + " on " + o.name());
        };
        l->onDragEnd = [note](engine::SceneObject& o) { note("dragend " + o.name()); };
        return w;
    }
    // Injected input is not seen before the next frame, hence the step; the events of that one
    // frame are in the journal on return.
    void pointAt(glm::vec2 at) {
        Input::injectMousePosition(at);
        step();
    }
    // Each change of the button gets its own frame, so a press and the release after it are
    // handled separately.
    void mouseButton(bool down) {
        Input::injectMouseButton(0, down);
        step();
    }
    // The exchange hands out the collected lines and leaves an empty journal for the next check.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    std::shared_ptr<UIWidget> left, right;
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(PointerKeysTest, TheMouseHoversInAndOutAsItEntersAndLeavesWidgets) {
    // A point well above both buttons, which are 80 high around the middle of the screen.
    const glm::vec2 empty{640, 650};
    // Moving straight from one button to the other takes one frame, and leaving the old one is
    // reported before entering the new one.
    struct Step {
        glm::vec2 at;
        Lines heard;
    } steps[] = {
        {onScreen(*left), {"over left"}},
        {onScreen(*left, {30, 10, 0}), {}},  // still inside: nothing new
        {onScreen(*right), {"out left", "over right"}},
        {empty, {"out right"}},
        {empty, {}},
    };
    for (const auto& s : steps) {
        pointAt(s.at);
        EXPECT_EQ(take(), s.heard) << s.at.x << "," << s.at.y;
    }
    // The hovered object is held weakly and is emptied once the pointer is over nothing.
    EXPECT_TRUE(UICamera::hoveredObject.expired());
}

TEST_F(PointerKeysTest, TheLastHitIsWhereThePointerMetTheCollider) {
    // Off-centre but within the half sizes 100 and 40, so a hit point that was merely the widget's
    // centre would fail the test.
    const glm::vec2 at = onScreen(*right, {-60, 25, 0});
    pointAt(at);
    EXPECT_EQ(UICamera::lastHit.collider, right->collider());
    // Projecting the world hit point back to the screen must give the pointer position again.
    const glm::vec3 back = camera->worldToScreenPoint(UICamera::lastHit.point);
    EXPECT_NEAR(back.x, at.x, 0.01);
    EXPECT_NEAR(back.y, at.y, 0.01);
    EXPECT_EQ(UICamera::lastWorldPosition, UICamera::lastHit.point);
}

TEST_F(PointerKeysTest, TheWheelScrollsTheWidgetUnderThePointer) {
    pointAt(onScreen(*right));
    // Discards the hover that came from moving onto the button.
    take();
    Input::injectMouseScroll(2);
    Input::injectMouseScroll(1);  // one frame's steps add up
    step();
    EXPECT_EQ(take(), Lines{"scroll right 3"});
    step();  // no wheel: no scroll
    EXPECT_EQ(take(), Lines{});
    pointAt({640, 650});
    take();
    // The pointer is over nothing now, so this wheel step has no receiver.
    Input::injectMouseScroll(-1);
    step();
    EXPECT_EQ(take(), Lines{});
}

TEST_F(PointerKeysTest, AMouseClickPressesSelectsAndClicksWithTheMouseThresholds) {
    const glm::vec2 at = onScreen(*left);
    pointAt(at);
    take();
    mouseButton(true);
    mouseButton(false);
    EXPECT_EQ(take(), (Lines{"press left", "select left", "release left", "click left"}));
    // Moved past the mouse's drag threshold (4) but under the touches' (40): a drag, no click.
    mouseButton(true);
    // 12 pixels also stay inside the 200-wide button, so the missing click comes from the drag and
    // not from leaving the widget.
    pointAt(at + glm::vec2(12, 0));
    mouseButton(false);
    // There is no second "select left": the button is still selected from the first click.
    EXPECT_EQ(take(), (Lines{"press left", "drag left", "release left", "dragend left"}));
    // Pressing the other button moves the selection.
    pointAt(onScreen(*right));
    take();
    mouseButton(true);
    mouseButton(false);
    // The selection changes on the press, not on the click: the old object is deselected, then the
    // new one selected, both before the release.
    EXPECT_EQ(take(), (Lines{"press right", "deselect left", "select right", "release right", "click right"}));
}

TEST_F(PointerKeysTest, DraggingOverAnotherWidgetEntersLeavesAndDropsOnIt) {
    Input::injectTouch(0, onScreen(*left), engine::TouchPhase::Began);
    // 60 pixels exceed the touch threshold of 40, so the drag starts here while the finger is
    // still over the left button, whose half width is 100.
    Input::injectTouch(0, onScreen(*left) + glm::vec2(60, 0), engine::TouchPhase::Moved);
    Input::injectTouch(0, onScreen(*right), engine::TouchPhase::Moved);
    Input::injectTouch(0, onScreen(*right), engine::TouchPhase::Ended);
    // The four touch phases were injected up front, and four frames are stepped to play them out.
    step(4);
    // The dragged widget counts as lying over itself at first, so it hears its own dragout but no
    // dragover before it. The drop arrives after the release and before the end of the drag.
    EXPECT_EQ(take(), (Lines{"press left", "select left", "drag left", "dragout left by left", "dragover right by left",
                             "release left", "drop left on right", "dragend left"}));
}

TEST_F(PointerKeysTest, KeysGoToTheSelectedObjectAndTheSubmitKeyClicksIt) {
    // Down and up are injected before a single step, so a handler must cope with both in the same
    // frame.
    auto key = [this](KeyCode k) {
        Input::injectKeyDown(k);
        Input::injectKeyUp(k);
        step();
    };
    key(KeyCode::A);  // nothing selected yet
    EXPECT_EQ(take(), Lines{});
    // A tap selects the right button; without a selection, keys have no receiver, as the check
    // above shows.
    engine::Input::injectTap(onScreen(*right));
    step(2);
    take();
    std::vector<std::string> navigated;
    UICamera::onNavigate = [&](engine::SceneObject& o, KeyCode k) {
        navigated.push_back(o.name() + " " + std::string(engine::keyCodeName(k)));
    };
    // The submit key is expected to press, release and click the selected object first and then
    // still arrive as an ordinary key.
    struct Case {
        KeyCode key;
        Lines heard;
    } cases[] = {
        {KeyCode::A, {"key right A"}},
        {KeyCode::UpArrow, {"key right UpArrow"}},
        {KeyCode::Escape, {"key right Escape"}},
        {KeyCode::Return, {"press right", "release right", "click right", "key right Return"}},
    };
    for (const auto& c : cases) {
        key(c.key);
        EXPECT_EQ(take(), c.heard) << engine::keyCodeName(c.key);
    }
    // Arrow and Escape keys are reported as navigation on top of the normal key event; A and
    // Return are not.
    EXPECT_EQ(navigated, (std::vector<std::string>{"right UpArrow", "right Escape"}));
    // The tap above was a touch, so it is the keys that switched the scheme.
    EXPECT_EQ(UICamera::currentScheme, ControlScheme::Controller);
}

TEST_F(PointerKeysTest, TheClassWideHandlersHearEveryObjectsEventsFirst) {
    UICamera::genericHandlers.onClick = [this](engine::SceneObject& o) { journal.push_back("any click " + o.name()); };
    // Just click and hover get a class-wide handler here, so press, select and release appear once
    // in the expected lines.
    UICamera::genericHandlers.onHover = [this](engine::SceneObject& o, bool over) {
        journal.push_back(std::string(over ? "any over " : "any out ") + o.name());
    };
    pointAt(onScreen(*left));
    mouseButton(true);
    mouseButton(false);
    pointAt({640, 650});
    EXPECT_EQ(take(), (Lines{"any over left", "over left", "press left", "select left", "release left",
                             "any click left", "click left", "any out left", "out left"}));
}

TEST_F(PointerKeysTest, TheInputSourcesCanBeReplaced) {
    engine::Input::injectTap(onScreen(*right));
    step(2);
    take();
    // Replaces the key source itself: B counts as pressed although nothing was injected.
    UICamera::input.GetKeyDown = [](KeyCode k) { return k == KeyCode::B; };
    step();
    EXPECT_EQ(take(), Lines{"key right B"});
    UICamera::input.GetKeyDown = nullptr;  // an empty source: nothing pressed
    // Injected on purpose: with the source empty there is no fallback to the engine's input, so C
    // must not be heard.
    Input::injectKeyDown(KeyCode::C);
    step();
    EXPECT_EQ(take(), Lines{});
}

TEST_F(PointerKeysTest, HoverLongerThanTheDelayShowsATooltipUntilThePointerLeaves) {
    // The delay lasts about three frames. pointAt runs one and step(4) four more, about 0.17 s in
    // all, which leaves a margin.
    uiCamera->tooltipDelay = 0.1f;  // frames are 1/30 s
    // Returns the listener that button() already filled, so the hover handler still journals
    // beside the new tooltip handler.
    auto l = UIEventListener::Get(left->sceneObject());
    l->onTooltip = [this](engine::SceneObject& o, bool show) {
        journal.push_back(std::string(show ? "tip " : "untip ") + o.name());
    };
    pointAt(onScreen(*left));
    step(4);
    EXPECT_EQ(take(), (Lines{"over left", "tip left"}));
    EXPECT_EQ(UICamera::tooltipObject.lock().get(), &left->sceneObject());
    pointAt({640, 650});
    // The tooltip closes before the hover ends, and both happen in the single frame of pointAt.
    EXPECT_EQ(take(), (Lines{"untip left", "out left"}));
}

TEST(MouseInput, PositionStaysScrollLastsOneFrameAndButtonsAreTheMouseKeys) {
    auto& engine = engine::Engine::instance();
    // Input state is shared by the whole process, so the test resets it here and again at the end
    // to keep other tests independent of it.
    engine.reset();
    Input::injectMousePosition({10, 20});
    Input::injectMouseScroll(1.5f);
    Input::injectMouseButton(1, true);
    Input::injectMouseButton(7, true);                   // no such button: ignored
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0, 0));  // not before the next frame
    engine.step(0.1f);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));
    EXPECT_EQ(Input::mouseScrollDelta(), 1.5f);
    // Button 1 and KeyCode::Mouse1 are two names for the same state, so both queries must agree.
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_TRUE(Input::getKey(KeyCode::Mouse1));
    engine.step(0.1f);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));
    EXPECT_EQ(Input::mouseScrollDelta(), 0);
    // "Down" is true just in the frame of the press, while the held state lasts because no release
    // was injected.
    EXPECT_FALSE(Input::getMouseButtonDown(1));
    EXPECT_TRUE(Input::getMouseButton(1));
    engine.reset();
}

}  // namespace
}  // namespace orn::ui::testing
