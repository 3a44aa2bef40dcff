/*
 * Links a script table to a scene object and checks which of its named methods the engine's life
 * cycle calls. The fixture resets the engine singleton around each test and keeps one recorder per
 * method name; a test acts on the scene, steps frames where needed and compares counts. The third
 * argument of link decides whether awake is called at once.
 */
#include "core/behaviour.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "fakes.h"
#include "log_capture.h"

namespace orn {
namespace {

using test::FakeTable;

class OrnBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::instance().reset();
        table = std::make_shared<FakeTable>();
        // Registered before a test links the table, so that an awake call made during link is
        // already counted.
        for (auto name : {"awake", "start", "onEnable", "onDisable", "onDestroy", "onTriggerEnter"})
            calls[name] = table->method(name);
    }
    void TearDown() override { engine::Engine::instance().reset(); }

    // The name must be one registered in SetUp: operator[] inserts a null pointer for a missing
    // key, which would then be dereferenced.
    size_t count(const std::string& name) { return calls[name]->calls.size(); }

    std::shared_ptr<FakeTable> table;
    std::map<std::string, std::shared_ptr<test::FakeFunction>> calls;
};

TEST_F(OrnBehaviourTest, EngineNotificationsReachTheTable) {
    auto hero = engine::SceneObject::create("Hero");
    auto component = OrnBehaviour::link(*hero, table, true);
    EXPECT_EQ(count("awake"), 1u);
    EXPECT_EQ(calls["awake"]->calls[0], (Values{table->getData()}));
    EXPECT_EQ(table->fields["Behaviour"].object(), component);
    EXPECT_EQ(count("start"), 0u) << "start comes with the first frame after creation";

    auto& engine = engine::Engine::instance();
    engine.step(0.02f);
    EXPECT_EQ(count("start"), 1u);

    component->setEnabled(false);
    component->setEnabled(true);
    EXPECT_EQ(count("onDisable"), 1u);
    EXPECT_EQ(count("onEnable"), 1u);

    auto other = engine::SceneObject::create("Enemy");
    engine.sendTriggerEnter(*hero, *other);
    ASSERT_EQ(count("onTriggerEnter"), 1u);
    // The other object is expected at index 1; in the awake call above, index 0 holds the table's
    // own data.
    EXPECT_EQ(calls["onTriggerEnter"]->calls[0][1].object(), other);

    engine::destroy(hero);
    engine.step(0.02f);
    EXPECT_EQ(count("onDestroy"), 1u);
    EXPECT_FALSE(table->isValid()) << "the table goes with its component";
}

TEST_F(OrnBehaviourTest, ReplacedTableHearsOnDestroy) {
    auto obj = engine::SceneObject::create("Obj");
    auto component = OrnBehaviour::link(*obj, table, false);
    EXPECT_EQ(count("awake"), 0u);
    component->attachScript(std::make_shared<FakeTable>(), true);
    EXPECT_EQ(count("onDestroy"), 1u);
    EXPECT_FALSE(table->fields.contains("Behaviour"));
}

TEST_F(OrnBehaviourTest, PathLookUpsBelowTheComponent) {
    test::LogCapture log;
    auto root = engine::SceneObject::create("Root");
    auto arm = engine::SceneObject::create("Arm");
    auto hand = engine::SceneObject::create("Hand");
    arm->transform().setParent(&root->transform());
    hand->transform().setParent(&arm->transform());
    auto component = OrnBehaviour::link(*root, table, false);

    EXPECT_EQ(component->getObject("Arm/Hand"), hand);
    EXPECT_EQ(component->getComponent("Arm/Hand", "Transform").get(), &hand->transform());
    // Arm exists and Foot does not, so a partly matching path must still give null, and the log
    // line names the full path.
    EXPECT_EQ(component->getTransform("Arm/Foot"), nullptr);
    EXPECT_TRUE(log.contains("在 Root 中无法找到节点:Arm/Foot"));
}

}  // namespace
}  // namespace orn
