/*
 * Checks the lookup of components by type name, over the whole scene and below one object, and
 * their creation by name. A base class name also finds derived components. The fixture's tree has
 * one object that is inactive itself and one that is inactive through its parent, so the tests can
 * tell an object's own flag from its state in the hierarchy.
 */
#include "engine/scene/object_search.h"

#include <gmock/gmock.h>

#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_types.h"
#include "engine/scene/transform.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ObjectSearchTest : public EngineTest {
protected:
    // root (renderer) > a (inactive, renderer) > a1 (renderer); root > b (filter, renderer)
    void SetUp() override {
        EngineTest::SetUp();
        root = make("root", nullptr);
        a = make("a", root);
        a1 = make("a1", a);
        b = make("b", root);
        b->addComponent<MeshFilter>();
        // Comes last, after the tree is complete. a1 keeps its own active flag and is inactive
        // just because of its parent.
        a->setActive(false);
    }
    // A null parent makes the object a root.
    std::shared_ptr<SceneObject> make(const std::string& name, const std::shared_ptr<SceneObject>& parent) {
        auto object = SceneObject::create(name);
        if (parent) object->transform().setParent(&parent->transform());
        object->addComponent<MeshRenderer>();
        return object;
    }
    // A component answers with its object's name, so a list of components can be compared as a
    // list of owners.
    static std::vector<std::string> owners(const std::vector<std::shared_ptr<Component>>& found) {
        std::vector<std::string> names;
        for (const auto& c : found) names.push_back(c->name());
        return names;
    }

    std::shared_ptr<SceneObject> root, a, a1, b;
};

TEST_F(ObjectSearchTest, FindsActiveObjectsByClassOrBaseClass) {
    // a1 is missing although its own flag is on: the search goes by the state in the hierarchy.
    // The order matters too, as ElementsAre compares position by position.
    EXPECT_THAT(owners(findObjectsOfType("Renderer")), ElementsAre("root", "b"));
    EXPECT_THAT(owners(findObjectsOfType("MeshRenderer")), ElementsAre("root", "b"));
    EXPECT_THAT(owners(findObjectsOfType("MeshFilter")), ElementsAre("b"));
    // No test adds a Transform; an object has one from its creation. The 2 are those of root and
    // b.
    EXPECT_EQ(findObjectsOfType("Transform").size(), 2u);
    EXPECT_THAT(findObjectsOfType("Camera"), IsEmpty());
    EXPECT_EQ(findObjectOfType("MeshFilter"), b->getComponent<MeshFilter>());
    EXPECT_EQ(root->getComponent("Renderer"), root->getComponent<MeshRenderer>());
}

TEST_F(ObjectSearchTest, ChildrenDepthFirstWithOrWithoutInactiveOnes) {
    // Depth first puts a1 before b; going level by level would give root, a, b, a1.
    EXPECT_THAT(owners(componentsInChildren(*root, "Renderer", true)), ElementsAre("root", "a", "a1", "b"));
    EXPECT_THAT(owners(componentsInChildren(*root, "Renderer", false)), ElementsAre("root", "b"));
    // The starting object gets no exception: a is inactive, so not even its own renderer is
    // returned.
    EXPECT_THAT(componentsInChildren(*a, "Renderer", false), IsEmpty());
}

TEST_F(ObjectSearchTest, ComponentsAreAddedByTypeName) {
    auto added = b->addComponent("MeshCollider");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->typeName(), "MeshCollider");
    // An unknown name gives null and one logged error, not an exception.
    EXPECT_EQ(b->addComponent("NoSuchThing"), nullptr);
    EXPECT_EQ(errors().size(), 1u);
    // The registered name need not match the class. b already has a MeshFilter from SetUp, so this
    // also shows that a second one is accepted.
    ComponentTypes::add("Filter2", [] { return std::make_shared<MeshFilter>(); });
    EXPECT_TRUE(b->addComponent("Filter2"));
}

}  // namespace
}  // namespace orn::engine::testing
