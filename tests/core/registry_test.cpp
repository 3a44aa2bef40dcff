/*
 * Exercises the object registry through its static entry points, covering registration, lookup,
 * update passes, messages, clearing and typed creation. A probe object counts the calls its hooks
 * receive and can run test code from inside its own update, which lets a test change the registry
 * while a pass is walking it. The name pool and the object list are static and outlive a single
 * test, so the fixture clears them on both sides of each one. Where a result shows only in the
 * log, it is read from the fixture's capture.
 */
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/object.h"
#include "log_capture.h"

namespace orn {
namespace {

// An object whose hooks run test code and count calls.
class Probe : public OrnObject {
public:
    // Runs inside the update call, so a test can unregister, clear or start a nested pass in
    // mid-walk. When empty, the update is only counted.
    std::function<void(Probe&)> onUpdateDo;
    bool raiseOnUnregister = false;
    int updates = 0, lateUpdates = 0, resets = 0, deletes = 0, unregisters = 0;
    Values lastMessage;

    void onUpdate(float, float) override {
        ++updates;
        if (onUpdateDo) onUpdateDo(*this);
    }
    void onLateUpdate(float, float) override { ++lateUpdates; }
    void onReset() override { ++resets; }
    void onMessage(const Values& parms) override { lastMessage = parms; }
    void onDeleted() override { ++deletes; }
    // The count goes up before the throw, so a tear-down that raises still shows as one call.
    void onUnregister() override {
        OrnObject::onUnregister();
        ++unregisters;
        if (raiseOnUnregister) throw std::runtime_error("tear-down of " + getName() + " failed");
    }
};

// A refused name fails the test but does not stop it, because EXPECT goes on and the probe is
// returned unregistered.
std::shared_ptr<Probe> registered(const std::string& name) {
    auto p = std::make_shared<Probe>();
    EXPECT_TRUE(p->register_(name));
    return p;
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { OrnObject::sClear(); }
    void TearDown() override { OrnObject::sClear(); }
    // As a member it is built before SetUp and destroyed after TearDown, so lines from the first
    // clear can be in it. Tests that count lines reset it first.
    test::LogCapture log;
};

TEST_F(RegistryTest, RegistrationStateAndNames) {
    auto p = std::make_shared<Probe>();
    EXPECT_TRUE(p->isRemoved()) << "an object starts out unregistered";
    EXPECT_EQ(p->getType(), _ObjectType_Object);
    ASSERT_TRUE(p->register_("a"));
    EXPECT_FALSE(p->isRemoved());
    EXPECT_EQ(p->getName(), "a");
    EXPECT_EQ(OrnObject::sGetObject("a"), p);
    EXPECT_EQ(OrnObject::sGetObject("A"), nullptr) << "names are case-sensitive";
    EXPECT_TRUE(log.contains("!!!!!!!!! Module : a注册成功!!"));

    p->unregister();
    EXPECT_TRUE(p->isRemoved());
    // The lookup fails at once, although no update has run yet to sweep the object out of the
    // list.
    EXPECT_EQ(OrnObject::sGetObject("a"), nullptr);
    EXPECT_TRUE(log.contains("xxxxx 反注册 Module : a"));
    ASSERT_TRUE(p->register_("b")) << "a removed object may register again under a free name";
    EXPECT_EQ(p->getName(), "b");
}

TEST_F(RegistryTest, DuplicateNameLeavesBothUntouched) {
    auto first = registered("x");
    auto second = std::make_shared<Probe>();
    EXPECT_FALSE(second->register_("x"));
    EXPECT_TRUE(log.contains("x名字重复,已经存在同名Module!"));
    EXPECT_TRUE(second->isRemoved());
    EXPECT_EQ(second->getName(), "");
    EXPECT_EQ(OrnObject::sGetObject("x"), first);
    EXPECT_FALSE(first->isRemoved());
}

TEST_F(RegistryTest, RefusedRegistrationIsLogged) {
    struct Refuser : OrnObject {
        bool onRegister(const std::string&) override { return false; }
    };
    auto r = std::make_shared<Refuser>();
    // The name is free here, so the "already registered" message comes from the hook's refusal and
    // not from a duplicate.
    EXPECT_FALSE(OrnObject::sRegister("r", r));
    EXPECT_TRUE(log.contains("r已经注册,不能重复注册!"));
    EXPECT_EQ(OrnObject::sGetObject("r"), nullptr);
}

TEST_F(RegistryTest, SelfUnregisteringObjectGetsNoFurtherCallsAndIsSwept) {
    auto a = registered("a");
    auto self = registered("self");
    auto c = registered("c");
    // The removed object sits between two others, so both the part of the walk before it and the
    // part after it are checked.
    self->onUpdateDo = [](Probe& p) { p.unregister(); };

    OrnObject::sUpdate(0.1f, 0.1f);
    EXPECT_EQ(self->updates, 1);
    EXPECT_EQ(c->updates, 1) << "the walk goes on past the removed object";
    // Three entries shrink to two, and the survivors keep their registration order.
    ASSERT_EQ(OrnObject::sObjectList.size(), 2u) << "swept at the end of the pass";
    EXPECT_EQ(OrnObject::sObjectList[0], a);
    EXPECT_EQ(OrnObject::sObjectList[1], c);
    EXPECT_FALSE(OrnObject::sHasRemoved);

    OrnObject::sUpdate(0.1f, 0.1f);
    OrnObject::sLateUpdate(0.1f, 0.1f);
    EXPECT_EQ(self->updates, 1);
    EXPECT_EQ(self->lateUpdates, 0);
    EXPECT_EQ(a->updates, 2);
}

TEST_F(RegistryTest, UnregisteringALaterObjectSkipsItInTheSamePass) {
    auto killer = registered("killer");
    auto victim = registered("victim");
    // The victim comes later in the list, so it is unregistered before the walk reaches it.
    killer->onUpdateDo = [](Probe&) { OrnObject::sUnregister("victim"); };
    OrnObject::sUpdate(0, 0);
    EXPECT_EQ(victim->updates, 0);
    EXPECT_EQ(OrnObject::sObjectList.size(), 1u);
}

TEST_F(RegistryTest, ObjectRegisteredDuringThePassIsUpdatedInThatPass) {
    auto spawner = registered("spawner");
    std::shared_ptr<Probe> spawned;
    spawner->onUpdateDo = [&](Probe&) {
        // The new object joins the end of the list while the walk is under way; the guard keeps a
        // further update from registering the same name twice.
        if (!spawned) spawned = registered("spawned");
    };
    OrnObject::sUpdate(0, 0);
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->updates, 1);
}

TEST_F(RegistryTest, ClearingTheRegistryFromInsideAPassEndsThePassSafely) {
    auto clearer = registered("clearer");
    auto later = registered("later");
    clearer->onUpdateDo = [](Probe& p) {
        OrnObject::sClear();
        p.updates += 100;  // the object is still alive while its call runs
    };
    std::weak_ptr<Probe> watch = clearer;
    // Drops the test's own reference, so only the registry and the running pass can keep the
    // object alive while its hook writes to it after the clear.
    clearer.reset();
    OrnObject::sUpdate(0, 0);
    EXPECT_TRUE(watch.expired()) << "released once the pass is over";
    EXPECT_EQ(later->updates, 0);
    EXPECT_TRUE(OrnObject::sObjectList.empty());
}

TEST_F(RegistryTest, APassStartedInsideAPassLeavesTheSweepToTheOuterOne) {
    auto victim = registered("victim");
    auto outer = registered("outer");
    auto last = registered("last");
    std::weak_ptr<Probe> watch = victim;
    victim.reset();
    outer->onUpdateDo = [](Probe& p) {
        // Ends the recursion: the nested pass calls this hook a second time, with updates at 2,
        // and it returns at once.
        if (p.updates > 1) return;
        OrnObject::sUnregister("victim");  // already walked: a sweep now would shift `last` under the walk
        OrnObject::sUpdate(0, 0);
    };
    // The nested pass brings outer to 2 updates and last to 1, then the outer walk brings last to
    // 2. Sweeping in the nested pass would move last from position 2 to 1 while the outer walk
    // stands at 1, and its next step would miss it.
    OrnObject::sUpdate(0, 0);
    EXPECT_EQ(outer->updates, 2);
    EXPECT_EQ(last->updates, 2) << "no object is skipped by the outer walk";
    EXPECT_TRUE(watch.expired()) << "swept once the outer pass ends";
    EXPECT_EQ(OrnObject::sObjectList.size(), 2u);
}

TEST_F(RegistryTest, ARaisingTearDownStillRemovesTheObjectAndFreesItsName) {
    auto bad = registered("bad");
    bad->raiseOnUnregister = true;
    EXPECT_THROW(bad->unregister(), std::runtime_error) << "the caller hears the failure";
    EXPECT_TRUE(bad->isRemoved());
    EXPECT_EQ(OrnObject::sGetObject("bad"), nullptr);
    // The object already counts as removed despite the throw, so this call must not run the hook
    // again.
    bad->unregister();
    EXPECT_EQ(bad->unregisters, 1) << "torn down exactly once";
    auto again = registered("bad");
    EXPECT_EQ(OrnObject::sGetObject("bad"), again);
}

TEST_F(RegistryTest, ClearTearsEveryObjectDownEvenWhenOneRaises) {
    auto first = registered("first");
    auto bad = registered("bad");
    auto last = registered("last");
    bad->raiseOnUnregister = true;
    OrnObject::sClear();
    for (auto* p : {first.get(), bad.get(), last.get()}) {
        EXPECT_EQ(p->unregisters, 1) << p->getName();
        EXPECT_TRUE(p->isRemoved()) << p->getName();
    }
    EXPECT_TRUE(OrnObject::sObjectPool.empty());
    // A direct unregister passes the exception to its caller, while a clear logs it and carries on
    // with the remaining objects.
    EXPECT_TRUE(log.contains("tear-down of bad failed"));
}

TEST_F(RegistryTest, AnExceptionInOneObjectIsLoggedAndThePassGoesOn) {
    auto bad = registered("bad");
    auto good = registered("good");
    bad->onUpdateDo = [](Probe&) { throw std::runtime_error("boom in update"); };
    OrnObject::sUpdate(0, 0);
    EXPECT_EQ(good->updates, 1);
    auto lines = log.lines();
    bool found = false;
    // One and the same line must have Error severity and hold both the exception text and the type
    // name.
    for (auto& l : lines)
        found |= l.severity == engine::LogSeverity::Error && l.text.find("boom in update") != std::string::npos &&
                 l.text.find("Object") != std::string::npos;
    EXPECT_TRUE(found);
}

TEST_F(RegistryTest, ResetReachesUnsweptObjectsAndMessagesDoNot) {
    auto a = registered("a");
    auto b = registered("b");
    b->unregister();
    // No update has run since b was unregistered, so it is still in the list that the reset walks.
    OrnObject::sReset();
    EXPECT_EQ(a->resets, 1);
    EXPECT_EQ(b->resets, 1) << "removed but not yet swept";

    OrnObject::sSendMessage("b", {Value("hi")});
    EXPECT_TRUE(b->lastMessage.empty()) << "messages to unregistered names are dropped";
    // Sending by pointer skips the name lookup that dropped the previous message.
    OrnObject::sSendMessage(a, {Value("hi"), Value(3)});
    EXPECT_EQ(a->lastMessage, (Values{Value("hi"), Value(3)}));
}

TEST_F(RegistryTest, ClearDeletesEveryObjectAndASecondClearOnlyLogsTheCount) {
    auto a = registered("a");
    auto b = registered("b");
    // Discards the registration lines, so the checks below see only what the clear logs.
    log.reset();
    OrnObject::sClear();
    EXPECT_EQ(a->deletes, 1);
    EXPECT_EQ(b->deletes, 1);
    EXPECT_TRUE(a->isRemoved());
    EXPECT_TRUE(OrnObject::sObjectPool.empty());
    EXPECT_TRUE(OrnObject::sObjectList.empty());
    EXPECT_TRUE(log.contains("释放了 2 个Module"));
    EXPECT_TRUE(log.contains("释放 a"));

    log.reset();
    OrnObject::sClear();
    // Exactly one line means that an empty registry produces the count and no per-object lines.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("释放了 0 个Module"), std::string::npos);
}

TEST_F(RegistryTest, TypedGetOrCreate) {
    auto created = OrnObject::sGetObject<Probe>("made");
    ASSERT_TRUE(created);
    EXPECT_EQ(OrnObject::sGetObject("made"), created);
    EXPECT_EQ(OrnObject::sGetObject<Probe>("made"), created) << "the second call finds the first";

    struct Other : OrnObject {};
    // The temporary pointer dies with this statement, so the registry's own reference keeps the
    // object for the lookup below.
    EXPECT_TRUE(std::make_shared<Other>()->register_("other"));
    // A name held by an object of another type raises; it is neither replaced nor returned as
    // null.
    EXPECT_THROW(OrnObject::sGetObject<Probe>("other"), std::bad_cast);
}

}  // namespace
}  // namespace orn
