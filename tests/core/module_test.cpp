/*
 * Follows a script table through a module's life: attaching, messages, reset, replacement and
 * unregistration. A fake table records the calls its functions receive, which shows what reached
 * the script and with which arguments. Objects are registered in state shared by the whole
 * process, so the fixture clears it before and after each test. A module has to be registered
 * before a table can be attached. The final test checks a reference count on its own.
 */
#include "core/module.h"

#include <gtest/gtest.h>

#include "core/config.h"
#include "core/reference_object.h"
#include "fakes.h"
#include "log_capture.h"

namespace orn {
namespace {

using test::FakeTable;

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrnObject::sClear();
        module = std::make_shared<OrnModule>();
        table = std::make_shared<FakeTable>();
    }
    void TearDown() override { OrnObject::sClear(); }

    std::shared_ptr<OrnModule> module;
    std::shared_ptr<FakeTable> table;
    // As a fixture member it listens from before SetUp until after TearDown.
    test::LogCapture log;
};

TEST_F(ModuleTest, AttachToAnUnregisteredModuleIsRefused) {
    EXPECT_EQ(module->getType(), _ObjectType_Object | _ObjectType_Module);
    // The refusal shows up as a log line and a module without a script; no exception is expected.
    module->attachScript(table, true);
    EXPECT_FALSE(module->hasScript());
    EXPECT_TRUE(log.contains("initScript错误!! 对象未注册!!!"));
}

TEST_F(ModuleTest, LifecycleReachesTheTableWithItselfFirst) {
    // The recorders are added before attaching because onInit is called during attachScript.
    auto onInit = table->method("onInit");
    auto onMessage = table->method("onMessage");
    auto onReset = table->method("onReset");
    auto onRemove = table->method("onRemove");
    ASSERT_TRUE(module->register_("m"));

    module->attachScript(table, true);
    ASSERT_TRUE(module->hasScript());
    EXPECT_EQ(module->getData(), table->getData());
    EXPECT_EQ(table->fields["container"].object(), module) << "the script reaches its host as self.container";
    ASSERT_EQ(onInit->calls.size(), 1u);
    EXPECT_EQ(onInit->calls[0], (Values{table->getData()}));
    EXPECT_TRUE(log.contains("m-- > Script Init Done"));

    OrnObject::sSendMessage("m", {Value("open"), Value(7)});
    ASSERT_EQ(onMessage->calls.size(), 1u);
    // The table's own data comes first, then the message parts: "open" and 7 arrive as three
    // arguments.
    EXPECT_EQ(onMessage->calls[0], (Values{table->getData(), Value("open"), Value(7)}));

    OrnObject::sReset();
    EXPECT_EQ(onReset->calls.size(), 1u);

    // Unregistering calls onRemove, takes the container field away and clears the table.
    module->unregister();
    ASSERT_EQ(onRemove->calls.size(), 1u);
    EXPECT_FALSE(table->fields.contains("container"));
    EXPECT_FALSE(table->isValid()) << "unregistration clears the table";

    OrnObject::sReset();
    EXPECT_EQ(onReset->calls.size(), 1u) << "a released table answers no more calls";
}

TEST_F(ModuleTest, ReplacingATableRemovesTheOldOne) {
    auto oldRemove = table->method("onRemove");
    auto next = std::make_shared<FakeTable>();
    auto nextInit = next->method("onInit");
    ASSERT_TRUE(module->register_("m"));
    module->attachScript(table, false);
    // Attaching over an existing table detaches it first: it gets onRemove and loses its container
    // field, but stays usable.
    module->attachScript(next, false);
    EXPECT_EQ(oldRemove->calls.size(), 1u);
    EXPECT_FALSE(table->fields.contains("container"));
    EXPECT_TRUE(table->isValid()) << "a replaced table is not cleared";
    EXPECT_TRUE(nextInit->calls.empty()) << "no onInit without callawake";
    EXPECT_EQ(module->getTable(), next);

    module->attachScript(nullptr, false);
    EXPECT_FALSE(module->hasScript()) << "a null table detaches";
}

TEST_F(ModuleTest, MissingMethodsAndMissingTablesAreNotErrors) {
    // Nothing is attached yet, so a call gives an empty result and a lookup gives null.
    EXPECT_FALSE(module->callMethod("anything", {}).has_value());
    EXPECT_EQ(module->getFunction("anything"), nullptr);
    ASSERT_TRUE(module->register_("m"));
    module->attachScript(table, true);  // the table has no onInit
    // The fake table answers an unknown name with a function that returns nullopt, not with null;
    // the null function pointer is covered by the next check.
    EXPECT_FALSE(module->callMethod("absent", {Value(1)}).has_value());
    EXPECT_FALSE(module->callMethod(FunctionPtr(), {}).has_value());
    // Added after attaching, and still found by name at the time of the call.
    auto answer = table->method("answer", [](const Values&) { return CallResult(Values{Value(42)}); });
    EXPECT_EQ(module->callMethod("answer", {}), CallResult(Values{Value(42)}));
}

TEST_F(ModuleTest, ClearDeliversOnRemoveToEveryModuleWithATable) {
    auto second = std::make_shared<OrnModule>();
    auto secondTable = std::make_shared<FakeTable>();
    auto r1 = table->method("onRemove");
    auto r2 = secondTable->method("onRemove");
    ASSERT_TRUE(module->register_("one"));
    ASSERT_TRUE(second->register_("two"));
    module->attachScript(table, false);
    second->attachScript(secondTable, false);
    // Both recorders are checked, so a clear that stopped after the first module would fail.
    OrnObject::sClear();
    EXPECT_EQ(r1->calls.size(), 1u);
    EXPECT_EQ(r2->calls.size(), 1u);
}

TEST(ReferenceObject, NeverNegative) {
    test::LogCapture log;
    OrnReferenceObject ref;
    EXPECT_EQ(ref.increaseRef(), 1);
    EXPECT_EQ(ref.decreaseRef(), 0);
    // The count is already zero, so this call logs a message and returns 0 where plain subtraction
    // would give -1.
    EXPECT_EQ(ref.decreaseRef(), 0);
    EXPECT_EQ(ref.getRef(), 0);
    EXPECT_TRUE(log.contains("引用计数已经为0, 不能再减少了!"));
}

}  // namespace
}  // namespace orn
