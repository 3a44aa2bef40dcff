// The motion components run by engine frames: the carousel, the follow camera, the cubic curve,
// the camera-to-camera carry and the billboard.

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.h"
#include "scene/circle_motion.h"
#include "scene/face_target.h"
#include "scene/orn_bezier.h"
#include "scene/orn_camera_transformer.h"
#include "scene/orn_smooth_look.h"
#include "scene_fixture.h"

namespace orn::scene {
namespace {

using engine::Transform;

// Compares component by component, so a failure names the axis that is off. The default tolerance
// leaves room for float error from the trigonometry and normalising behind the expected values.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angles run in the XZ plane from +x towards +z, so 90 degrees lies straight along +z from the
// centre. The carousel tests rely on this convention for their expected positions.
glm::vec3 onCircle(glm::vec3 center, float radius, float radians) {
    return center + radius * glm::vec3(std::cos(radians), 0, std::sin(radians));
}

using CarouselTest = SceneFixture;

// Slots start at 90 degrees and go down by 360 / count in whole degrees. For 7 the step is 51, not
// 51.43: 90, 39, -12, -63, -114, -165, and then -216, which gains 360 and becomes 144. With 4
// slots the last one lands exactly on -180 and is expected as 180, so the boundary itself wraps
// too.
TEST_F(CarouselTest, SlotAnglesStepByTheWholeQuotientAndWrapBelowMinus180) {
    struct Case {
        int count;
        std::vector<float> degrees;
    };
    auto carousel = objectAt("c", {})->addComponent<CircleMotion>();
    EXPECT_EQ(carousel->degrees, (std::vector<float>{90, 30, -30, -90, -150, 150})) << "six slots at creation";
    for (const Case& c : {Case{4, {90, 0, -90, 180}}, Case{7, {90, 39, -12, -63, -114, -165, 144}}, Case{1, {90}},
                          Case{0, {90}}, Case{-2, {90}}}) {
        SCOPED_TRACE(c.count);
        carousel->ResetCount(c.count);
        EXPECT_EQ(carousel->degrees, c.degrees);
        // Zero and negative counts are raised to 1, which leaves the single slot at 90 degrees.
        EXPECT_EQ(carousel->count, std::max(c.count, 1));
    }
}

TEST_F(CarouselTest, AMoveReachesItsSlotFacingOutwardAndFinishesOnce) {
    auto carousel = objectAt("c", {})->addComponent<CircleMotion>();
    carousel->center = {1, 0, 1};
    carousel->radius = 2;
    int finished = 0;
    carousel->onFinish = delegateOf([&](const Values&) { ++finished; });
    // Places the carousel at once, with no frame run: slot 0 is at 90 degrees, so the centre (1,
    // 0, 1) plus radius 2 along +z gives (1, 0, 3).
    carousel->SetToIndex(0);
    expectNear(carousel->transform().position(), {1, 0, 3});

    carousel->MoveToIndex(2);  // 90 -> -30 degrees over 0.5 s
    // 0.25 s of the 0.5 s move is half way. With no curve set the progress is linear, so the angle
    // is midway between 90 and -30, which is 30 degrees.
    frames(2, 0.125f);
    const float degree = 0.017453292f;
    expectNear(carousel->transform().position(), onCircle({1, 0, 1}, 2, 30 * degree));
    EXPECT_TRUE(carousel->isPlaying);
    frames(1, 0.125f);
    EXPECT_EQ(finished, 0);
    frames(1, 0.125f);  // 0.5 s accumulated: the move ends in this frame
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(carousel->isPlaying);
    expectNear(carousel->transform().position(), onCircle({1, 0, 1}, 2, -30 * degree));
    // The forward vector equals the unit vector from the centre to the slot, so the object faces
    // away from the centre.
    expectNear(carousel->transform().forward(), {std::cos(-30 * degree), 0, std::sin(-30 * degree)});
    // Another 0.5 s, a full move's length, shows that the finish callback does not fire again once
    // the move is over.
    frames(4, 0.125f);
    EXPECT_EQ(finished, 1);

    carousel->MoveToIndex(2);  // the index it is on: nothing
    EXPECT_FALSE(carousel->isPlaying);
}

// With six slots, indices 2 and 8 share slot 2, so the plain angle difference is zero. The move
// swings out by midValue and back instead, and the sign follows the direction of the index change:
// -2 going up, 2 going down.
TEST_F(CarouselTest, ALapBackToTheSameSlotBouncesAndEndsWhereItStarted) {
    struct Case {
        int from, to;
        float midValue;
    };
    for (const Case c : {Case{2, 8, -2}, Case{8, 2, 2}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        auto carousel = objectAt("c", {})->addComponent<CircleMotion>();
        carousel->radius = 1;
        carousel->SetToIndex(c.from);
        const float start = carousel->degrees[2] * 0.017453292f;
        carousel->MoveToIndex(c.to);
        EXPECT_TRUE(carousel->isSpring);
        EXPECT_EQ(carousel->midValue, c.midValue);
        frames(2, 0.125f);  // half way: the full bounce
        // midValue is added to an angle in radians. From slot 2 at -30 degrees (about -0.52) an
        // upward lap peaks near -2.52.
        expectNear(carousel->transform().position(), onCircle({}, 1, start + c.midValue));
        frames(2, 0.125f);
        expectNear(carousel->transform().position(), onCircle({}, 1, start));
        // The index is stored as it was passed, 8 rather than its slot 2. That is what lets a
        // later move from 8 to 2 count as a lap and not as staying put.
        EXPECT_EQ(carousel->lastIndex, c.to);
    }
}

// Curve values act as evenly spaced keys over t from 0 to 1, joined by straight lines. For {0, 0,
// 1}, t 0.75 falls at key position 1.5, half way between 0 and 1, hence 0.5. An empty curve
// returns t itself, a single key is a constant, and t 1 gives the last key.
TEST_F(CarouselTest, TheCurveEasesTheMove) {
    auto carousel = objectAt("c", {})->addComponent<CircleMotion>();
    struct Case {
        std::vector<float> curve;
        float t, eased;
    };
    for (const Case& c : {Case{{}, 0.3f, 0.3f}, Case{{0, 1}, 0.3f, 0.3f}, Case{{0, 0, 1}, 0.5f, 0},
                          Case{{0, 0, 1}, 0.75f, 0.5f}, Case{{0, 0.5f, 1}, 1, 1}, Case{{0.25f}, 0.9f, 0.25f}}) {
        carousel->curve = c.curve;
        EXPECT_NEAR(carousel->ease(c.t), c.eased, 1e-6f) << "t " << c.t;
    }
}

using SmoothLookTest = SceneFixture;

TEST_F(SmoothLookTest, TheCameraSitsBehindTheCentreAtItsDistanceAndHeightLookingAtIt) {
    struct Case {
        const char* label;
        bool followBehind;
        float yaw;
        glm::vec3 expected;
    };
    // The target looks along +x; the centre is its position (1, 0, 1) + offset (0, 1, 0).
    for (const Case& c : {Case{"behind the target", true, 0, {-3, 4, 1}}, Case{"behind, yawed", true, 90, {1, 4, 5}},
                          Case{"world forward", false, 0, {1, 4, -3}}, Case{"world, yawed", false, 90, {-3, 4, 1}}}) {
        SCOPED_TRACE(c.label);
        engine.reset();
        auto target = objectAt("target", {1, 0, 1});
        target->transform().lookAt({5, 0, 1});
        auto look = objectAt("camera", {})->addComponent<OrnSmoothLook>();
        look->target = target->transformPtr();
        look->offset = {0, 1, 0};
        // In spite of the field's name, the first number works as the distance and the second as
        // the height. In the first case the centre (1, 1, 1) goes 4 back along x and 3 up, giving
        // (-3, 4, 1).
        look->height_distance_angle = {4, 3, c.yaw};
        look->isFollowBehind = c.followBehind;
        // Puts the camera at its wanted place without easing, so the expected positions hold
        // without running a frame.
        look->updateImmediate();
        expectNear(look->transform().position(), c.expected);
        expectNear(look->transform().forward(), glm::normalize(glm::vec3(1, 1, 1) - c.expected));
    }
}

TEST_F(SmoothLookTest, EachLateUpdateEasesTowardTheWantedValuesAndWatchLooksAtTheWatchTarget) {
    auto target = objectAt("target", {0, 0, 10});
    auto look = objectAt("camera", {})->addComponent<OrnSmoothLook>();
    look->target = target->transformPtr();
    look->isFollowBehind = false;
    look->height_distance_angle = {10, 2, 0};
    look->smoothTarget = true;
    // The eased values start at zero and cover 0.45 of the way: distance 10 gives 4.5, height 2
    // gives 0.9 and centre z 10 gives 4.5. The camera then sits at z 4.5 - 4.5 = 0.
    frames(1, 0.1f);  // factor 4.5 x 0.1
    expectNear(look->curValus, {4.5f, 0.9f, 0});
    expectNear(look->curCenter, {0, 0, 4.5f});
    expectNear(look->transform().position(), {0, 0.9f, 0});

    auto watched = objectAt("watched", {3, 0.9f, 4.5f});
    look->watchTarget = watched->transformPtr();
    look->isWatch = true;
    // 4.5 x 1.0 would overshoot, so the factor is capped at 1 and the centre arrives exactly at
    // the target.
    frames(1, 1.0f);  // factor 1: snaps
    expectNear(look->curCenter, {0, 0, 10});
    // Watching changes only where the camera looks. Its position still comes from the followed
    // target's centre.
    expectNear(look->transform().forward(),
               glm::normalize(watched->transform().position() - look->transform().position()));

    // Without a target the late update leaves the camera where it is.
    look->target.reset();
    const glm::vec3 still = look->transform().position();
    frames(2);
    expectNear(look->transform().position(), still);
}

// De Casteljau's construction of the same curve, independent of the coefficient form.
glm::vec3 deCasteljau(float t, glm::vec3 p0, glm::vec3 h1, glm::vec3 h2, glm::vec3 p3) {
    // The two handles are offsets from their own end points, not absolute positions. With the
    // values used below, p0 + h1 is (5, 2, 1) and p3 + h2 is (5, 2, 2).
    const glm::vec3 q[4] = {p0, p0 + h1, p3 + h2, p3};
    glm::vec3 a = glm::mix(q[0], q[1], t), b = glm::mix(q[1], q[2], t), c = glm::mix(q[2], q[3], t);
    glm::vec3 d = glm::mix(a, b, t), e = glm::mix(b, c, t);
    return glm::mix(d, e, t);
}

TEST(OrnBezierTest, PointsMatchAnIndependentConstructionAndFollowChangedControlPoints) {
    const glm::vec3 p0{1, 2, 3}, h1{4, 0, -2}, h2{-1, 5, 0}, p3{6, -3, 2};
    OrnBezier curve(p0, h1, h2, p3);
    // Times outside 0 to 1 are included because the curve extends past its ends instead of
    // clamping.
    for (float t : {-0.5f, 0.0f, 0.25f, 0.5f, 0.8f, 1.0f, 1.5f}) {
        SCOPED_TRACE(t);
        expectNear(curve.GetPointAtTime(t), deCasteljau(t, p0, h1, h2, p3), 1e-4f);
        expectNear(OrnBezier::GetPointAtTime(t, p0, h1, h2, p3), deCasteljau(t, p0, h1, h2, p3), 1e-4f);
    }
    expectNear(curve.GetPointAtTime(0), p0);
    expectNear(curve.GetPointAtTime(1), p3);
    // The curve has already been evaluated with the old points, so this fails if results kept from
    // them are reused after a change.
    curve.p2 = {2, 2, 2};
    expectNear(curve.GetPointAtTime(0.4f), deCasteljau(0.4f, p0, h1, {2, 2, 2}, p3));

    OrnBezier zero({}, {}, {}, {});
    expectNear(zero.GetPointAtTime(0.7f), {});
    EXPECT_EQ(zero.A, glm::vec3(0)) << "an all-zero curve is never computed";
}

using CarryTest = SceneFixture;

TEST_F(CarryTest, AnObjectLandsWhereTheOtherCameraShowsItsScreenPoint) {
    auto world = objectAt("world camera", {0, 0, -10})->addComponent<engine::Camera>();
    auto ui = objectAt("ui camera", {0, 0, -5})->addComponent<engine::Camera>();
    auto thing = objectAt("thing", {2, 1, 4});
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic);
        ui->orthographic = orthographic;
        thing->transform().setPosition({2, 1, 4});
        // The screen point is taken before the carry, at the object's position plus the offset.
        // Afterwards the object's own position, without the offset, must show at that point.
        const glm::vec3 seen = world->worldToScreenPoint(glm::vec3(2, 1, 4) + glm::vec3(0, 0.5f, 0));
        OrnCameraTransformer::tranformCamera(world.get(), ui.get(), thing->transform(), {0, 0.5f, 0});
        const glm::vec3 shown = ui->worldToScreenPoint(thing->transform().position());
        EXPECT_NEAR(shown.x, seen.x, 1e-2f);
        EXPECT_NEAR(shown.y, seen.y, 1e-2f);
        if (orthographic) EXPECT_NEAR(thing->transform().position().z, -5, 1e-4f) << "depth 0: on the camera plane";
    }
    using Pair = std::pair<engine::Camera*, engine::Camera*>;
    // If either camera is null, the object stays where it was.
    for (auto [src, dest] : {Pair{world.get(), nullptr}, Pair{nullptr, ui.get()}}) {
        thing->transform().setPosition({2, 1, 4});
        OrnCameraTransformer::tranformCamera(src, dest, thing->transform(), {});
        expectNear(thing->transform().position(), {2, 1, 4});
    }
}

using FaceTargetTest = SceneFixture;

TEST_F(FaceTargetTest, TurnsAboutTheVerticalToItsTargetOrTakesTheMainCameraNextFrame) {
    auto board = objectAt("board", {1, 0, 1})->addComponent<FaceTarget>();
    auto target = objectAt("target", {4, 7, 5});
    board->target = target->transformPtr();
    frames(1);
    // The direction to the target is (3, 7, 4). Dropping the height leaves (3, 0, 4), of length 5,
    // which gives (0.6, 0, 0.8).
    expectNear(board->transform().forward(), {0.6f, 0, 0.8f});

    board->target.reset();
    auto cameraObject = objectAt("main", {1, 3, -4});
    cameraObject->setTag("MainCamera");
    cameraObject->addComponent<engine::Camera>();
    frames(1);
    EXPECT_EQ(board->target.get(), &cameraObject->transform());
    expectNear(board->transform().forward(), {0.6f, 0, 0.8f});  // turned from the next frame on
    frames(1);
    // From (1, 0, 1) to the camera at (1, 3, -4) is (0, 3, -5), which flattens to -z.
    expectNear(board->transform().forward(), {0, 0, -1});

    auto plain = objectAt("plain", {})->addComponent<FaceTarget>();
    // With this off, a missing target stays missing even though a main camera exists in the scene.
    plain->defaultMain = false;
    frames(1);
    EXPECT_EQ(plain->target, nullptr);
}

}  // namespace
}  // namespace orn::scene
