/*
 * Checks world and local values along parent chains, reparenting, child access and lookup by path.
 * Objects come from a helper that attaches them without keeping their world position, so a new
 * child starts from its own local values and the expected vectors can be worked out by hand.
 * Vector results are compared by distance, within 1e-5, to allow for float rounding.
 */
#include "engine/scene/transform.h"

#include <glm/gtc/constants.hpp>
#include <gmock/gmock.h>

#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

// The distance folds three axes into one number, so the message prints both vectors to show which
// axis is off.
void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-5f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != (" << expected.x << ", " << expected.y
        << ", " << expected.z << ")";
}

class TransformTest : public EngineTest {
protected:
    std::shared_ptr<SceneObject> make(const std::string& name, std::shared_ptr<SceneObject> parent = nullptr) {
        auto object = SceneObject::create(name);
        if (parent) object->transform().setParent(&parent->transform(), false);
        return object;
    }
};

const glm::quat quarterTurnAboutY = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
    auto root = make("root");
    root->transform().setLocalPosition({1, 0, 0});
    root->transform().setLocalRotation(quarterTurnAboutY);
    root->transform().setLocalScale({2, 2, 2});
    auto child = make("child", root);
    child->transform().setLocalPosition({1, 0, 0});
    auto grandchild = make("grandchild", child);
    grandchild->transform().setLocalPosition({0, 0, 1});
    grandchild->transform().setLocalScale({1, 3, 1});

    // A quarter turn about y takes +x to -z and +z to +x.
    expectNear(child->transform().position(), {1, 0, -2});
    // The child's local +x step is doubled and turned into (0, 0, -2), then added to the root's
    // (1, 0, 0). The grandchild's +z step becomes (2, 0, 0) in the same way, which gives (3, 0,
    // -2).
    expectNear(grandchild->transform().position(), {3, 0, -2});
    expectNear(grandchild->transform().lossyScale(), {2, 6, 2});
    EXPECT_NEAR(glm::dot(grandchild->transform().rotation(), quarterTurnAboutY), 1.0f, 1e-5f);
    expectNear(glm::vec3(grandchild->transform().localToWorldMatrix() * glm::vec4(0, 0, 0, 1)), {3, 0, -2});

    // A world value set here has to be converted back through the root's turn and scale, so
    // reading it again tests that inverse.
    grandchild->transform().setPosition({5, 5, 5});
    expectNear(grandchild->transform().position(), {5, 5, 5});
    grandchild->transform().setRotation(glm::quat(1, 0, 0, 0));
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(grandchild->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalValues) {
    auto parent = make("parent");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalScale({2, 2, 2});
    for (bool worldPositionStays : {true, false}) {
        SCOPED_TRACE(worldPositionStays);
        auto object = make("object");
        object->transform().setLocalPosition({1, 2, 3});
        // Staying in the world, the object must take a local scale of 0.5 to cancel the parent's
        // 2. Staying local, its x lands at 10 + 2 * 1 = 12.
        object->transform().setParent(&parent->transform(), worldPositionStays);
        EXPECT_EQ(object->transform().parent(), &parent->transform());
        if (worldPositionStays) {
            expectNear(object->transform().position(), {1, 2, 3});
            expectNear(object->transform().lossyScale(), {1, 1, 1});
        } else {
            expectNear(object->transform().localPosition(), {1, 2, 3});
            expectNear(object->transform().position(), {12, 4, 6});
        }
    }
    // Each pass drops its own pointer to the object, yet the parent still counts both.
    EXPECT_EQ(parent->transform().childCount(), 2);
}

TEST_F(TransformTest, ReparentingThatWouldMakeACycleIsRefused) {
    auto a = make("a");
    auto b = make("b", a);
    auto c = make("c", b);
    // First a descendant, then the transform itself, is offered as the parent; both calls leave it
    // a root and raise two errors between them.
    a->transform().setParent(&c->transform());
    a->transform().setParent(&a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(errors().size(), 2u);
    c->transform().setParent(&a->transform());
    EXPECT_EQ(&c->transform().root(), &a->transform());
    EXPECT_EQ(b->transform().childCount(), 0);
    // b holds index 0, so c, moved up from under b, follows at 1. Indices past the end or below
    // zero give null.
    EXPECT_EQ(a->transform().child(1), &c->transform());
    EXPECT_EQ(a->transform().child(2), nullptr);
    EXPECT_EQ(a->transform().child(-1), nullptr);
}

TEST_F(TransformTest, FindByPath) {
    auto a = make("a");
    auto b = make("b", a);
    auto c = make("c", b);
    auto directC = make("c", a);
    struct Case {
        const char* path;
        Transform* expected;
    };
    // A path segment names a direct child: "c" finds a's own child and not the deeper b/c. The
    // starting transform is not matched by its own name, and an empty segment matches nothing.
    for (const Case& test : {Case{"b", &b->transform()}, Case{"b/c", &c->transform()}, Case{"c", &directC->transform()},
                             Case{"b/c/d", nullptr}, Case{"", nullptr}, Case{"b/", nullptr}, Case{"/b", nullptr},
                             Case{"b//c", nullptr}, Case{"a", nullptr}}) {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(a->transform().find(test.path), test.expected);
    }
}

}  // namespace
}  // namespace orn::engine::testing
