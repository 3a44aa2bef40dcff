/*
 * Checks the static event board through listeners that log their names: call order, finishing by a
 * true result, tags, and changes made while a dispatch is running. A post walks the list of its id
 * and then the event_logic list; entries finished or removed during a walk are marked and skipped,
 * and swept out afterwards. The board is shared by all tests, so the fixture clears it before and
 * after each one. Two script function fakes at the end record which call batch they are given and
 * how long they live.
 */
#include "core/event_manager.h"

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace orn {
namespace {

// The tests also use kId + 1 and kId + 5 as separate ids, so neither may be equal to kLogic.
constexpr int32_t kId = static_cast<int32_t>(OrnEventType::event_Game_Start);
constexpr int32_t kLogic = static_cast<int32_t>(OrnEventType::event_logic);

// Listeners made from C++ callables that log their calls by name.
class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { OrnEventManager::clear(); }
    void TearDown() override { OrnEventManager::clear(); }

    DelegatePtr callback(std::string name, std::function<CallResult()> body) {
        return std::make_shared<OrnDelegate>(Values{
            std::make_shared<OrnHostCall>([this, name = std::move(name), body = std::move(body)](const Values& parms) {
                // Logged before the body runs, so a listener that posts again appears ahead of the
                // listeners its nested post calls.
                calls.push_back(name);
                lastParms = parms;
                return body();
            })});
    }
    // Stays subscribed (returns false).
    EventListenerPtr listen(int32_t id, const EventTag& tag, std::string name) {
        return OrnEventManager::addListener(id, tag,
                                            callback(std::move(name), [] { return CallResult(Values{false}); }));
    }
    EventListenerPtr once(int32_t id, const EventTag& tag, std::string name) {
        return OrnEventManager::addListener(id, tag,
                                            callback(std::move(name), [] { return CallResult(Values{true}); }));
    }
    // Gives 0 both for an id without a list and for an emptied list, and still counts entries that
    // are marked but not yet swept. Tests that need the difference call findEventList themselves.
    size_t listed(int32_t id) const {
        auto* list = OrnEventManager::findEventList(id);
        return list ? list->size() : 0;
    }

    std::vector<std::string> calls;
    Values lastParms;
};

using Calls = std::vector<std::string>;

TEST_F(EventManagerTest, ListenersRunInSubscriptionOrderThenTheLogicListeners) {
    // Subscribed first but expected last: the logic list is walked after the list of the posted
    // id, whenever its listeners were added.
    listen(kLogic, std::nullopt, "logic");
    listen(kId, std::nullopt, "a");
    listen(kId, "b", "b");
    OrnEventManager::postEvent(kId, {"x", 1});
    EXPECT_EQ(calls, (Calls{"a", "b", "logic"}));
    EXPECT_EQ(lastParms, (Values{"x", 1}));

    calls.clear();
    OrnEventManager::postEvent(99, {});  // no listeners: only the logic walk
    EXPECT_EQ(calls, (Calls{"logic"}));
}

TEST_F(EventManagerTest, TrueFinishesAListenerFalseOrNothingKeepsIt) {
    once(kId, "one", "one");
    listen(kId, "stay", "stay");
    // An empty result has no first value to judge and leaves the listener subscribed, just like
    // false.
    OrnEventManager::addListener(kId, "silent", callback("silent", [] { return CallResult(Values{}); }));
    OrnEventManager::postEvent(kId, {});
    EXPECT_EQ(OrnEventManager::findEventData(kId, "one"), nullptr);
    OrnEventManager::postEvent(kId, {});
    EXPECT_EQ(calls, (Calls{"one", "stay", "silent", "stay", "silent"}));
    EXPECT_EQ(listed(kId), 2u);
}

TEST_F(EventManagerTest, ATagHoldsOneSubscriptionPerId) {
    auto first = listen(kId, "ui", "first");
    listen(kId, "ui", "second");
    // The same tag under another id is a separate subscription, so this must not replace "second".
    listen(kId + 1, "ui", "other id");
    EXPECT_EQ(listed(kId), 1u);
    EXPECT_EQ(OrnEventManager::findEventData(kId, "ui")->getTag(), EventTag("ui"));
    OrnEventManager::postEvent(kId, {});
    OrnEventManager::postEvent(kId + 1, {});
    EXPECT_EQ(calls, (Calls{"second", "other id"}));
    EXPECT_FALSE(first->isRemoved());  // erased at once, not merely marked
}

// Replacing a listener of the id being walked must not shift the entries under the walk:
// the replaced ones are marked and swept afterwards.
TEST_F(EventManagerTest, ReplacementFromInsideACallbackIsDeferredToTheSweep) {
    auto before = listen(kId, "early", "early");
    bool replaced = false;
    OrnEventManager::addListener(kId, "trigger", callback("trigger", [&] {
                                     // The exchange lets the callback replace listeners only once;
                                     // otherwise the second post below would replace them again.
                                     if (!std::exchange(replaced, true)) {
                                         // "early" has already been called in this walk and "late"
                                         // is still ahead, so both sides of the current position
                                         // are covered.
                                         listen(kId, "early", "early again");
                                         listen(kId, "late", "late again");
                                     }
                                     return CallResult(Values{false});
                                 }));
    auto after = listen(kId, "late", "late");
    listen(kId, "tail", "tail");

    OrnEventManager::postEvent(kId, {});
    // "late" was replaced before the walk reached it; the new ones wait for the next post.
    EXPECT_EQ(calls, (Calls{"early", "trigger", "tail"}));
    EXPECT_TRUE(before->isRemoved());
    EXPECT_TRUE(after->isRemoved());
    EXPECT_EQ(listed(kId), 4u);  // trigger, tail, early again, late again

    calls.clear();
    OrnEventManager::postEvent(kId, {});
    // Replacements join at the end of the list instead of taking over the old positions, so "early
    // again" now runs after "tail".
    EXPECT_EQ(calls, (Calls{"trigger", "tail", "early again", "late again"}));
}

TEST_F(EventManagerTest, APostOfTheSameIdFromACallbackKeepsTheOuterWalkWhole) {
    once(kId, "once", "once");
    bool reposted = false;
    OrnEventManager::addListener(kId, "repost", callback("repost", [&] {
                                     if (!reposted) {
                                         // Set before the nested post, because that post calls
                                         // this same listener again and would otherwise recurse
                                         // without end.
                                         reposted = true;
                                         OrnEventManager::postEvent(kId, {});
                                     }
                                     return CallResult(Values{true});
                                 }));
    listen(kId, "tail", "tail");
    OrnEventManager::postEvent(kId, {});
    // Inner walk: the finished "once" is skipped, "repost" (not finished yet) runs again and
    // finishes, "tail" runs. The outer walk then reaches "tail" with nothing shifted under it.
    EXPECT_EQ(calls, (Calls{"once", "repost", "repost", "tail", "tail"}));
    // Both "once" and "repost" returned true and have been swept by now, which leaves "tail".
    EXPECT_EQ(listed(kId), 1u);
}

TEST_F(EventManagerTest, ClearFromACallbackEndsTheRestOfTheWalkSafely) {
    OrnEventManager::addListener(kId, "clearer", callback("clearer", [] {
                                     OrnEventManager::clear();
                                     return CallResult(Values{false});
                                 }));
    listen(kId, "after", "after");
    OrnEventManager::postEvent(kId, {});
    EXPECT_EQ(calls, (Calls{"clearer"}));
    // Clearing drops the list itself, whereas a list whose listeners have all finished stays and
    // is merely empty.
    EXPECT_EQ(OrnEventManager::findEventList(kId), nullptr);
}

TEST_F(EventManagerTest, PostingTheLogicIdWalksItsListTwice) {
    listen(kLogic, "stay", "stay");
    once(kLogic, "once", "once");
    // The list is walked once for the posted id and once more as the logic list. "once" finishes
    // in the first walk and is skipped in the second, even though both belong to the same post.
    OrnEventManager::postEvent(OrnEventType::event_logic, {});
    EXPECT_EQ(calls, (Calls{"stay", "once", "stay"}));
}

TEST_F(EventManagerTest, ListenersAddedOrRemovedDuringAWalk) {
    // One change on each side of the rule: "new" joins the list during the walk and has to wait
    // for the next post, while "victim", still ahead, is removed and must not be called any more.
    OrnEventManager::addListener(kId, "adder", callback("adder", [this] {
                                     listen(kId, "new", "new");
                                     OrnEventManager::removeListener(kId, "victim");
                                     return CallResult(Values{true});
                                 }));
    listen(kId, "victim", "victim");
    OrnEventManager::postEvent(kId, {});
    EXPECT_EQ(calls, (Calls{"adder"}));
    // "adder" finished and "victim" was removed, so only "new" is left after the sweep.
    EXPECT_EQ(listed(kId), 1u);
    OrnEventManager::postEvent(kId, {});
    EXPECT_EQ(calls, (Calls{"adder", "new"}));
}

TEST_F(EventManagerTest, ANonBooleanFirstResultAbortsTheDispatchWithoutSweeping) {
    once(kId, "done first", "done first");
    // A string is neither true nor false, so the dispatch throws here and reaches neither "never"
    // nor the logic list.
    OrnEventManager::addListener(kId, "bad", callback("bad", [] { return CallResult(Values{"yes"}); }));
    listen(kId, "never", "never");
    listen(kLogic, "logic", "logic");
    EXPECT_THROW(OrnEventManager::postEvent(kId, {}), std::runtime_error);
    EXPECT_EQ(calls, (Calls{"done first", "bad"}));
    EXPECT_EQ(listed(kId), 3u);  // the finished one is still listed: the sweep did not run
    ASSERT_NE(OrnEventManager::findEventData(kId, "done first"), nullptr);
    EXPECT_TRUE(OrnEventManager::findEventData(kId, "done first")->isDone());

    // Never subscribed, only checked directly. A first value that is nil counts as a wrong type
    // and throws, unlike a result with no values at all, which keeps the listener.
    auto nilFirst = std::make_shared<OrnEventListener>(kId + 1, std::nullopt,
                                                       callback("nil", [] { return CallResult(Values{Value()}); }));
    EXPECT_THROW(nilFirst->check({}), std::runtime_error);
}

TEST_F(EventManagerTest, RemovalAndLookUpByTag) {
    EXPECT_FALSE(OrnEventManager::removeListener(kId, "x"));  // no list yet
    auto untagged = listen(kId, std::nullopt, "untagged");
    listen(kId, "", "empty tag");
    EXPECT_EQ(OrnEventManager::findEventData(kId, ""), nullptr);
    // Looking up without a tag finds nothing although an untagged listener exists; removal without
    // a tag, further down, does match it.
    EXPECT_EQ(OrnEventManager::findEventData(kId, std::nullopt), nullptr);
    EXPECT_FALSE(OrnEventManager::removeListener(kId, "x"));
    EXPECT_TRUE(OrnEventManager::removeListener(kId, std::nullopt));  // nil matches nil
    EXPECT_TRUE(untagged->isRemoved());
    EXPECT_FALSE(OrnEventManager::removeListener(nullptr));
    OrnEventManager::postEvent(kId, {});
    EXPECT_EQ(calls, (Calls{"empty tag"}));

    OrnEventManager::postEvent(kId + 5, {});
    // An emptied list stays until clear().
    once(kId + 5, std::nullopt, "gone");
    OrnEventManager::postEvent(kId + 5, {});
    ASSERT_NE(OrnEventManager::findEventList(kId + 5), nullptr);
    // Here the list exists but is empty, while the first removal of this test met an id with no
    // list; both report false.
    EXPECT_FALSE(OrnEventManager::removeListener(kId + 5, std::nullopt));
}

TEST_F(EventManagerTest, AListenerWithoutDelegateNeverFinishes) {
    auto bare = OrnEventManager::addListener(kId, "bare", nullptr);
    OrnEventManager::postEvent(kId, {});
    OrnEventManager::postEvent(kId, {});
    // With no delegate there is no result to finish it, so it stays listed after any number of
    // posts.
    EXPECT_FALSE(bare->isDone());
    EXPECT_EQ(OrnEventManager::findEventData(kId, "bare"), bare);
    OrnEventManager::addListener(EventListenerPtr());  // refused with a log line
}

TEST_F(EventManagerTest, ClearReleasesEveryDelegate) {
    // The test's own pointer keeps the listener alive past the clear, so that its delegate can be
    // inspected afterwards.
    auto l = listen(kId, "a", "a");
    OrnEventManager::clear();
    EXPECT_EQ(l->mDelegate, nullptr);
    EXPECT_TRUE(OrnEventManager::sEventSet.empty());
}

// A script function whose calls record the batch they were handed; its batches count how
// many are open and how many were ever opened.
class BatchFunction : public IOrnFunction {
public:
    // Construction raises the shared counter and destruction lowers it, so the counter shows how
    // many batches are open at any moment.
    struct Batch : IOrnCallBatch {
        explicit Batch(int& open) : open(open) { ++open; }
        ~Batch() override { --open; }
        int& open;
    };
    BatchFunction(int& open, int& opened, std::vector<IOrnCallBatch*>& seen, std::function<CallResult()> body)
        : mOpen(open), mOpened(opened), mSeen(seen), mBody(std::move(body)) {}

    CallResult call(const Values&) override { return mBody(); }
    std::optional<Value> callFirst(ArgParts, IOrnCallBatch* batch) override {
        // Only the address is kept. The batches are closed by the time the test looks, so these
        // pointers may be compared but not dereferenced.
        mSeen.push_back(batch);
        return firstResult(mBody());
    }
    IOrnCallBatch* openCallBatch(OrnCallBatchRoom& room) override {
        // Built inside the room the caller provides, so it has to fit there and no heap memory is
        // involved. Whoever supplied the room must end the batch by running its destructor, which
        // is what the open counter verifies.
        ++mOpened;
        return new (room.bytes) Batch(mOpen);
    }
    void clear() override {}

private:
    int& mOpen;
    int& mOpened;
    std::vector<IOrnCallBatch*>& mSeen;
    std::function<CallResult()> mBody;
};

TEST_F(EventManagerTest, TheScriptCallsOfADispatchShareOneBatchClosedWhenItEnds) {
    int open = 0, opened = 0;
    std::vector<IOrnCallBatch*> seen;
    // Wraps a body as a script function inside a delegate. The counters and the list are captured
    // by reference, so all functions made here report into the same ones.
    auto script = [&](std::function<CallResult()> body) {
        return std::make_shared<OrnDelegate>(
            Values{Value(FunctionPtr(std::make_shared<BatchFunction>(open, opened, seen, std::move(body))))});
    };
    auto stay = [] { return CallResult(Values{false}); };
    int openInside = 0;
    OrnEventManager::addListener(kId, "a", script(stay));
    // A host callable between two script functions: it is given no batch, and it must not split
    // the one its neighbours share.
    listen(kId, "host", "host");
    OrnEventManager::addListener(kId, "b", script([&] {
                                     // Read before the nested post, so only the batch of the outer
                                     // post is open and the expected value is 1.
                                     openInside = open;
                                     OrnEventManager::postEvent(kId + 1, {});  // a nested walk: its own batch
                                     return CallResult(Values{false});
                                 }));
    OrnEventManager::addListener(kId + 1, "inner", script(stay));
    OrnEventManager::addListener(kLogic, "logic", script(stay));

    OrnEventManager::postEvent(kId, {});
    ASSERT_EQ(seen.size(), 5u);  // a, b, then the nested post's inner and logic, then logic
    EXPECT_EQ(openInside, 1);
    EXPECT_EQ(opened, 2) << "one for the post, one for the nested post";
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[4], seen[0]) << "the logic walk shares the post's batch";
    EXPECT_EQ(seen[2], seen[3]);
    EXPECT_NE(seen[2], seen[0]) << "the nested post opened its own";
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(open, 0) << "closed when the post ended";

    // The tag is the same, so this replaces the earlier logic listener. The fault is first met in
    // the nested post made by "b", when its batch and the outer one are both open; the exception
    // passes through both posts, and each has to close its own.
    OrnEventManager::addListener(kLogic, "logic", script([]() -> CallResult { throw std::runtime_error("fault"); }));
    EXPECT_THROW(OrnEventManager::postEvent(kId, {}), std::runtime_error);
    EXPECT_EQ(open, 0) << "closed when a callback's error ends the post";
}

// A script function that records, from inside its own call, whether it is still alive after
// its callback let go of it, and when it is freed.
class SelfReleasingFunction : public IOrnFunction {
public:
    SelfReleasingFunction(std::function<void()> release, bool& freed, bool& aliveAfterRelease)
        : mRelease(std::move(release)), mFreed(freed), mAliveAfterRelease(aliveAfterRelease) {}
    ~SelfReleasingFunction() override { mFreed = true; }

    CallResult call(const Values&) override { return std::nullopt; }
    std::optional<Value> callFirst(ArgParts, IOrnCallBatch*) override {
        mRelease();
        // A raised clear count shows that the release has reached this function, and an unset
        // freed flag that its destructor has not run yet. Both must hold while the call is still
        // active.
        mAliveAfterRelease = !mFreed && mCleared > 0;
        // False does not finish the listener, so whatever is let go here is due to the release and
        // not to the result.
        return Value(false);
    }
    void clear() override { ++mCleared; }

private:
    int mCleared = 0;
    std::function<void()> mRelease;
    bool& mFreed;
    bool& mAliveAfterRelease;
};

// What a callback releases (its listener, its delegate, the whole board) stays alive until
// its call returns, is cleared at once, and is freed right after.
TEST_F(EventManagerTest, ACallbackReleasingItsOwnListenerOutlivesTheReleaseUntilItReturns) {
    struct Case {
        const char* what;
        std::function<void(const EventListenerPtr&)> release;
    };
    const Case cases[] = {
        {"its listener", [](const EventListenerPtr& l) { l->clear(); }},
        {"its delegate", [](const EventListenerPtr& l) { l->mDelegate->clear(); }},
        {"the board", [](const EventListenerPtr&) { OrnEventManager::clear(); }},
    };
    for (const Case& c : cases) {
        bool freed = false, aliveAfterRelease = false;
        // Declared outside the block below because the release callback captures it by reference
        // and reads it only when the event is posted, after it has been assigned.
        EventListenerPtr listener;
        {
            // The block ends the local pointer's life and leaves the delegate as the owner of the
            // function. If it lived on, the function could not be freed when the call returns.
            auto made = std::make_shared<SelfReleasingFunction>([&] { c.release(listener); }, freed, aliveAfterRelease);
            listener = OrnEventManager::addListener(kId, "self",
                                                    std::make_shared<OrnDelegate>(Values{Value(FunctionPtr(made))}));
        }
        OrnEventManager::postEvent(kId, {});
        EXPECT_TRUE(aliveAfterRelease) << c.what << ": cleared at once, freed only after the call";
        EXPECT_TRUE(freed) << c.what << ": freed once the call returned";
        // Clears the board between the cases, so that a listener left over from one cannot take
        // part in the next.
        OrnEventManager::clear();
        calls.clear();
    }
}

}  // namespace
}  // namespace orn
