/*
 * Drives the physics world through scene objects and compares trigger notifications, body
 * positions and query results with hand-worked values. Bodies move when engine.step runs, whereas
 * overlap and ray queries are answered without a step in between. TriggerLog writes notifications
 * into the fixture's journal, and their order is part of what the tests compare. A default box is
 * a unit cube, which the expected distances and overlaps rest on.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

// Only the trigger notifications, as "<receiver> enter|exit <other>".
class TriggerLog : public Behaviour {
public:
    // Holds a reference, so several logs can share one journal and the order between receivers
    // shows; the journal must outlive the component.
    explicit TriggerLog(std::vector<std::string>& journal) : journal_(journal) {}
    void onTriggerEnter(SceneObject& other) override { journal_.push_back(name() + " enter " + other.name()); }
    void onTriggerExit(SceneObject& other) override { journal_.push_back(name() + " exit " + other.name()); }

private:
    std::vector<std::string>& journal_;
};

class PhysicsTest : public EngineTest {
protected:
    std::shared_ptr<SceneObject> place(const std::string& name, glm::vec3 position, int layer = 0) {
        auto object = SceneObject::create(name);
        object->transform().setPosition(position);
        object->setLayer(layer);
        return object;
    }
    std::shared_ptr<SceneObject> box(const std::string& name, glm::vec3 position, int layer = 0) {
        auto object = place(name, position, layer);
        object->addComponent<BoxCollider>();
        return object;
    }
    static std::vector<std::string> names(const std::vector<std::shared_ptr<Collider>>& colliders) {
        std::vector<std::string> found;
        for (const auto& collider : colliders) found.push_back(collider->name());
        return found;
    }
    std::vector<std::string> journal;
};

struct FallingShape {
    const char* label;
    std::function<void(SceneObject&)> add;
};

TEST_F(PhysicsTest, AFallingBodyEntersAndLeavesATriggerOnceEach) {
    const std::vector<FallingShape> shapes = {
        {"box", [](SceneObject& o) { o.addComponent<BoxCollider>(); }},
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>(); }},
        {"capsule", [](SceneObject& o) { o.addComponent<CapsuleCollider>(); }},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.label);
        engine.reset();
        // The journal belongs to the fixture and not to the engine, so the reset alone would leave
        // the previous shape's entries in it.
        journal.clear();
        auto volume = box("volume", {0, 0, 0});
        volume->getComponent<BoxCollider>()->isTrigger = true;
        // Spans y from -0.5 to 0.5. The stone arrives at roughly 9 units a second, about 0.3 a
        // frame, so it overlaps for several frames, yet each side may log enter just once.
        volume->getComponent<BoxCollider>()->size = {4, 1, 4};
        volume->addComponent<TriggerLog>(journal);
        auto stone = place("stone", {0, 5, 0});
        shape.add(*stone);
        stone->addComponent<RigidBody>();
        stone->addComponent<TriggerLog>(journal);
        for (int frame = 0; frame < 90; ++frame) engine.step(1.0f / 30);  // three seconds: falls through
        EXPECT_LT(stone->transform().position().y, -5);
        EXPECT_EQ(journal, (std::vector<std::string>{"volume enter stone", "stone enter volume", "volume exit stone",
                                                     "stone exit volume"}));
    }
}

TEST_F(PhysicsTest, GravityAndFrozenAxesHoldABodyWhereTheyShould) {
    struct Case {
        const char* label;
        bool useGravity;
        int constraints;
        bool falls;
    };
    const Case cases[] = {
        {"free", true, FreezeNone, true},
        {"no gravity", false, FreezeNone, false},
        {"y frozen", true, FreezePositionY, false},
        {"x and z frozen", true, FreezePositionX | FreezePositionZ, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine.reset();
        auto stone = box("stone", {0, 10, 0});
        auto body = stone->addComponent<RigidBody>();
        body->useGravity = c.useGravity;
        body->constraints = c.constraints;
        // The sideways speed shows that freezing an axis also stops motion already given to the
        // body: after a second x is near 1 unless x is frozen.
        body->velocity = {1, 0, 0};
        for (int frame = 0; frame < 30; ++frame) engine.step(1.0f / 30);
        const glm::vec3 at = stone->transform().position();
        // A second of free fall covers 9.81 / 2 = 4.9, so y ends near 5.1, well under 9. The 0.3
        // tolerance below leaves room for stepping: updating speed before position in 1/30 s steps
        // would give a fall of 5.07.
        EXPECT_EQ(at.y < 9, c.falls);
        EXPECT_EQ(at.x > 0.5f, !(c.constraints & FreezePositionX));
        // A second of free fall under the default gravity.
        if (c.falls) EXPECT_NEAR(at.y, 10 - 9.81f / 2, 0.3f);
    }
}

TEST_F(PhysicsTest, OverlapBoxFindsTheCollidersInTheMaskInTheOrderTheyWereAdded) {
    auto far = box("far", {10, 0, 0});
    // b is added before a, so the expected order cannot come from sorting by name.
    auto b = box("b", {0.5f, 0, 0}, 3);
    auto a = box("a", {-0.5f, 0, 0});
    auto ball = place("ball", {0, 0.8f, 0});
    // overlapBox finds triggers too, but not the disabled or the inactive collider below.
    ball->addComponent<SphereCollider>()->isTrigger = true;
    auto off = box("off", {0, 0, 0.5f});
    off->getComponent<BoxCollider>()->enabled = false;
    auto hidden = box("hidden", {0, 0, -0.5f});
    hidden->setActive(false);

    EXPECT_EQ(names(PhysicsWorld::instance().overlapBox({0, 0, 0}, {1, 1, 1})),
              (std::vector<std::string>{"b", "a", "ball"}));
    // The identity rotation (w comes first) is passed to reach the mask, which has one bit per
    // layer: 1u << 3 keeps layer 3, where b is alone.
    EXPECT_EQ(names(PhysicsWorld::instance().overlapBox({0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0), 1u << 3)),
              (std::vector<std::string>{"b"}));
    EXPECT_TRUE(PhysicsWorld::instance().overlapBox({0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0), 1u << 7).empty());
    // Colliders follow their transforms without a frame in between.
    far->transform().setPosition({0, -0.5f, 0});
    // The moved box spans y from -1 to 0 and the query from -1.2 to -0.8, below the other boxes,
    // whose undersides are at -0.5.
    EXPECT_EQ(names(PhysicsWorld::instance().overlapBox({0, -1, 0}, {0.2f, 0.2f, 0.2f})),
              (std::vector<std::string>{"far"}));
    off->getComponent<BoxCollider>()->enabled = true;
    // The box spans z from 0 to 1 and the query starts at 1.0, so touching faces count as overlap.
    EXPECT_EQ(names(PhysicsWorld::instance().overlapBox({0, 0, 1.2f}, {0.2f, 0.2f, 0.2f})),
              (std::vector<std::string>{"off"}));
}

TEST_F(PhysicsTest, RaycastHitsTheNearestColliderInTheMask) {
    box("near", {0, 0, 5}, 2);
    box("behind", {0, 0, 10}, 4);
    auto& world = PhysicsWorld::instance();
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "near");
    // The near box is centred at 5 with a half size of 0.5, so its front face is at 4.5 and looks
    // back along the ray.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    // The mask lets the ray pass the near box. The direction has length 2, yet the hit point is
    // still on the face at 10 - 0.5.
    hit = world.raycast({0, 0, 0}, {0, 0, 2}, 100, 1u << 4);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "behind");
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    // The face at 4.5 lies beyond the limit of 4. A direction of zero length, next, gives no hit
    // rather than an error.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 4, 1u << 2));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 100));
}

TEST_F(PhysicsTest, TriggerPairsAreReportedInTheOrderTheCollidersWereAdded) {
    auto volume = box("volume", {0, 0, 0});
    volume->getComponent<BoxCollider>()->isTrigger = true;
    volume->getComponent<BoxCollider>()->size = {10, 1, 10};
    volume->addComponent<TriggerLog>(journal);
    for (const char* name : {"first", "second", "third"}) {
        auto body = box(name, {0, 0, 0});
        // Without gravity the bodies stay in the volume, so the second step would reveal repeated
        // enter reports.
        body->addComponent<RigidBody>()->useGravity = false;
    }
    engine.step(1.0f / 30);
    EXPECT_EQ(journal, (std::vector<std::string>{"volume enter first", "volume enter second", "volume enter third"}));
    engine.step(1.0f / 30);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(PhysicsTest, CopiesKeepTheirShapesAndBodies) {
    auto original = place("original", {0, 0, 0});
    auto capsule = original->addComponent<CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 3;
    capsule->direction = 2;
    capsule->isTrigger = true;
    original->addComponent<RigidBody>()->constraints = FreezeAll;
    auto copy = std::dynamic_pointer_cast<SceneObject>(instantiate(original));
    ASSERT_TRUE(copy);
    auto copied = copy->getComponent<CapsuleCollider>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->radius, 0.25f);
    EXPECT_EQ(copied->height, 3);
    EXPECT_EQ(copied->direction, 2);
    EXPECT_TRUE(copied->isTrigger);
    EXPECT_EQ(copy->getComponent<RigidBody>()->constraints, FreezeAll);
    // Direction 2 lays the capsule along z, so half the height of 3 gives 1.5; along another axis
    // this extent would be the radius, 0.25.
    EXPECT_NEAR(copied->worldBounds().extents.z, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace orn::engine::testing
