/*
 * Drives script behaviours through timers, routines and messages, and reads the outcome from one
 * shared journal of strings. Scripted stands in for a script: it answers calls by method name from
 * a fixed list, journals them and hands out Countdown routines. The tests register work on it,
 * advance the engine by fixed frames and compare the journal, usually in exact order. Expected
 * entries therefore depend on clearing the journal after setup and on how many frames were
 * stepped.
 */
#include "engine/scene/script_behaviour.h"

#include <gmock/gmock.h>

#include "engine/scene/object_messages.h"
#include "engine/scene/send_message.h"
#include "engine/scene/transform.h"
#include "engine/time.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Thirty of these steps make one second of unscaled engine time, which the frame counts below rely
// on.
constexpr float kFrame = 1.0f / 30;

struct Text final : MessageArgument {
    explicit Text(std::string t) : value(std::move(t)) {}
    const std::string* text() const override { return &value; }
    std::string value;
};
// An argument that is present but has no text form, as opposed to a null argument pointer.
struct Opaque final : MessageArgument {
    const std::string* text() const override { return nullptr; }
};

// Steps `left` times, then ends.
struct Countdown final : RoutineSource {
    Countdown(std::vector<std::string>& journal, std::string label, int left)
        : journal(journal), label(std::move(label)), left(left) {}
    bool moveNext() override {
        journal.push_back(label + " step");
        // The step is journalled before the count drops, so a count of 3 gives three entries and
        // returns true, true, false. A count of 1 ends on its first step.
        return --left > 0;
    }
    std::vector<std::string>& journal;
    std::string label;
    int left;
};

// Methods "<label>.<name>" journalled with their text argument; a routine of a method is a
// Countdown of 3 steps.
class Scripted : public ScriptBehaviour {
public:
    Scripted(std::vector<std::string>& journal, std::string label, std::vector<std::string> methods)
        : journal_(journal), label_(std::move(label)), methods_(std::move(methods)) {}

    std::map<std::string, std::function<void()>> on;  // runs after the method is journalled

    // Returns false without journalling when the name is not in the list, so the caller can tell a
    // missing method from one that ran.
    bool callNamedMethod(std::string_view method, const MessageArgument* argument) override {
        if (!has(method)) return false;
        const std::string* text = argument ? argument->text() : nullptr;
        journal_.push_back(label_ + "." + std::string(method) + (text ? "(" + *text + ")" : ""));
        // Thrown after the journal entry and in place of the return, so the method counts as found
        // although it failed.
        if (method == "fail") throw std::runtime_error("method fault");
        // Looked up with find because operator[] would insert an empty function, and calling that
        // throws std::bad_function_call.
        if (auto action = on.find(std::string(method)); action != on.end()) action->second();
        return true;
    }
    std::shared_ptr<RoutineSource> namedMethodRoutine(std::string_view method,
                                                      const MessageArgumentPtr& argument) override {
        if (!has(method)) return nullptr;
        const std::string* text = argument ? argument->text() : nullptr;
        // Asking for the routine journals nothing. Entries appear when it is stepped, as in
        // "b.walk(x) step", because the label carries the method and its text.
        return std::make_shared<Countdown>(journal_,
                                           label_ + "." + std::string(method) + (text ? "(" + *text + ")" : ""), 3);
    }

private:
    bool has(std::string_view method) const {
        return std::find(methods_.begin(), methods_.end(), method) != methods_.end();
    }
    // Held by reference, so the vector has to outlive the component. The fixture's journal does,
    // as it is a member that lives on past TearDown.
    std::vector<std::string>& journal_;
    std::string label_;
    std::vector<std::string> methods_;
};

// Accepts any method name and returns true for it, so it counts as a receiver even for names that
// a Scripted on the same object lacks.
class Receiver : public Component, public MessageReceiver {
public:
    explicit Receiver(std::vector<std::string>& journal) : journal_(journal) {}
    bool receiveMessage(std::string_view method, const std::string& text) override {
        journal_.push_back("receiver." + std::string(method) + "(" + text + ")");
        return true;
    }

private:
    std::vector<std::string>& journal_;
};

class ScriptBehaviourTest : public EngineTest {
protected:
    // The label names the object and also prefixes its journal entries. A parent is set before the
    // component is added.
    std::shared_ptr<Scripted> scripted(const std::string& label, std::vector<std::string> methods = {"tick"},
                                       SceneObject* parent = nullptr) {
        auto o = SceneObject::create(label);
        if (parent) o->transform().setParent(&parent->transform());
        return o->addComponent<Scripted>(journal, label, std::move(methods));
    }
    // Frames stepped until the journal first grows; 0 when it never did within `limit`.
    int framesUntilCalled(int limit) {
        // Counts from 1, so a call made during the first step gives 1 and 0 stays free to mean
        // that nothing happened.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.step(kFrame);
            if (!journal.empty()) return frame;
        }
        return 0;
    }
    std::vector<std::string> journal;
};

TEST_F(ScriptBehaviourTest, AnInvokeFiresOnTheFrameItFallsDueOnEngineTime) {
    struct Case {
        const char* name;
        float time, timeScale;
        int frame;
    };
    // At 30 frames a second, 0.5 s falls due on frame 15. With a time scale of 0.5 each frame adds
    // only 1/60 s, so the same delay takes 30 frames. Zero and negative delays still wait for the
    // next step and fire on frame 1.
    for (const Case& c : {Case{"half a second", 0.5f, 1, 15}, Case{"at once", 0, 1, 1}, Case{"negative", -3, 1, 1},
                          Case{"one frame", kFrame, 1, 1}, Case{"scaled time", 0.5f, 0.5f, 30}}) {
        SCOPED_TRACE(c.name);
        engine.reset();
        journal.clear();
        Time::setTimeScale(c.timeScale);
        auto b = scripted("b");
        b->invoke("tick", c.time);
        EXPECT_EQ(framesUntilCalled(60), c.frame);
        EXPECT_THAT(journal, ElementsAre("b.tick"));
        // A single invoke is gone once it has fired.
        EXPECT_FALSE(b->isInvoking());
    }
}

TEST_F(ScriptBehaviourTest, ARepeatingInvokeFiresEachRateUntilCancelled) {
    auto b = scripted("b");
    b->invokeRepeating("tick", 0.1f, 0.2f);  // due at 0.1, 0.3, 0.5, ... seconds
    for (int i = 0; i < 30; ++i) engine.step(kFrame);
    EXPECT_EQ(journal.size(), 5u);  // 0.1 .. 0.9 within one second
    b->cancelInvoke("tick");
    for (int i = 0; i < 30; ++i) engine.step(kFrame);
    EXPECT_EQ(journal.size(), 5u);
    // A rate below the frame time fires once a frame.
    b->invokeRepeating("tick", 0, 0.001f);
    journal.clear();
    for (int i = 0; i < 4; ++i) engine.step(kFrame);
    EXPECT_EQ(journal.size(), 4u);
    // A zero rate is refused outright, unlike the tiny but positive rate above.
    EXPECT_THROW(b->invokeRepeating("tick", 0, 0), std::invalid_argument);
}

TEST_F(ScriptBehaviourTest, TimersWaitWhileTheBehaviourIsDisabledAndAMissingMethodWarns) {
    auto b = scripted("b");
    b->invoke("tick", 0.1f);
    b->invoke("absent", 0);
    b->setEnabled(false);
    // Ten frames are about 0.33 s, well past both due times, yet the timers are neither fired nor
    // dropped while the behaviour is disabled.
    for (int i = 0; i < 10; ++i) engine.step(kFrame);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(b->isInvoking("tick"));
    b->setEnabled(true);
    // One step after enabling is enough, as the overdue timer does not start its delay again.
    engine.step(kFrame);
    EXPECT_THAT(journal, ElementsAre("b.tick"));
    bool warned = false;
    // The absent method is not rejected by invoke itself. The warning is logged when its timer
    // comes due and the call finds nothing.
    for (const auto& line : Log::history())
        warned |= line.text == "Trying to Invoke method: b.absent couldn't be called.";
    EXPECT_TRUE(warned);
}

TEST_F(ScriptBehaviourTest, AnInvokedMethodMayCancelOrSetTimers) {
    auto b = scripted("b", {"tick", "tock"});
    // Changes the timers while the engine is working through them. A timer cancelled here must not
    // fire later in the same pass, and one added here with no delay must wait for the next frame.
    b->on["tick"] = [&] {
        b->cancelInvoke("tick");
        b->invoke("tock", 0);
    };
    // Three timers for the same method fall due on one frame, two single and one repeating, and
    // cancelling by name removes what is left of them.
    b->invoke("tick", 0);
    b->invoke("tick", 0);
    b->invokeRepeating("tick", 0, 1);
    engine.step(kFrame);
    EXPECT_THAT(journal, ElementsAre("b.tick")) << "the first call cancelled the others due this frame";
    engine.step(kFrame);
    EXPECT_THAT(journal, ElementsAre("b.tick", "b.tock"));
    EXPECT_FALSE(b->isInvoking());
}

TEST_F(ScriptBehaviourTest, RoutinesStepAtOnceThenOnceAFrameAndStopByWhatStartedThem) {
    auto b = scripted("b", {"walk"});
    auto byName = b->startRoutine("walk");
    auto withArgument = b->startRoutine("walk", std::make_shared<Text>("x"));
    auto source = std::make_shared<Countdown>(journal, "source", 10);
    auto fromSource = b->startRoutine(source);
    // No frame has been stepped yet: the first step of a routine runs inside startRoutine.
    EXPECT_THAT(journal, ElementsAre("b.walk step", "b.walk(x) step", "source step"));
    ASSERT_TRUE(byName && withArgument && fromSource);
    EXPECT_TRUE(b->routineRunning(byName->id()));

    struct Case {
        const char* name;
        std::function<void()> stop;
        std::vector<std::string> next;
    };
    journal.clear();
    engine.step(kFrame);
    EXPECT_THAT(journal, ElementsAre("b.walk step", "b.walk(x) step", "source step"));
    journal.clear();
    // Stops the routine through the source object it was started with, without its handle.
    b->stopRoutine(*source);
    engine.step(kFrame);
    EXPECT_THAT(journal, ElementsAre("b.walk step", "b.walk(x) step")) << "the third step ends both";
    // Both Countdowns of 3 have used their start step and two frames, so the routine is no longer
    // running and its id is not found.
    EXPECT_FALSE(b->routineRunning(byName->id()));

    auto x = scripted("x", {"walk"});
    auto y = scripted("y", {"walk"});
    auto xHandle = x->startRoutine("walk");
    auto yHandle = y->startRoutine("walk");
    // Ids are numbered per behaviour, so the first routines of x and y share one. The stop below
    // must therefore check whose handle it was given and not just compare ids.
    ASSERT_EQ(xHandle->id(), yHandle->id());
    x->stopRoutine(*yHandle);  // another behaviour's handle stops nothing
    EXPECT_TRUE(x->routineRunning(xHandle->id()));
    x->stopRoutine(*xHandle);
    EXPECT_FALSE(x->routineRunning(xHandle->id()));
    b->startRoutine("walk");
    auto kept = b->startRoutine(std::make_shared<Countdown>(journal, "kept", 10));
    b->stopRoutine(std::string_view("walk"));
    EXPECT_TRUE(b->routineRunning(kept->id())) << "stopping by name leaves enumerator routines";
}

TEST_F(ScriptBehaviourTest, RoutinesThatCannotStartAnswerNoHandle) {
    auto b = scripted("b", {"walk"});
    // The behaviour returns no routine source for an unknown name, and that shows up as a null
    // handle and not as an exception.
    EXPECT_EQ(b->startRoutine("absent"), nullptr);
    // The routine did start, so there is a handle, but with id 0 as nothing is left to run.
    auto once = b->startRoutine(std::make_shared<Countdown>(journal, "once", 1));
    ASSERT_TRUE(once);
    EXPECT_EQ(once->id(), 0) << "ended during its first step";
    b->setEnabled(false);
    journal.clear();
    EXPECT_EQ(b->startRoutine("walk"), nullptr);
    // A disabled behaviour refuses before the first step, so not even one entry is written.
    EXPECT_THAT(journal, IsEmpty());
    // A null source is a caller's error and throws, while a missing method or a disabled behaviour
    // just gives a null handle.
    EXPECT_THROW(b->startRoutine(std::shared_ptr<RoutineSource>()), std::invalid_argument);
}

TEST_F(ScriptBehaviourTest, MessagesReachTheObjectsEachOperationNames) {
    // Tree used below: root holds child and inactive, and child holds grandchild.
    auto root = scripted("root", {"hit"});
    auto child = scripted("child", {"hit"}, &root->sceneObject());
    auto grandchild = scripted("grandchild", {"hit"}, &child->sceneObject());
    auto inactive = scripted("inactive", {"hit"}, &root->sceneObject());
    inactive->sceneObject().setActive(false);
    child->setEnabled(false);  // disabled behaviours still receive
    struct Case {
        const char* name;
        // A plain function pointer lets the three free functions, which share one signature, run
        // through the same loop.
        void (*send)(SceneObject&, std::string_view, const MessageArgument*, SendMessageOptions);
        SceneObject& target;
        std::vector<std::string> reached;
    };
    const Text text("t");
    // The expected lists are in call order: upwards goes from the target to the root, and
    // broadcast goes from parent to children. Inactive objects are passed over, even as the
    // target, but the walk upwards still continues to their parent.
    for (const Case& c :
         {Case{"send", sendMessage, child->sceneObject(), {"child.hit(t)"}},
          Case{"upwards",
               sendMessageUpwards,
               grandchild->sceneObject(),
               {"grandchild.hit(t)", "child.hit(t)", "root.hit(t)"}},
          Case{
              "broadcast", broadcastMessage, root->sceneObject(), {"root.hit(t)", "child.hit(t)", "grandchild.hit(t)"}},
          Case{"upwards from inactive", sendMessageUpwards, inactive->sceneObject(), {"root.hit(t)"}}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        c.send(c.target, "hit", &text, SendMessageOptions::RequireReceiver);
        EXPECT_EQ(journal, c.reached);
    }
}

TEST_F(ScriptBehaviourTest, ARequiredReceiverThatIsMissingIsAnErrorNamedAfterTheOperation) {
    auto b = scripted("b", {"fail"});
    auto& o = b->sceneObject();
    // The inner catch checks the wording and rethrows, so the outer macro still sees the
    // exception. If nothing is thrown, the outer macro fails the test.
    EXPECT_THROW(
        {
            try {
                sendMessage(o, "nothing", nullptr, SendMessageOptions::RequireReceiver);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "SendMessage nothing has no receiver!");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(broadcastMessage(o, "nothing", nullptr, SendMessageOptions::RequireReceiver), std::runtime_error);
    EXPECT_NO_THROW(sendMessageUpwards(o, "nothing", nullptr, SendMessageOptions::DontRequireReceiver));
    // A method that throws was there: logged, not "no receiver".
    EXPECT_NO_THROW(sendMessage(o, "fail", nullptr, SendMessageOptions::RequireReceiver));
    EXPECT_FALSE(errors().empty());
    o.setActive(false);
    // The method exists, but an inactive object does not receive, so the same call that was logged
    // above now has no receiver.
    EXPECT_THROW(sendMessage(o, "fail", nullptr, SendMessageOptions::RequireReceiver), std::runtime_error);
}

TEST_F(ScriptBehaviourTest, AMessageReceiverTakesTextOrNoArgument) {
    auto b = scripted("b", {"hit"});
    b->sceneObject().addComponent<Receiver>(journal);
    const Text text("hello");
    const Opaque opaque;
    // Both components have "hit" and are called in the order they were added. "other" is unknown
    // to Scripted, so only the Receiver answers it, and a null argument reaches it as empty text.
    sendMessage(b->sceneObject(), "hit", &text, SendMessageOptions::RequireReceiver);
    sendMessage(b->sceneObject(), "other", &text, SendMessageOptions::RequireReceiver);
    sendMessage(b->sceneObject(), "other", nullptr, SendMessageOptions::RequireReceiver);
    EXPECT_THAT(journal,
                ElementsAre("b.hit(hello)", "receiver.hit(hello)", "receiver.other(hello)", "receiver.other()"));
    // An argument without text cannot be passed on as a string, so the Receiver is skipped and
    // nobody is left to take the message.
    EXPECT_THROW(sendMessage(b->sceneObject(), "other", &opaque, SendMessageOptions::RequireReceiver),
                 std::runtime_error);
}

}  // namespace
}  // namespace orn::engine::testing
