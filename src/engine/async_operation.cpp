#include "engine/async_operation.h"

#include <system_error>

namespace orn::engine {

AsyncOperation::~AsyncOperation() {
    progress_->cancel = true;
    if (thread_.joinable()) thread_.join();
}

void AsyncOperation::startWork(std::function<void(Progress&)> work) {
    auto progress = progress_;
    auto body = [progress, work = std::move(work)] {
        work(*progress);
        progress->done.store(true, std::memory_order_release);
    };
    try {
        thread_ = std::thread(body);
    } catch (const std::system_error&) {
        body();
    }
}

bool AsyncOperation::isDone() {
    if (completed_) return true;
    if (!progress_->done.load(std::memory_order_acquire)) return false;
    if (thread_.joinable()) thread_.join();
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
