/*
 * Checks the life of engine objects: their ids, what remains after they are destroyed, the reset
 * of the engine, and the lookup of objects and components. Destroying and releasing are separate
 * steps. A destroyed object leaves the table of live objects at once, yet its memory stays while
 * someone holds a pointer, so several tests keep one and ask the dead object questions. Refused
 * operations log an error and return, and the tests count those errors.
 */
#include <set>
#include <stdexcept>

#include <gmock/gmock.h>

#include "engine/bundles/text_asset.h"
#include "engine/scene/transform.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ObjectTable : public EngineTest {
protected:
    std::vector<std::string> journal;  // outlives the reset in TearDown
};

// Gives a class derived from Behaviour a type name of its own, so it can be looked up by that
// name, by its class and by its base class.
class Named : public Behaviour {
public:
    std::string_view typeName() const override { return "Named"; }
};

TEST_F(ObjectTable, IdsAreNonZeroUniqueAndResolveOnlyWhileAlive) {
    std::set<int32_t> ids;
    std::vector<std::shared_ptr<Object>> objects;
    // Mixes scene objects, components and assets, since they must draw their ids from one shared
    // range.
    for (int i = 0; i < 50; ++i) {
        auto object = SceneObject::create();
        objects.push_back(object);
        objects.push_back(object->addComponent<Behaviour>());
        objects.push_back(TextAsset::create("asset", {}));
    }
    for (const auto& object : objects) {
        EXPECT_NE(object->instanceId(), 0);
        ids.insert(object->instanceId());
        EXPECT_EQ(Object::findByInstanceId(object->instanceId()), object);
    }
    // The transform was created along with its object and needs an id as well. With it there are 3
    // * 50 + 1 = 151 objects, and the set is as large only if no id repeats.
    objects.push_back(objects[0]->sharedAs<SceneObject>()->transformPtr());
    ids.insert(objects.back()->instanceId());
    EXPECT_EQ(ids.size(), objects.size());

    const int32_t id = objects[0]->instanceId();
    destroyImmediate(objects[0]);
    EXPECT_EQ(Object::findByInstanceId(id), nullptr);
    EXPECT_EQ(Object::findByInstanceId(0), nullptr);
    // The ids in the set include those just freed by the destruction, so this shows that a freed
    // id is not given out again.
    auto fresh = SceneObject::create();
    EXPECT_FALSE(ids.contains(fresh->instanceId())) << "an id was handed out twice";
}

TEST_F(ObjectTable, ADestroyedObjectStaysUsableForItsHolder) {
    auto object = SceneObject::create("held");
    auto behaviour = object->addComponent<Behaviour>();
    const int32_t id = object->instanceId();
    EXPECT_TRUE(Object::exists(object));
    destroyImmediate(object);
    EXPECT_FALSE(Object::exists(object));
    // Destroying an object takes its components with it.
    EXPECT_FALSE(Object::exists(behaviour));
    EXPECT_TRUE(object->destroyed());
    // Name and id remain readable on a destroyed object, while it no longer counts as active.
    EXPECT_EQ(object->name(), "held");
    EXPECT_EQ(object->instanceId(), id);
    EXPECT_FALSE(object->activeInHierarchy());
    destroyImmediate(object);  // twice is harmless
    EXPECT_FALSE(Object::exists(static_cast<const Object*>(nullptr)));
    // The scene object, its transform and its behaviour are all out of the table, though two of
    // them are still held here.
    EXPECT_EQ(Object::liveCount(), 0u);
}

TEST_F(ObjectTable, AComponentOutlivingItsReleasedSceneObject) {
    std::shared_ptr<Behaviour> behaviour;
    {
        // The block drops the test's last pointer to the object, so just the component is left
        // after it.
        auto object = SceneObject::create("gone");
        behaviour = object->addComponent<Behaviour>();
        destroyImmediate(object);
    }
    // The component does not keep its object alive, but it still knows the name. sceneObject()
    // returns a reference and cannot express "none", so it throws where the pointer form gives
    // null.
    EXPECT_EQ(behaviour->sceneObjectPtr(), nullptr);
    EXPECT_EQ(behaviour->name(), "gone");
    EXPECT_THROW(behaviour->sceneObject(), std::logic_error);
    EXPECT_FALSE(behaviour->isActiveAndEnabled());
}

TEST_F(ObjectTable, ResetDestroysEverythingWithNotifications) {
    SceneObject::create("a")->addComponent<Recorder>(journal, "a");
    TextAsset::create("text", {'x'});
    // One step gives one start, one update and one lateUpdate; the reset then adds onDisable
    // before onDestroy.
    engine.step(0.1f);
    EXPECT_TRUE(engine.isPlaying());
    engine.reset();
    EXPECT_THAT(journal, ElementsAre("a.awake", "a.onEnable", "a.start", "a.update", "a.lateUpdate", "a.onDisable",
                                     "a.onDestroy"));
    EXPECT_EQ(Object::liveCount(), 0u);
    EXPECT_FALSE(engine.isPlaying());
    // Numbering starts again after a reset, so an id is unique only between two resets and must
    // not be kept across one.
    EXPECT_EQ(SceneObject::create()->instanceId(), 1);
}

TEST_F(ObjectTable, ComponentsByClassAndByRegisteredName) {
    auto object = SceneObject::create("o");
    auto named = object->addComponent<Named>();
    // The transform counts as a component and comes first, so one added component makes two.
    EXPECT_EQ(object->components().size(), 2u);
    EXPECT_EQ(object->components()[0], object->transformPtr());
    EXPECT_EQ(object->getComponent<Named>(), named);
    // Asking for a base class finds the derived component.
    EXPECT_EQ(object->getComponent<Behaviour>(), named);
    EXPECT_EQ(object->getComponent("Named"), named);
    EXPECT_EQ(object->getComponent("Transform"), object->transformPtr());
    EXPECT_EQ(object->getComponent("Missing"), nullptr);
    EXPECT_EQ(named->name(), "o");
    // Renaming a component renames its object, as the two share one name.
    named->setName("renamed");
    EXPECT_EQ(object->name(), "renamed");
    EXPECT_EQ(&named->transform(), &object->transform());
}

TEST_F(ObjectTable, RefusedComponentOperations) {
    auto object = SceneObject::create("o");
    // An object has exactly one transform: a second is refused, and so is destroying the first.
    // Adding to a destroyed object is the third refusal counted below.
    EXPECT_EQ(object->addComponent<Transform>(), nullptr);
    destroyImmediate(object->transformPtr());
    EXPECT_TRUE(Object::exists(object->transformPtr()));
    destroyImmediate(object);
    EXPECT_EQ(object->addComponent<Behaviour>(), nullptr);
    EXPECT_EQ(errors().size(), 3u);
}

TEST_F(ObjectTable, FindReturnsActiveObjectsByNameOrPath) {
    auto first = SceneObject::create("twin");
    auto second = SceneObject::create("twin");
    auto child = SceneObject::create("child");
    child->transform().setParent(&second->transform());
    // With two active objects of one name, the one created first is found here.
    EXPECT_EQ(SceneObject::find("twin"), first);
    first->setActive(false);
    EXPECT_EQ(SceneObject::find("twin"), second);
    EXPECT_EQ(SceneObject::find("child"), child);
    // The first "twin" is inactive by now, so the path leads through the second one, which has the
    // child.
    EXPECT_EQ(SceneObject::find("twin/child"), child);
    EXPECT_EQ(SceneObject::find("/twin/child"), child);
    EXPECT_EQ(SceneObject::find("child/twin"), nullptr);
    EXPECT_EQ(SceneObject::find("nobody"), nullptr);
    destroyImmediate(second);
    // The first "twin" still exists but is inactive, so the name finds nothing.
    EXPECT_EQ(SceneObject::find("twin"), nullptr);
}

TEST_F(ObjectTable, LayerAndTag) {
    auto object = SceneObject::create();
    EXPECT_EQ(object->name(), "New Game Object");
    EXPECT_EQ(object->tag(), "Untagged");
    // Layers run from 0 to 31. The calls with 32 and -1 are refused with an error each and leave
    // the 5 in place.
    object->setLayer(5);
    object->setLayer(32);
    object->setLayer(-1);
    EXPECT_EQ(object->layer(), 5);
    EXPECT_EQ(errors().size(), 2u);
}

}  // namespace
}  // namespace orn::engine::testing
