/*
 * Sends injected taps and touches through the engine's input and checks which widgets hear about
 * them, and in what order. The listeners and the class-wide hooks write into one journal, so a
 * single comparison covers both the receivers and the sequence. A test sets up overlapping,
 * disabled or hidden buttons, injects input, steps the engine so that it is delivered, and then
 * reads the journal. The closing test works without widgets and follows the touch list frame by
 * frame.
 */
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/physics/box_collider.h"
#include "ui/ui_event_listener.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

class EventsTest : public UITest {
protected:
    // The journal entries carry the scene object's name, so that name is what the expected lists
    // must contain.
    std::shared_ptr<UIWidget> button(const std::string& name, glm::vec3 at, int depth) {
        auto w = widget<UIWidget>(name);
        w->SetDimensions(200, 80);
        w->transform().setLocalPosition(at);
        w->setDepth(depth);
        w->addCollider();
        auto listener = UIEventListener::Get(w->sceneObject());
        listener->onClick = [this](engine::SceneObject& o) { journal.push_back("click " + o.name()); };
        listener->onPress = [this](engine::SceneObject& o, bool down) {
            journal.push_back(std::string(down ? "press " : "release ") + o.name());
        };
        return w;
    }
    // Two steps are needed because the Began and Ended of one injected tap are seen a frame apart;
    // after a single step there would be a press but no click yet.
    void tap(glm::vec2 at) {
        engine::Input::injectTap(at);
        step(2);
    }
    std::vector<std::string> journal;
};

TEST_F(EventsTest, ATapOnAButtonPressesReleasesAndClicksItAndTheHooksSeeIt) {
    auto ok = button("ok", {0, 0, 0}, 1);
    UIEventListener::OnAnyUIClick = [this](engine::SceneObject& o) { journal.push_back("any click " + o.name()); };
    UIEventListener::OnAnyUIPress = [this](engine::SceneObject& o) { journal.push_back("any press " + o.name()); };
    tap(onScreen(*ok));
    // A hook runs before the listener's own callback. The press hook stays silent on release,
    // otherwise a second "any press ok" would stand before "release ok".
    EXPECT_EQ(journal,
              (std::vector<std::string>{"any press ok", "press ok", "release ok", "any click ok", "click ok"}));
}

TEST_F(EventsTest, APressOutsideEveryWidgetReachesNothing) {
    button("ok", {0, 0, 0}, 1);
    UIEventListener::OnAnyUIClick = [this](engine::SceneObject& o) { journal.push_back("any click " + o.name()); };
    // The button lies about the screen's centre, so a point near the corner misses it. The hook
    // must stay silent as well.
    tap({10, 10});
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventsTest, TheDeepestOverlappingWidgetTakesTheTap) {
    auto back = button("back", {0, 0, 0}, 1);
    button("front", {50, 0, 0}, 5);
    // The back button spans x -100 to 100 and the front one -50 to 150, so 30 lies in both. Depth
    // 5 wins over depth 1, and the loser gets no events.
    tap(onScreen(*back, {30, 0, 0}));  // where both overlap
    EXPECT_EQ(journal, (std::vector<std::string>{"press front", "release front", "click front"}));
}

TEST_F(EventsTest, AWidgetWhoseHitCheckRefusesThePointLetsItThroughToTheOneBelow) {
    auto back = button("back", {0, 0, 0}, 1);
    auto front = button("front", {50, 0, 0}, 5);
    std::vector<glm::vec3> asked;
    // The front widget takes only its right half (world x above its own position).
    front->hitCheck = [&](const glm::vec3& world) {
        asked.push_back(world);
        return world.x > front->transform().position().x;
    };
    // Here x is 30, below the front widget's 50, so its check refuses. The next tap is at 50 + 80
    // = 130, past the back widget's edge at 100, so the front one alone can take it.
    tap(onScreen(*back, {30, 0, 0}));   // in the front widget's left half
    tap(onScreen(*front, {80, 0, 0}));  // in its right half
    EXPECT_EQ(journal, (std::vector<std::string>{"press back", "release back", "click back", "press front",
                                                 "release front", "click front"}));
    ASSERT_FALSE(asked.empty());
    // The check receives world coordinates, not screen pixels or the widget's local ones.
    EXPECT_NEAR(asked.front().x, back->transform().transformPoint({30, 0, 0}).x, 1e-3f);
}

TEST_F(EventsTest, AHitCheckMayDestroyWidgetsAndResetItselfDuringTheHitTest) {
    // Held weakly, so the test itself does not keep the object alive and expired() can show that
    // it is gone.
    std::weak_ptr<engine::SceneObject> back = button("back", {0, 0, 0}, 1)->sceneObjectPtr();
    auto front = button("front", {50, 0, 0}, 5);
    front->hitCheck = [&](const glm::vec3&) {
        engine::destroyImmediate(back.lock());  // the widget found so far goes
        // This clears the function while it is still running, so nothing captured may be used
        // after it.
        front->hitCheck = nullptr;
        return false;
    };
    // The front widget refuses and the back one no longer exists, so the result must be null
    // rather than the candidate found earlier.
    EXPECT_EQ(UICamera::Raycast(onScreen(*front, {-20, 0, 0})), nullptr);  // where both overlapped
    EXPECT_TRUE(back.expired());
    EXPECT_EQ(front->hitCheck, nullptr);
}

TEST_F(EventsTest, AReleaseAfterMovingPastTheThresholdIsNoClick) {
    auto ok = button("ok", {0, 0, 0}, 1);
    const glm::vec2 at = onScreen(*ok);
    engine::Input::injectTouch(0, at, engine::TouchPhase::Began);
    engine::Input::injectTouch(0, at + glm::vec2(90, 0), engine::TouchPhase::Moved);
    // The finger comes back to where it started, so the distance at release is zero; the earlier
    // move of 90 has to be remembered. That move stays inside the button's half width of 100, so
    // leaving the widget is not what cancels the click.
    engine::Input::injectTouch(0, at + glm::vec2(0, 0), engine::TouchPhase::Ended);
    step(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"press ok", "release ok"}));
}

TEST_F(EventsTest, AClickOnAListenerWithADisabledColliderReachesOnlyTheHook) {
    auto ok = button("ok", {0, 0, 0}, 1);
    UIEventListener::OnAnyUIClick = [this](engine::SceneObject& o) { journal.push_back("any click " + o.name()); };
    ok->collider()->enabled = false;
    tap(onScreen(*ok));
    EXPECT_TRUE(journal.empty());  // a disabled collider is not hit
    // Calling the listener directly skips the hit test. The hook still fires, but the listener's
    // own onClick is held back by the disabled collider.
    UIEventListener::Get(ok->sceneObject())->OnClick();
    EXPECT_EQ(journal, std::vector<std::string>{"any click ok"});
}

TEST_F(EventsTest, AnInactiveWidgetOrOneOnAnotherLayerIsNotHit) {
    auto ok = button("ok", {0, 0, 0}, 1);
    ok->sceneObject().setActive(false);
    tap(onScreen(*ok));
    // Active again, so the second tap can be stopped by the culling mask alone.
    ok->sceneObject().setActive(true);
    camera->cullingMask = 1 << 5;  // the camera sees layer 5 only
    tap(onScreen(*ok));
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventsTest, TheColliderFollowsTheWidget) {
    auto ok = button("ok", {0, 0, 0}, 1);
    ok->autoResizeBoxCollider = true;
    ok->SetDimensions(400, 80);
    EXPECT_EQ(ok->collider()->size.x, 400);
    // 180 lies outside the old half width of 100 but inside the new one of 200, so a collider that
    // had not followed would miss this tap.
    tap(onScreen(*ok, {180, 0, 0}));
    EXPECT_EQ(journal.back(), "click ok");
}

TEST(TouchInput, ABeganAndEndedInjectedTogetherAreSeenOneFrameApart) {
    engine::Engine::instance().reset();
    // Both phases are queued at once, yet a step shows one of them. The ended touch stays for one
    // frame and is gone in the next.
    engine::Input::injectTap({5, 6});
    engine::Engine::instance().step(0.1f);
    ASSERT_EQ(engine::Input::touches().size(), 1u);
    EXPECT_EQ(engine::Input::touches()[0].phase, engine::TouchPhase::Began);
    engine::Engine::instance().step(0.1f);
    ASSERT_EQ(engine::Input::touches().size(), 1u);
    EXPECT_EQ(engine::Input::touches()[0].phase, engine::TouchPhase::Ended);
    engine::Engine::instance().step(0.1f);
    EXPECT_TRUE(engine::Input::touches().empty());
    engine::Input::injectTouch(3, {1, 1}, engine::TouchPhase::Moved);  // no such finger down
    engine::Engine::instance().step(0.1f);
    EXPECT_TRUE(engine::Input::touches().empty());
    engine::Engine::instance().reset();
}

}  // namespace
}  // namespace orn::ui::testing
