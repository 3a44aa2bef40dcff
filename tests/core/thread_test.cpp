/*
 * Exercises background jobs, whose work runs on a worker thread while the completion runs later,
 * inside a registry update on the thread that drives the frames. The fixture creates the thread
 * module afresh for each test and plays the main loop by calling the update itself. Work receives
 * its own job entry as the first parameter, and through it reads the cancel flag and publishes
 * progress. A job leaves the module's list once it has been reported, while clearing the registry
 * stops the jobs still running without calling their completions. Waits for a worker mostly carry
 * a time limit, so that a broken stop fails a check instead of hanging the run.
 */
#include "core/thread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "core/config.h"
#include "fakes.h"
#include "log_capture.h"

namespace orn {
namespace {

using namespace std::chrono_literals;

// Builds the work object from a body that gets the run's parameters, with the job entry in front
// of them.
std::shared_ptr<OrnThreadFunction> work(OrnThreadVoidDelegate body) {
    return std::make_shared<OrnThreadFunction>(std::move(body));
}

std::shared_ptr<OrnThreadDoneFunction> done(std::function<void()> body) {
    return std::make_shared<OrnThreadDoneFunction>(std::move(body));
}

// The first value must hold the job entry: the result is dereferenced without a check, so an empty
// parameter list or another first value must not be passed.
OrnThreadData& entryOf(const Values& p) { return *p[0].objectAs<OrnThreadData>(); }

// Waits (bounded) until the job's cancel flag is set.
void waitForCancel(const Values& p) {
    // With the limit, a cancel that never arrives makes the body return after ten seconds, and the
    // test's own checks then fail.
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!entryOf(p).isCancelled() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
}

class ThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clear comes first, so the typed lookup below finds the name free and creates a new
        // module instead of returning one from an earlier test.
        OrnObject::sClear();
        module = OrnObject::sGetObject<OrnThread>(OrnConfig_Module::MODULE_THREAD);
    }
    void TearDown() override {
        // Jobs still running are stopped by this clear under the stop wait the test chose, so the
        // defaults may return only afterwards.
        OrnObject::sClear();
        OrnThreadData::sSpawn = defaultSpawn;
        OrnThreadData::sStopWait = defaultStopWait;
    }

    // Runs frames until `condition` holds or ten seconds pass; true when it held.
    bool frameUntil(const std::function<bool()>& condition) {
        auto until = std::chrono::steady_clock::now() + 10s;
        // The condition is tested before each frame, so no update runs at all when it already
        // holds.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            OrnObject::sUpdate(0.0f, 0.0f);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    bool frameUntilEmpty() {
        return frameUntil([&] { return module->threads().empty(); });
    }

    // This reference outlives a clear of the registry, which lets tests inspect the module's list
    // after shutdown.
    std::shared_ptr<OrnThread> module;
    // Copied while the fixture is being built, before a test body can replace the static hook; the
    // stop wait below is saved the same way.
    OrnThreadData::Spawn defaultSpawn = OrnThreadData::sSpawn;
    std::chrono::milliseconds defaultStopWait = OrnThreadData::sStopWait;
    test::LogCapture log;
};

TEST_F(ThreadTest, StartThreadCreatesAndRegistersTheModule) {
    // Removes the module made in SetUp, so the static call below has to create and register one
    // itself.
    OrnObject::sClear();
    ASSERT_EQ(OrnObject::sGetObject("ThreadManager"), nullptr);
    // Both functions may be null, and the job is still listed until an update reports it.
    auto entry = OrnThread::sStartThread(nullptr, nullptr, {});
    auto registered = std::dynamic_pointer_cast<OrnThread>(OrnObject::sGetObject("ThreadManager"));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->threads().size(), 1u);
    EXPECT_EQ(registered->threads()[0], entry);
    EXPECT_EQ(registered->getType(), _ObjectType_Object);
}

TEST_F(ThreadTest, FinishedJobsAreReportedAndRemovedWithOrWithoutCompletion) {
    struct Case {
        const char* name;
        std::shared_ptr<OrnThreadFunction> call;  // null, empty or real work
    };
    // Atomic because the workers increment it, unlike the completion counts, which change only
    // during updates on this thread.
    std::atomic<int> worked{0};
    const Case cases[] = {
        {"no work function", nullptr},
        {"a work function without work (as scripts build it)", std::make_shared<OrnThreadFunction>()},
        {"real work", work([&](const Values&) { ++worked; })},
    };
    for (const auto& c : cases) {
        for (bool withCompletion : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withCompletion ? ", with completion" : ", no completion"));
            int completions = 0;
            // The returned entry is kept by the test, so its flags and released members can be
            // read after the module has dropped it.
            auto entry =
                module->startThread(c.call, withCompletion ? done([&] { ++completions; }) : nullptr, {Value(1)});
            EXPECT_TRUE(frameUntilEmpty()) << "a finished job leaves the list";
            EXPECT_TRUE(entry->isDone);
            EXPECT_FALSE(entry->isFailed);
            EXPECT_EQ(completions, withCompletion ? 1 : 0);
            EXPECT_EQ(entry->doneFunction, nullptr) << "reporting drops the completion";
            EXPECT_EQ(entry->callFunction, nullptr) << "and the work";
            EXPECT_EQ(entry->thread(), std::nullopt) << "and the thread";
        }
    }
    // Only the third case counts, once without and once with a completion, which gives 2.
    EXPECT_EQ(worked, 2);
}

TEST_F(ThreadTest, CompletionRunsOnTheMainThreadNextUpdate) {
    // A default-constructed id matches no running thread, so it doubles as "has not run yet".
    std::thread::id ranOn;
    std::atomic<bool> workReturned{false};
    auto entry = module->startThread(work([&](const Values&) { workReturned = true; }),
                                     done([&] { ranOn = std::this_thread::get_id(); }), {});
    while (!entry->isDone) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(ranOn, std::thread::id()) << "nothing runs before the update";
    OrnObject::sUpdate(0.0f, 0.0f);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(module->threads().empty());
}

TEST_F(ThreadTest, WorkGetsItsEntryThenTheParametersAndReportsProgress) {
    std::atomic<bool> release{false};
    Values seen;
    auto entry = module->startThread(work([&](const Values& p) {
                                         seen = p;
                                         // 0.5 has an exact binary form, so the test can wait for
                                         // this very value with a plain comparison.
                                         entryOf(p).process = 0.5f;
                                         while (!release && !entryOf(p).isCancelled()) std::this_thread::sleep_for(1ms);
                                         entryOf(p).process = 1.0f;
                                     }),
                                     nullptr, {Value("a"), Value(2)});
    auto until = std::chrono::steady_clock::now() + 10s;
    while (entry->process != 0.5f && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(entry->process, 0.5f) << "progress is visible while the job runs";
    // An update during the run must neither report the job nor wait for it, as the worker is
    // released only further down.
    OrnObject::sUpdate(0.0f, 0.0f);
    EXPECT_FALSE(entry->isDone);
    EXPECT_EQ(module->threads().size(), 1u) << "a running job stays listed";
    release = true;
    EXPECT_TRUE(frameUntilEmpty());
    EXPECT_EQ(entry->process, 1.0f);
    // The entry plus the two given parameters make three values.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].objectAs<OrnThreadData>(), entry);
    EXPECT_EQ(seen[1], Value("a"));
    EXPECT_EQ(seen[2], Value(2));
    EXPECT_EQ(entry->paramsData(), (Values{entry, "a", 2}));
}

TEST_F(ThreadTest, ManyJobsEachCompleteOnceInStartOrderPerFrame) {
    constexpr int kJobs = 200;
    // Needs no lock although 200 workers are involved: completions append to it during updates, on
    // this thread only.
    std::vector<int> order;
    std::vector<ThreadDataPtr> entries;
    for (int i = 0; i < kJobs; ++i)
        entries.push_back(
            module->startThread(work([](const Values&) {}), done([&order, i] { order.push_back(i); }), {}));
    // Let every worker finish, so that one update reports them all.
    auto until = std::chrono::steady_clock::now() + 20s;
    for (auto& e : entries)
        while (!e->isDone && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    OrnObject::sUpdate(0.0f, 0.0f);
    EXPECT_TRUE(frameUntilEmpty());
    ASSERT_EQ(order.size(), static_cast<size_t>(kJobs));
    // Workers may finish in any order; the completions follow the list, and so the order of the
    // starts.
    for (int i = 0; i < kJobs; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(ThreadTest, RestartingARunningJobCancelsAndWaitsForTheOldRun) {
    std::atomic<int> runs{0}, cancelledRuns{0};
    auto entry = module->startThread(work([&](const Values& p) {
                                         ++runs;
                                         waitForCancel(p);
                                         if (entryOf(p).isCancelled()) ++cancelledRuns;
                                     }),
                                     nullptr, {});
    while (runs == 0) std::this_thread::sleep_for(1ms);
    // Restarting sets the cancel flag, waits for the first run to return and only then begins the
    // second, so cancelledRuns can be checked without any further wait.
    entry->start();
    EXPECT_EQ(cancelledRuns, 1) << "the old run was cancelled and had ended when start returned";
    EXPECT_FALSE(entry->isCancelled()) << "the new run starts uncancelled";
    auto until = std::chrono::steady_clock::now() + 10s;
    while (runs < 2 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(entry->isDone);
    // The second run is still waiting for its flag. Clearing sets it and waits for the worker,
    // which takes cancelledRuns from 1 to 2.
    OrnObject::sClear();
    EXPECT_EQ(cancelledRuns, 2);
}

TEST_F(ThreadTest, AnExceptionInTheWorkIsLoggedAndTheJobStillCompletes) {
    int completions = 0;
    auto entry = module->startThread(work([](const Values&) { throw std::runtime_error("disk full"); }),
                                     done([&] { ++completions; }), {});
    EXPECT_TRUE(frameUntilEmpty());
    // Failure is recorded on the entry and does not suppress the completion, which can therefore
    // tell the two outcomes apart only by looking at the entry.
    EXPECT_TRUE(entry->isFailed);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.contains("OrnThread error : disk full"));
}

TEST_F(ThreadTest, AThreadThatCannotBeCreatedFailsTheJobInsteadOfHangingIt) {
    // Throws the error that std::thread itself raises when the system cannot give it another
    // thread.
    OrnThreadData::sSpawn = [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "no thread");
    };
    int completions = 0;
    auto entry = module->startThread(work([](const Values&) {}), done([&] { ++completions; }), {});
    // No worker exists that could set the flags later, so the job has to be marked done and failed
    // before startThread returns.
    EXPECT_TRUE(entry->isDone);
    EXPECT_TRUE(entry->isFailed);
    EXPECT_TRUE(log.contains("OrnThread error : no thread"));
    OrnObject::sUpdate(0.0f, 0.0f);
    EXPECT_TRUE(module->threads().empty());
    EXPECT_EQ(completions, 1);
}

TEST_F(ThreadTest, ARaisingCompletionRunsOnceAndSparesTheOthers) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* logged;
    };
    // The second case throws an int, which no handler for std::exception catches, so it shows that
    // a catch-all is in place too.
    const Case cases[] = {
        {"a standard exception", [] { throw std::runtime_error("bad callback"); }, "OrnThread error : bad callback"},
        {"anything else", [] { throw 42; }, "OrnThread error : unknown exception"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.reset();
        int raising = 0, before = 0, after = 0;
        // The raising completion is started between two harmless ones, which shows that the walk
        // reaches both sides of it.
        module->startThread(nullptr, done([&] { ++before; }), {});
        module->startThread(nullptr, done([&] {
                                ++raising;
                                c.raise();
                            }),
                            {});
        module->startThread(nullptr, done([&] { ++after; }), {});
        // All three finish before the update, so that one update reports them together.
        for (const auto& e : module->threads())
            while (!e->finished()) std::this_thread::sleep_for(1ms);
        OrnObject::sUpdate(0.0f, 0.0f);
        EXPECT_EQ(after, 1) << "the completion after the raising one ran in the same update";
        EXPECT_TRUE(frameUntilEmpty());
        // Extra frames would reveal a completion that was left in place after raising and then
        // called again.
        for (int i = 0; i < 5; ++i) OrnObject::sUpdate(0.0f, 0.0f);
        EXPECT_EQ(raising, 1);
        EXPECT_EQ(before, 1);
        EXPECT_EQ(log.count(c.logged), 1u);
    }
}

TEST_F(ThreadTest, ACompletionMayStartAnotherJob) {
    int second = 0;
    // The inner start adds to the module's list while the update is still reporting from it, so
    // that walk has to cope with a list that grows.
    module->startThread(nullptr, done([&] { module->startThread(nullptr, done([&] { ++second; }), {}); }), {});
    EXPECT_TRUE(frameUntil([&] { return second == 1; }));
    EXPECT_TRUE(frameUntilEmpty());
}

TEST_F(ThreadTest, ShutdownCancelsAndJoinsEveryWorker) {
    std::atomic<int> started{0}, ended{0};
    // Keeps the entries alive past the shutdown, so their thread state can still be examined.
    std::vector<ThreadDataPtr> held;
    int completions = 0;
    for (int i = 0; i < 8; ++i)
        held.push_back(module->startThread(work([&](const Values& p) {
                                               ++started;
                                               waitForCancel(p);
                                               ++ended;
                                           }),
                                           done([&] { ++completions; }), {}));
    while (started < 8) std::this_thread::sleep_for(1ms);
    // All eight workers are inside their wait by now, so the clear meets running jobs and not ones
    // yet to start.
    OrnObject::sClear();
    EXPECT_EQ(ended, 8) << "every worker ended before the registry was empty";
    for (auto& e : held) EXPECT_EQ(e->thread(), std::nullopt) << "no joinable thread is left behind";
    EXPECT_EQ(completions, 0) << "no completion runs after shutdown";
    // The registry has let go of the module, but the fixture's reference keeps it readable.
    EXPECT_TRUE(module->threads().empty());
}

TEST_F(ThreadTest, DroppingARunningEntryJoinsItsWorker) {
    std::atomic<bool> ended{false};
    {
        // Built without the module, so this scope holds the only lasting owner and leaving it
        // destroys a running entry.
        auto entry = std::make_shared<OrnThreadData>(work([&](const Values& p) {
                                                         waitForCancel(p);
                                                         ended = true;
                                                     }),
                                                     nullptr, Values{});
        entry->start();
    }
    // The worker writes this flag through a reference to the test's stack, so the entry's
    // destruction must not return before the worker has ended.
    EXPECT_TRUE(ended);
}

TEST_F(ThreadTest, ParametersDoNotKeepTheEntryAlive) {
    // The entry appears as the first of its own parameters; a lasting strong reference there would
    // form a cycle and keep it alive for good.
    std::weak_ptr<OrnThreadData> watched;
    {
        auto entry = module->startThread(work([](const Values&) {}), nullptr, {Value("x")});
        watched = entry;
        EXPECT_TRUE(frameUntilEmpty());
    }
    EXPECT_TRUE(watched.expired());
}

// Stands in for a script value: records the thread that releases it.
class ReleaseRecorder : public test::FakeTable {
public:
    explicit ReleaseRecorder(std::atomic<std::thread::id>& releasedOn) : mReleasedOn(releasedOn) {}
    // Runs on whichever thread drops the last reference, and that thread is what the test wants to
    // know.
    ~ReleaseRecorder() override { mReleasedOn = std::this_thread::get_id(); }

private:
    std::atomic<std::thread::id>& mReleasedOn;
};

TEST_F(ThreadTest, ScriptValuesAmongTheParametersAreReleasedOnTheMainThread) {
    // The main thread replaces the parameters while the worker runs, so the run's copy holds
    // the last reference to the old ones; restarting and dropping a running entry do the same.
    struct Case {
        const char* name;
        std::function<void(const ThreadDataPtr&)> whileRunning;
    };
    const Case cases[] = {
        {"parameters replaced, then reported",
         [](const ThreadDataPtr& e) {
             e->setParamsData({Value(), Value(1)});
         }},
        {"parameters replaced, then restarted",
         [](const ThreadDataPtr& e) {
             e->setParamsData({});
             // The restart cancels the first run, whose copy of the parameters holds the last
             // reference to the recorder, and then starts a second run that lasts until the
             // release.
             e->start();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the entry and so destroyed after it, as the recorder writes here when it
        // dies. The initial id matches no thread, so a value that is never released fails the
        // check too.
        std::atomic<std::thread::id> releasedOn{};
        std::atomic<bool> running{false}, release{false};
        auto entry = module->startThread(work([&](const Values& p) {
                                             running = true;
                                             while (!release && !entryOf(p).isCancelled())
                                                 std::this_thread::sleep_for(1ms);
                                         }),
                                         nullptr, {Value(TablePtr(std::make_shared<ReleaseRecorder>(releasedOn)))});
        while (!running) std::this_thread::sleep_for(1ms);
        // The worker has set its running flag, so its run already owns a copy of the old
        // parameters. Replacing them before that point would not leave the last reference with the
        // run.
        c.whileRunning(entry);
        release = true;
        EXPECT_TRUE(frameUntilEmpty());
        EXPECT_EQ(releasedOn.load(), std::this_thread::get_id());
    }
}

TEST_F(ThreadTest, AScriptWritingIsDoneOnARunningJobDoesNotMakeTheUpdateWait) {
    std::atomic<bool> release{false};
    int completions = 0;
    // Bounded, so that an update that does wait shows up as a failure rather than a hang.
    auto until = std::chrono::steady_clock::now() + 10s;
    auto entry = module->startThread(work([&](const Values&) {
                                         while (!release && std::chrono::steady_clock::now() < until)
                                             std::this_thread::sleep_for(1ms);
                                     }),
                                     done([&] { ++completions; }), {});
    // The flag can be written from outside, so it alone does not prove that the worker has
    // returned.
    entry->isDone = true;
    OrnObject::sUpdate(0.0f, 0.0f);  // would wait here for a worker that is not done
    EXPECT_EQ(completions, 0) << "the job is reported when its worker has returned, not before";
    // The job stays listed despite the flag, and is reported once the release lets its worker
    // return.
    EXPECT_EQ(module->threads().size(), 1u);
    release = true;
    EXPECT_TRUE(frameUntilEmpty());
    EXPECT_EQ(completions, 1);
}

TEST_F(ThreadTest, StoppingWorkThatIgnoresTheStopWaitsABoundedTime) {
    // Shutdown and a script's quit() on a running job stop it: work that never looks at the
    // cancel flag is logged after the wait and detached when its run holds plain values only.
    OrnThreadData::sStopWait = 50ms;
    struct Case {
        const char* name;
        // Decides how a stubborn worker is treated: a run with only plain values can be left
        // behind, while one holding a host object has to be waited for.
        Values params;
        std::function<void(const ThreadDataPtr&)> stop;
        const char* logged;
        bool waits;  // for the worker, as a host object may not be torn down under it
    };
    const Case cases[] = {
        {"shutdown, plain values",
         {Value("dir"), Value(3)},
         [](const ThreadDataPtr&) { OrnObject::sClear(); },
         "ignores the stop: detached",
         false},
        {"quit(), plain values",
         {Value("dir")},
         [](const ThreadDataPtr& e) { e->quit(); },
         "ignores the stop: detached",
         false},
        {"shutdown, a host object",
         {Value(std::make_shared<OrnThreadFunction>())},
         [](const ThreadDataPtr&) { OrnObject::sClear(); },
         "ignores the stop and holds host values: waiting",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.reset();
        // A shutdown case removes the module from the registry, so each round fetches it or
        // creates it anew.
        module = OrnObject::sGetObject<OrnThread>(OrnConfig_Module::MODULE_THREAD);
        // The worker's own flags outlive a detached entry's test case.
        auto flags = std::make_shared<std::pair<std::atomic<bool>, std::atomic<bool>>>();  // release, ended
        // Bounded, so that a stop that does wait shows up as a failure rather than a hang.
        auto entry = module->startThread(work([flags](const Values&) {
                                             // The limit is computed inside the worker, and the
                                             // flags are captured by value, because a detached run
                                             // may go on after this test's stack frame is gone.
                                             auto until = std::chrono::steady_clock::now() + 10s;
                                             while (!flags->first && std::chrono::steady_clock::now() < until)
                                                 std::this_thread::sleep_for(1ms);
                                             flags->second = true;
                                         }),
                                         nullptr, c.params);
        // The worker ends only when released: after the stop returned, or, for the case that
        // waits for it, once the stop has said so.
        std::thread releaser;
        if (c.waits)
            releaser = std::thread([&, flags] {
                auto until = std::chrono::steady_clock::now() + 10s;
                // The release waits for the log line, so the worker cannot end before the stop has
                // run out its 50 ms and announced that it is waiting.
                while (!log.contains(c.logged) && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(1ms);
                flags->first = true;
            });
        c.stop(entry);
        // A detached worker has not been released yet, so its ended flag is still false. In the
        // waiting case the stop returns only after the worker has set it.
        EXPECT_EQ(flags->second.load(), c.waits)
            << "the stop returned " << (c.waits ? "after" : "before") << " the worker ended";
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(entry->thread(), std::nullopt) << "no joinable thread is left behind";
        // Lets the detached workers finish; in the waiting case the helper thread has already done
        // this.
        flags->first = true;
        // The helper reads the log and the case through references, so it must end before this
        // round does.
        if (releaser.joinable()) releaser.join();
        // Waits for a detached worker to end, so that it does not run on into the next case.
        auto until = std::chrono::steady_clock::now() + 10s;
        while (!flags->second && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    }
}

}  // namespace
}  // namespace orn
