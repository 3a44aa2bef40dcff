/*
 * Checks how changes, capacity and destruction show up across a small scene tree. The fixture
 * builds a chain root > child > grandchild with a lone object beside it, then clears the change
 * flags, because creating and parenting set them. The hierarchy tests act on one transform and
 * read the others, which tells apart what spreads down, what a root's whole tree shares and what
 * stays put.
 */
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/scene/object_enumerator.h"
#include "engine/scene/transform.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

class TransformHierarchy : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (auto* o : {&root, &child, &grandchild, &other}) *o = SceneObject::create("t");
        child->transform().setParent(&root->transform());
        grandchild->transform().setParent(&child->transform());
        for (auto* o : {&root, &child, &grandchild, &other}) (*o)->transform().setHasChanged(false);
    }
    std::shared_ptr<SceneObject> root, child, grandchild, other;
};

TEST_F(TransformHierarchy, HasChangedIsSetByEveryChangeOfItselfOrAnAncestor) {
    EXPECT_TRUE(SceneObject::create("new")->transform().hasChanged()) << "a new transform counts as changed";
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<bool> expected;  // root, child, grandchild, other
    };
    // The cases run in order on the same objects and their effects add up: by the sibling case the
    // child sits under other, no longer under root. Reparenting flags the moved subtree but not
    // the new parent.
    const std::vector<Case> cases = {
        {"root local position",
         [&] {
             root->transform().setLocalPosition({1, 0, 0});
         },
         {true, true, true, false}},
        {"child rotation", [&] { child->transform().setRotation(glm::quat(0, 0, 1, 0)); }, {false, true, true, false}},
        {"grandchild scale",
         [&] {
             grandchild->transform().setLocalScale({2, 2, 2});
         },
         {false, false, true, false}},
        {"child world position",
         [&] {
             child->transform().setPosition({0, 3, 0});
         },
         {false, true, true, false}},
        {"translate",
         [&] {
             grandchild->transform().translate({1, 0, 0});
         },
         {false, false, true, false}},
        {"reparent", [&] { child->transform().setParent(&other->transform()); }, {false, true, true, false}},
        {"sibling order", [&] { child->transform().setAsFirstSibling(); }, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Without this, flags left by one case would be read as the result of the next.
        for (auto* o : {&root, &child, &grandchild, &other}) (*o)->transform().setHasChanged(false);
        c.apply();
        std::vector<bool> seen;
        for (auto* o : {&root, &child, &grandchild, &other}) seen.push_back((*o)->transform().hasChanged());
        EXPECT_EQ(seen, c.expected) << c.change;
    }
}

TEST_F(TransformHierarchy, AScriptSetsAndClearsHasChangedOnItsOwn) {
    root->transform().setHasChanged(true);
    EXPECT_TRUE(root->transform().hasChanged());
    EXPECT_FALSE(child->transform().hasChanged()) << "setting the flag is no change of the root";
    root->transform().setLocalPosition({1, 1, 1});
    // The root's move had reached both transforms; clearing the child's flag leaves the root's
    // set, so each keeps its own mark.
    child->transform().setHasChanged(false);
    EXPECT_FALSE(child->transform().hasChanged()) << "an ancestor's change before the clearing is seen";
    EXPECT_TRUE(root->transform().hasChanged());
}

TEST_F(TransformHierarchy, CountAndCapacityCoverTheRootHierarchy) {
    for (auto* o : {&root, &child, &grandchild}) EXPECT_EQ((*o)->transform().hierarchyCount(), 3);
    EXPECT_EQ(other->transform().hierarchyCount(), 1);
    EXPECT_EQ(grandchild->transform().hierarchyCapacity(), 3) << "it grows with the hierarchy";
    grandchild->transform().setHierarchyCapacity(10);
    EXPECT_EQ(root->transform().hierarchyCapacity(), 10) << "one capacity for the whole hierarchy";
    // Two is less than the three transforms present, so the request throws and the 10 stays in
    // force.
    EXPECT_THROW(child->transform().setHierarchyCapacity(2), std::invalid_argument);
    EXPECT_EQ(root->transform().hierarchyCapacity(), 10);
    // The child takes the grandchild along: root is left with 1 and other's tree has 3. The 10 set
    // for root's tree is not carried over.
    child->transform().setParent(&other->transform());
    EXPECT_EQ(root->transform().hierarchyCount(), 1);
    EXPECT_EQ(grandchild->transform().hierarchyCount(), 3);
    EXPECT_EQ(grandchild->transform().hierarchyCapacity(), 3) << "the capacity of the new root's hierarchy";
}

TEST_F(TransformHierarchy, TheEnumeratorStepsThroughItsObjectsAndReadsDestroyedOnesAsNull) {
    auto second = SceneObject::create("second");
    ObjectEnumerator e({child->transformPtr(), second->transformPtr()});
    EXPECT_EQ(e.current(), nullptr) << "before MoveNext";
    ASSERT_TRUE(e.moveNext());
    EXPECT_EQ(e.current(), child->transformPtr());
    ASSERT_TRUE(e.moveNext());
    // The object is destroyed while the enumerator stands on it. Its entry keeps its place but
    // reads as null, and the next step ends the list.
    destroyImmediate(second);
    EXPECT_EQ(e.current(), nullptr);
    EXPECT_FALSE(e.moveNext());
    EXPECT_FALSE(e.moveNext()) << "stays past the end";
    EXPECT_EQ(e.current(), nullptr);
    // Goes back to before the first entry, so a step is needed again to reach the child.
    e.reset();
    ASSERT_TRUE(e.moveNext());
    EXPECT_EQ(e.current(), child->transformPtr());
    ObjectEnumerator none({});
    EXPECT_FALSE(none.moveNext());
}

}  // namespace
}  // namespace orn::engine::testing
