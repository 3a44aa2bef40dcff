#pragma once
// One worker-thread job: its work runs on a thread of its own, its completion later on the
// main thread (see OrnThread). The worker shares only the atomics below with the main
// thread: it writes isDone (once, last), isFailed and process, and reads the cancel flag.
// The entry owns its thread and never drops it joinable: restarting or destroying a running
// entry asks the work to stop (isCancelled) and waits for it.

#include <atomic>
#include <functional>
#include <memory>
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

private:
    void join();

    Values mParams;
    std::thread mThread;
    std::atomic<bool> mCancel{false};
};

using ThreadDataPtr = std::shared_ptr<OrnThreadData>;

}  // namespace orn
