/*
 * Checks how cloning copies a scene object, a component or an asset. The fixture builds one small
 * hierarchy whose settings differ from one another, and the tests clone parts of it and compare
 * the result with the original field by field. What a clone may not share, such as animation
 * states and child objects, is told apart by pointer, while meshes are expected to be the same
 * pointer. The remaining cases are the originals that give no clone and an inactive original,
 * whose clone has to stay inactive.
 */
#include "engine/scene/instantiate.h"

#include <gmock/gmock.h>

#include "engine/anim/animation.h"
#include "engine/bundles/text_asset.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class InstantiateTest : public EngineTest {
protected:
    // Hero (layer 5, tag "Player", a mesh filter, a recorder, a disabled animation)
    // under a moved parent, with a child "Weapon" that carries a mesh renderer.
    void SetUp() override {
        EngineTest::SetUp();
        parent = SceneObject::create("Parent");
        parent->transform().setLocalPosition({10, 0, 0});
        hero = SceneObject::create("Hero");
        // The local position is set after the parent, so it counts from the parent: 10 + 1 gives a
        // world x of 11, and y and z stay 2 and 3.
        hero->transform().setParent(&parent->transform(), false);
        hero->transform().setLocalPosition({1, 2, 3});
        hero->transform().setLocalScale({2, 2, 2});
        hero->setLayer(5);
        hero->setTag("Player");
        mesh = Mesh::create("quad");
        hero->addComponent<MeshFilter>()->setSharedMesh(mesh);
        hero->addComponent<Recorder>(journal, "hero");
        auto animation = hero->addComponent<Animation>();
        animation->addClip(AnimationClip::create("run", 1.5f), "run");
        animation->state("run")->setSpeed(2);
        animation->setEnabled(false);
        weapon = SceneObject::create("Weapon");
        weapon->transform().setParent(&hero->transform(), false);
        weapon->addComponent<MeshRenderer>()->setEnabled(false);
    }

    // Recorders append to this by reference, so it belongs to the fixture and is still there when
    // TearDown destroys them.
    std::vector<std::string> journal;
    std::shared_ptr<SceneObject> parent, hero, weapon;
    std::shared_ptr<Mesh> mesh;
};

TEST_F(InstantiateTest, ClonesTheHierarchyAsANewRootWithTheSuffix) {
    // Adding the recorder in SetUp may already have logged its first callbacks. Emptying the
    // journal makes the later check cover just what cloning calls.
    journal.clear();
    auto clone = std::dynamic_pointer_cast<SceneObject>(instantiate(hero));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->name(), "Hero(Clone)");
    EXPECT_EQ(hero->name(), "Hero");
    EXPECT_EQ(clone->transform().parent(), nullptr);
    // The clone has no parent, so its own position has to take up the parent's offset. Copying the
    // local (1, 2, 3) unchanged would fail here.
    EXPECT_EQ(clone->transform().position(), glm::vec3(11, 2, 3)) << "the original's world position";
    EXPECT_EQ(clone->transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(clone->layer(), 5);
    EXPECT_EQ(clone->tag(), "Player");
    EXPECT_EQ(clone->getComponent<MeshFilter>()->sharedMesh(), mesh) << "assets are shared, not copied";
    EXPECT_EQ(clone->getComponent<Recorder>(), nullptr) << "a class that cannot be copied is left out";
    EXPECT_TRUE(journal.empty());
    // The left-out recorder is reported as a warning in the log history. Other lines may stand
    // beside it, so the history is searched instead of matched whole.
    EXPECT_TRUE(std::ranges::any_of(Log::history(), [](const auto& l) {
        return l.severity == LogSeverity::Warning && l.text.find("leaves out its Behaviour") != std::string::npos;
    }));

    auto animation = clone->getComponent<Animation>();
    ASSERT_TRUE(animation);
    EXPECT_FALSE(animation->enabled());
    // Two pointers to one state would let a speed change on the clone reach the original. The
    // speed of 2 must still have been carried over.
    EXPECT_NE(animation->state("run"), hero->getComponent<Animation>()->state("run")) << "states of its own";
    EXPECT_EQ(animation->state("run")->speed(), 2.0f);

    ASSERT_EQ(clone->transform().childCount(), 1);
    auto& weaponClone = clone->transform().child(0)->sceneObject();
    EXPECT_EQ(weaponClone.name(), "Weapon") << "only the root carries the suffix";
    // Compares addresses, because a child merely moved or shared between the two heroes would have
    // the right name as well.
    EXPECT_NE(&weaponClone, weapon.get());
    EXPECT_FALSE(weaponClone.getComponent<MeshRenderer>()->enabled());
}

TEST_F(InstantiateTest, PlacedClonesComponentsAndAssets) {
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    auto placed = std::dynamic_pointer_cast<SceneObject>(instantiate(hero, {0, 5, 0}, turned));
    EXPECT_EQ(placed->transform().position(), glm::vec3(0, 5, 0));
    // The dot product of two unit quaternions is 1 when they are equal, which allows for rounding
    // that a field-by-field comparison would not.
    EXPECT_NEAR(glm::dot(placed->transform().rotation(), turned), 1.0f, 1e-6f);

    // Cloning a component gives back the matching component on a new object. A component's name is
    // that of its object, hence the suffix on "Weapon".
    auto renderer = std::dynamic_pointer_cast<MeshRenderer>(instantiate(weapon->getComponent<MeshRenderer>()));
    ASSERT_TRUE(renderer);
    EXPECT_NE(renderer, weapon->getComponent<MeshRenderer>());
    EXPECT_EQ(renderer->name(), "Weapon(Clone)");

    // The mesh from SetUp is still empty, so it gets geometry first; otherwise the comparison
    // would hold for a copy that carried nothing.
    mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->setTriangles({0, 1, 2});
    auto meshCopy = std::dynamic_pointer_cast<Mesh>(instantiate(mesh));
    ASSERT_TRUE(meshCopy);
    EXPECT_EQ(meshCopy->name(), "quad(Clone)");
    EXPECT_EQ(meshCopy->vertices(), mesh->vertices());
    EXPECT_THAT(meshCopy->triangles(0), ElementsAre(0, 1, 2));
    // The copy must be registered as a live object of its own, not just be a filled-in mesh.
    EXPECT_TRUE(Object::exists(meshCopy));

    EXPECT_EQ(instantiate(TextAsset::create("text", {})), nullptr);
    // Counted before the null and destroyed originals are tried, so this says nothing on whether
    // those two log an error.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("cannot be copied"));
    EXPECT_EQ(instantiate(nullptr), nullptr);
    // The fixture's pointer still holds the weapon, so the original passed next is a destroyed
    // object and not a null pointer.
    destroyImmediate(weapon);
    EXPECT_EQ(instantiate(weapon), nullptr);
}

TEST_F(InstantiateTest, AnInactiveOriginalGivesAnInactiveCloneThatWakesNothing) {
    auto sleeper = SceneObject::create("Sleeper");
    sleeper->setActive(false);
    sleeper->addComponent<Animation>();
    auto clone = std::dynamic_pointer_cast<SceneObject>(instantiate(sleeper));
    EXPECT_FALSE(clone->activeSelf());
    // Nothing here disables the animation itself; the inactive object is what makes this false.
    EXPECT_FALSE(clone->getComponent<Animation>()->isActiveAndEnabled());
}

}  // namespace
}  // namespace orn::engine::testing
