/*
 * Checks how a delegate sorts its construction values into callee, self table and extras, and in
 * which order a call passes them on. Bound supplies the parts: a fake function and table, the same
 * two wrapped as raw script values, and a host callable that records its arguments. Further tests
 * cover release, including a callee that drops the delegate calling it, and the static proxy
 * slots, which are filled and then emptied again because they outlive the test.
 */
#include "core/delegate.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/delegate_proxy.h"
#include "fakes.h"

namespace orn {
namespace {

using test::FakeFunction;
using test::FakeTable;

// A raw script value as the script host hands it over: viewing it yields the given handle.
class FakeScriptValue : public IOrnScriptValue {
public:
    FakeScriptValue(FunctionPtr f, TablePtr t) : mFunction(std::move(f)), mTable(std::move(t)) {}
    // Only the function is tested, so a value built without one reports itself as a table.
    Kind kind() const override { return mFunction ? Kind::Function : Kind::Table; }
    TablePtr toTable() const override { return mTable; }
    FunctionPtr toFunction() const override { return mFunction; }
    bool sameAs(const IOrnScriptValue& other) const override { return this == &other; }

private:
    FunctionPtr mFunction;
    TablePtr mTable;
};

// Member order matters, since rawF and rawT are built from f and t. The host callable captures
// this, so a copy of a Bound would still record into the original; the tests pass it by reference.
struct Bound {
    std::shared_ptr<FakeFunction> f = std::make_shared<FakeFunction>();
    std::shared_ptr<FakeTable> t = std::make_shared<FakeTable>();
    Value rawF = Value(std::make_shared<FakeScriptValue>(f, nullptr));
    Value rawT = Value(std::make_shared<FakeScriptValue>(nullptr, t));
    Values hostCalls;
    Value host = Value(std::make_shared<OrnHostCall>([this](const Values& p) {
        // Overwritten on each call, so only the arguments of the latest call can be checked.
        hostCalls = p;
        return CallResult(Values{"host"});
    }));
    Value self() const { return t->getData(); }
};

TEST(OrnDelegateTest, ArgumentsArriveAsSelfThenCallThenExtras) {
    struct Case {
        const char* name;
        // Construction and expectation are functions because each case gets a fresh Bound, whose
        // handles do not exist yet when the table of cases is written.
        std::function<Values(Bound&)> construction;
        Values callArgs;
        std::function<Values(Bound&)> expected;
    };
    const Case cases[] = {
        {"function, table, extra",
         [](Bound& b) {
             return Values{b.f, b.t, 5};
         },
         {"a", "b"},
         [](Bound& b) {
             // From {f, t, 5} called with a and b, the function is used up as callee, the table's
             // data moves to the front and 5 goes behind the call's own arguments.
             return Values{b.self(), "a", "b", 5};
         }},
        {"raw function and raw table",
         [](Bound& b) {
             return Values{b.rawF, b.rawT, 5};
         },
         {"a", "b"},
         [](Bound& b) {
             return Values{b.self(), "a", "b", 5};
         }},
        {"second element not a table is an extra",
         [](Bound& b) {
             // The 5 stands where a table could be. As it is none, no self argument is passed and
             // 5 ends up last.
             return Values{b.f, 5};
         },
         {"a", "b"},
         [](Bound&) {
             return Values{"a", "b", 5};
         }},
        {"function alone, no arguments", [](Bound& b) { return Values{b.f}; }, {}, [](Bound&) { return Values{}; }},
        {"table and no call arguments",
         [](Bound& b) {
             return Values{b.f, b.t, 1, 2};
         },
         {},
         [](Bound& b) {
             return Values{b.self(), 1, 2};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bound b;
        OrnDelegate d(c.construction(b));
        // An empty result would mean that nothing callable was found, so it is ruled out before
        // the recorded call is read.
        ASSERT_TRUE(d.call(c.callArgs).has_value());
        ASSERT_EQ(b.f->calls.size(), 1u);
        EXPECT_EQ(b.f->calls[0], c.expected(b));
    }
}

TEST(OrnDelegateTest, HostCallableTakesTheCallBeforeTheExtras) {
    Bound b;
    OrnDelegate d({b.host, 5});
    d.addParmas("late");
    EXPECT_EQ(d.call({"a"}), CallResult(Values{"host"}));
    EXPECT_EQ(b.hostCalls, (Values{"a", 5, "late"}));
    d.call();
    // The earlier "a" is gone: call arguments must not be kept among the bound extras.
    EXPECT_EQ(b.hostCalls, (Values{5, "late"}));
}

TEST(OrnDelegateTest, NothingCallableCallsNothing) {
    OrnDelegate number({7, 8});
    EXPECT_FALSE(number.call().has_value());
    EXPECT_FALSE(number.call({"a"}).has_value());
    // Without a callee, neither 7 nor 8 is taken over as an extra.
    EXPECT_TRUE(number.parmas.empty());
    EXPECT_FALSE(OrnDelegate().call().has_value());
}

TEST(OrnDelegateTest, ClearAndDestructionReleaseFunctionAndTable) {
    Bound b;
    {
        OrnDelegate d({b.f, b.t, 5});
        d.clear();
        EXPECT_FALSE(d.call({"a"}).has_value());
        EXPECT_TRUE(b.f->cleared());
        EXPECT_FALSE(b.t->isValid());
        EXPECT_EQ(d.parmas.size(), 2u);  // the bound values stay
    }
    // The delegate below goes out of scope at once, so its destructor alone has to release both
    // parts.
    Bound other;
    { OrnDelegate d({other.f, other.t}); }
    EXPECT_TRUE(other.f->cleared());
    EXPECT_FALSE(other.t->isValid());

    auto held = std::make_shared<OrnDelegate>(Values{other.host});
    OrnDelegate::safeClear(held);
    EXPECT_EQ(held, nullptr);
    // The pointer is null by now, and clearing it a second time must be harmless.
    OrnDelegate::safeClear(held);
}

// The callee drops the last owner of the delegate that is calling it.
TEST(OrnDelegateTest, CalleeMayReleaseItsOwnDelegate) {
    // Declared before the callable that captures it by reference and filled afterwards. The local
    // host keeps the callable alive, so it is the delegate that loses its last owner in the middle
    // of its own call.
    DelegatePtr owner;
    auto host = std::make_shared<OrnHostCall>([&owner](const Values&) {
        OrnDelegate::safeClear(owner);
        return CallResult(Values{true});
    });
    owner = std::make_shared<OrnDelegate>(Values{host});
    EXPECT_EQ(owner->call(), CallResult(Values{true}));
    EXPECT_EQ(owner, nullptr);
}

TEST(DelegateProxyTest, EmptySlotsAnswerNullAndFilledOnesForward) {
    auto function = std::make_shared<FakeFunction>();
    auto table = std::make_shared<FakeTable>();
    EXPECT_EQ(DelegateProxy::CreateDelegate("Action", function), nullptr);
    EXPECT_EQ(DelegateProxy::CreateDelegate("Action", function, table), nullptr);
    EXPECT_EQ(DelegateProxy::RemoveDelegate(nullptr, function), nullptr);
    EXPECT_EQ(DelegateProxy::RemoveDelegate(nullptr, HostCall()), nullptr);
    BinderProxy::Bind(nullptr);

    auto made = std::make_shared<OrnHostCall>(nullptr);
    std::string seenType;
    TablePtr seenSelf;
    // Starts as a non-null dummy, so that finding null later proves the slot was run.
    lua_State* seenState = reinterpret_cast<lua_State*>(1);
    DelegateProxy::CreateProxy = [&](const std::string& t, const FunctionPtr&) {
        seenType = t;
        return made;
    };
    DelegateProxy::CreateProxyEx = [&](const std::string&, const FunctionPtr&, const TablePtr& self) {
        seenSelf = self;
        return made;
    };
    DelegateProxy::RemoveProxyEx = [](const HostCall& obj, const HostCall& dg) { return obj == dg ? HostCall() : obj; };
    BinderProxy::proxy = [&](lua_State* L) { seenState = L; };

    EXPECT_EQ(DelegateProxy::CreateDelegate("Action", function), made);
    EXPECT_EQ(seenType, "Action");
    EXPECT_EQ(DelegateProxy::CreateDelegate("Action", function, table), made);
    EXPECT_EQ(seenSelf, table);
    EXPECT_EQ(DelegateProxy::RemoveDelegate(made, made), nullptr);
    BinderProxy::Bind(nullptr);
    EXPECT_EQ(seenState, nullptr);

    // The slots are static and most of the installed lambdas refer to locals of this test, so they
    // must be emptied before it returns.
    DelegateProxy::CreateProxy = nullptr;
    DelegateProxy::CreateProxyEx = nullptr;
    DelegateProxy::RemoveProxyEx = nullptr;
    BinderProxy::proxy = nullptr;
}

}  // namespace
}  // namespace orn
