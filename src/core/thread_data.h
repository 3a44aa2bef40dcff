#pragma once
// One worker-thread job: its work runs on a thread of its own, its completion later on the
// main thread (see OrnThread). The worker shares only the atomics below with the main
// thread: it writes isDone (once, last), isFailed and process, and reads the cancel flag.
// The entry owns its thread and never drops it joinable: restarting, reporting or destroying
// a running entry asks the work to stop (isCancelled) and waits for it.
//
// The worker reads the parameters of its run through a copy that the entry owns and drops on
// the main thread once the worker has ended: script values (tables, functions) are created,
// copied and released on the main thread only, whatever the scripts do to paramsData.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/thread_done_function.h"
#include "core/thread_function.h"

namespace orn {

class OrnThreadData final : public HostObject, public std::enable_shared_from_this<OrnThreadData> {
public:
    using Spawn = std::function<std::thread(std::function<void()> body)>;

    OrnThreadData(std::shared_ptr<OrnThreadFunction> call, std::shared_ptr<OrnThreadDoneFunction> done, Values p);
    ~OrnThreadData() override;
    OrnThreadData(const OrnThreadData&) = delete;
    OrnThreadData& operator=(const OrnThreadData&) = delete;

    // Runs the work on a new thread (stopping a previous run first). A thread that cannot be
    // created is logged and leaves the entry failed and done, so it is still reported.
    void start();
    // Stops the worker (waiting for it; it has normally finished), then runs the completion
    // once: both callables are dropped before it runs, so a raising completion is not retried.
    void quit();
    // Asks the work to stop; it polls isCancelled() and returns early.
    void cancel() { mCancel.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return mCancel.load(std::memory_order_relaxed); }
    // cancel(), then waits for the worker.
    void stop();
    // cancel(), then waits at most `wait` for the worker. A worker that ignores the cancel is
    // logged; it is detached (this entry then stays alive with it) when its run holds plain
    // values only, and waited for otherwise, as no host object may be torn down under it.
    void stopWithin(std::chrono::milliseconds wait);
    // The worker has returned from the work (or never started, or was detached): the module
    // reports the job on this, which scripts cannot write, rather than on isDone.
    bool finished() const { return !mRun || mRun->finished.load(std::memory_order_acquire); }
    // The worker's id while the entry holds a thread.
    std::optional<std::string> thread() const;

    // The entry itself, then the caller's parameters. The entry is not stored among them, so
    // the parameters never keep it alive.
    Values paramsData();
    // Takes a list in the same shape: element 0 (the entry's place) is ignored.
    void setParamsData(const Values& p);

    std::atomic<bool> isDone{false};
    // The work raised, or its thread could not be created.
    std::atomic<bool> isFailed{false};
    std::atomic<float> process{0.0f};
    std::shared_ptr<OrnThreadDoneFunction> doneFunction;
    std::shared_ptr<OrnThreadFunction> callFunction;

    // Creates the worker threads; tests replace it to see creation fail.
    static Spawn sSpawn;
    // How long shutdown waits for a job that was asked to stop.
    static std::chrono::milliseconds sStopWait;

private:
    // What one run of the worker reads: the work and its arguments, copied on the main thread
    // at start and released there after the worker ended.
    struct Run {
        OrnThreadVoidDelegate work;
        Values args;
        std::atomic<bool> finished{false};
        std::mutex mutex;
        std::condition_variable ended;
        void finish();
        bool waitFor(std::chrono::milliseconds wait);
        // No table, function, script value or host object besides the entry in front.
        bool holdsPlainValuesOnly() const;
    };

    void join();

    std::shared_ptr<Run> mRun;
    Values mParams;
    std::thread mThread;
    std::atomic<bool> mCancel{false};
};

using ThreadDataPtr = std::shared_ptr<OrnThreadData>;

}  // namespace orn
