#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "engine/host_object.h"

namespace orn::engine {

// An engine load that reads in the background and finishes on the main thread: the work
// runs on one of the few threads of the background pool and touches only what it captured;
// the first isDone() on the main thread after it ended runs complete(), where engine
// objects are made. Destroying an operation asks the work to stop: a queued one never
// starts, a running one ends on its own with nobody waiting for it.
class AsyncOperation : public HostObject {
public:
    struct Progress {
        std::atomic<float> value{0.0f};
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
    };

    ~AsyncOperation() override;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    // Main thread only.
    bool isDone();
    // 0 to 1; 1 once done.
    float progress() const;

protected:
    AsyncOperation() = default;

    // Queues the work; when no thread can be made it runs here and now.
    void startWork(std::function<void(Progress&)> work);
    // Main thread, once, after the work ended.
    virtual void complete() = 0;

private:
    std::shared_ptr<Progress> progress_ = std::make_shared<Progress>();
    bool completed_ = false;
};

}  // namespace orn::engine
