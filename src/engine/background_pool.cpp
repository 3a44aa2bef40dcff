/*
 * Runs queued jobs on worker threads that share one queue, guarded by a mutex and signalled by a
 * condition variable.
 */
#include "engine/background_pool.h"

#include <system_error>

namespace orn::engine {

BackgroundPool& BackgroundPool::shared() {
    static BackgroundPool pool;
    return pool;
}

BackgroundPool::~BackgroundPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& worker : workers_) worker.join();
}

bool BackgroundPool::submit(Job job) {
    std::lock_guard lock(mutex_);
    // Each submit tries to add one worker until there are four, even if others are idle.
    if (workers_.size() < workerCount) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Otherwise the workers already running take the job.
            if (workers_.empty()) return false;
        }
    }
    jobs_.push_back(std::move(job));
    wake_.notify_one();
    return true;
}

void BackgroundPool::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping ends a worker only once the queue is empty, so jobs already queued still
            // run.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace orn::engine
