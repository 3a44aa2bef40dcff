// The line renderer's points, widths and colours, and the AR plane tracking a test feeds.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ar/ar_plane_tracking.h"
#include "engine/engine_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/screen.h"

namespace orn::engine {
namespace {

class LineRendererTest : public testing::EngineTest {};

TEST_F(LineRendererTest, WidthAndColourRunFromStartToEndOverThePoints) {
    auto line = SceneObject::create("line")->addComponent<LineRenderer>();
    line->setPositionCount(5);
    line->startWidth = 1;
    line->endWidth = 3;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 0};
    struct Case {
        int index;
        float width;
        glm::vec4 color;
    };
    // With five points, index i lies i / 4 of the way along: index 2 gets the width 1 + 0.5 * (3 -
    // 1) = 2 and the colour halfway between both ends, alpha included.
    for (const Case c : {Case{0, 1, {1, 0, 0, 1}}, Case{2, 2, {0.5f, 0, 0.5f, 0.5f}}, Case{4, 3, {0, 0, 1, 0}}}) {
        SCOPED_TRACE(c.index);
        EXPECT_FLOAT_EQ(line->widthAt(c.index), c.width);
        EXPECT_EQ(line->colorAt(c.index), c.color);
    }
    // Valid indices run from 0 to the count minus one, so 5 is the first one past the end. A
    // negative count is reported as a bad argument, not as a bad index.
    EXPECT_THROW(line->widthAt(5), std::out_of_range);
    EXPECT_THROW(line->setPosition(-1, {}), std::out_of_range);
    EXPECT_THROW(line->setPositionCount(-1), std::invalid_argument);
    // With a single point, index / (count - 1) would be 0 / 0, so this count needs an answer of
    // its own.
    line->setPositionCount(1);
    EXPECT_FLOAT_EQ(line->widthAt(0), 1) << "a single point has the start width";
}

TEST_F(LineRendererTest, LocalPointsMoveWithTheObjectAndWorldPointsStay) {
    auto line = SceneObject::create("line")->addComponent<LineRenderer>();
    line->transform().setPosition({10, 0, 0});
    line->transform().setEulerAngles({0, 90, 0});
    // A new line already has two points, which is why index 1 can be set without a call to
    // setPositionCount.
    EXPECT_EQ(line->positionCount(), 2);
    line->setPosition(1, {0, 0, 2});
    EXPECT_EQ(line->worldPosition(1), glm::vec3(0, 0, 2));
    // The stored point stays (0, 0, 2) but is now read as local. The turn of 90 degrees about y
    // carries +z to +x, giving (2, 0, 0), and the object's position adds 10 to x.
    line->useWorldSpace = false;
    const glm::vec3 moved = line->worldPosition(1);
    EXPECT_NEAR(moved.x, 12, 1e-5);
    EXPECT_NEAR(moved.z, 0, 1e-5);
}

class ArPlaneTrackingTest : public testing::EngineTest {
protected:
    // A main camera 10 above the origin, looking straight down.
    void SetUp() override {
        // The base class resets the engine, so it has to run first: a reset after the lines below
        // would take the camera away again.
        EngineTest::SetUp();
        Screen::setResolution(800, 600, false);
        auto eye = SceneObject::create("eye");
        eye->setTag("MainCamera");
        eye->addComponent<Camera>();
        eye->transform().setPosition({0, 10, 0});
        eye->transform().setEulerAngles({90, 0, 0});
    }
    // The middle of the 800 x 600 screen set above. Its ray runs straight down the y axis, so it
    // meets a level plane at x = 0, z = 0.
    static glm::vec2 centre() { return {400, 300}; }
};

TEST_F(ArPlaneTrackingTest, HitTestsMeetTrackedPlanesInsideTheirExtentNearestFirst) {
    ASSERT_TRUE(ArPlaneTracking::addPlane({"floor", {0, 0, 0}, glm::quat(1, 0, 0, 0), {4, 4}}));
    // The table is centred at x = 0.5 and 2 wide, so it still covers x = 0. The ray from above
    // meets it at y = 1, one unit before the floor, which fixes both the order of the hits and the
    // difference in their distances.
    ASSERT_TRUE(ArPlaneTracking::addPlane({"table", {0.5f, 1, 0}, glm::quat(1, 0, 0, 0), {2, 2}}));
    auto hits = ArPlaneTracking::hitTest(centre());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].anchorIdentifier, "table");
    EXPECT_NEAR(hits[0].position.y, 1, 1e-4);
    EXPECT_NEAR(hits[1].distance - hits[0].distance, 1, 1e-4);
    EXPECT_EQ(hits[1].anchorIdentifier, "floor");
    // Moved aside, the table no longer lies under the centre of the screen.
    ASSERT_TRUE(ArPlaneTracking::updatePlane({"table", {3, 1, 0}, glm::quat(1, 0, 0, 0), {2, 2}}));
    hits = ArPlaneTracking::hitTest(centre());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].anchorIdentifier, "floor");
    ASSERT_TRUE(ArPlaneTracking::removePlane("floor"));
    EXPECT_TRUE(ArPlaneTracking::hitTest(centre()).empty());
    engine.reset();
    EXPECT_TRUE(ArPlaneTracking::planes().empty());
    EXPECT_TRUE(ArPlaneTracking::hitTest(centre()).empty()) << "no main camera, no hit";
}

TEST_F(ArPlaneTrackingTest, ListenersHearEachChangeUntilTheyUnsubscribe) {
    std::vector<std::string> heard;
    int second = 0;
    // Builds a listener that writes its prefix and the plane's identifier. The prefix is captured
    // by copy because the parameter is gone once note returns, while the journal is shared by
    // reference.
    auto note = [&heard](std::string what) {
        return [&heard, what](const ArPlaneAnchor& p) { heard.push_back(what + " " + p.identifier); };
    };
    const int first = ArPlaneTracking::subscribe({note("added"), note("updated"), note("removed")});
    // The listener captures second by reference and reads it only when called; by then subscribe
    // has returned and the id is in place. It removes itself during its first notification, so
    // "second b" must not turn up, and the other listener must go on hearing events.
    second = ArPlaneTracking::subscribe({[&](const ArPlaneAnchor& p) {
                                             heard.push_back("second " + p.identifier);
                                             ArPlaneTracking::unsubscribe(second);  // while it is told
                                         },
                                         nullptr, nullptr});
    ArPlaneTracking::addPlane({"a"});
    ArPlaneTracking::addPlane({"b"});
    // This call and the two after it are refused: each returns false, notifies nobody and logs one
    // error, which makes the three counted at the end.
    EXPECT_FALSE(ArPlaneTracking::addPlane({"a"})) << "already tracked";
    EXPECT_FALSE(ArPlaneTracking::updatePlane({"z"}));
    EXPECT_FALSE(ArPlaneTracking::removePlane("z"));
    ArPlaneTracking::updatePlane({"a"});
    ArPlaneTracking::removePlane("b");
    ArPlaneTracking::unsubscribe(first);
    // The plane is still removed, but no listener is left, so "removed a" is absent from the
    // expected list.
    ArPlaneTracking::removePlane("a");
    EXPECT_EQ(heard, (std::vector<std::string>{"added a", "second a", "added b", "updated a", "removed b"}));
    EXPECT_EQ(errors().size(), 3u);
}

}  // namespace
}  // namespace orn::engine
