#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orn::engine {

// A few worker threads that run the engine's background reads in the order they were
// queued, so a thousand loads started in one frame cost a queue entry each, not a thread.
// The workers start with the first job and end with the process.
class BackgroundPool {
public:
    using Job = std::function<void()>;

    static BackgroundPool& shared();
    ~BackgroundPool();

    // false when no worker can be started (the caller runs the job itself).
    bool submit(Job job);

    static constexpr std::size_t workerCount = 4;

private:
    BackgroundPool() = default;
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace orn::engine
