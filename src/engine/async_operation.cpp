#include "engine/async_operation.h"

#include <algorithm>

#include "engine/background_pool.h"

namespace orn::engine {

AsyncOperation::~AsyncOperation() { progress_->cancel = true; }

void AsyncOperation::startWork(std::function<void(Progress&)> work) {
    auto body = [progress = progress_, work = std::move(work)] {
        // Work that throws (out of memory, say) ends as done, so the operation completes.
        try {
            if (!progress->cancel) work(*progress);
        } catch (...) {}
        progress->done.store(true, std::memory_order_release);
    };
    if (!BackgroundPool::shared().submit(body)) body();
}

bool AsyncOperation::isDone() {
    if (completed_) return true;
    if (!progress_->done.load(std::memory_order_acquire)) return false;
    completed_ = true;
    complete();
    return true;
}

float AsyncOperation::progress() const {
    if (completed_) return 1.0f;
    // Not 1 until complete() ran: the objects do not exist before.
    return std::min(progress_->value.load(std::memory_order_relaxed), 0.99f);
}

}  // namespace orn::engine
