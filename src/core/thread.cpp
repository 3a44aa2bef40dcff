/*
 * Keeps the list of started jobs, polls it on each update and ends whatever is left at
 * unregistering or destruction. A job enters mThreads once start() has returned; onUpdate takes
 * finished entries out and calls quit() on them, while stopAll empties the list through
 * stopWithin(), which runs no completion. mThreads has no lock, so these methods belong on one
 * thread.
 */
#include "core/thread.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "core/config.h"
#include "core/log.h"

namespace orn {

OrnThread::~OrnThread() { stopAll(); }

ThreadDataPtr OrnThread::sStartThread(std::shared_ptr<OrnThreadFunction> call,
                                      std::shared_ptr<OrnThreadDoneFunction> done, const Values& p) {
    return sGetObject<OrnThread>(OrnConfig_Module::MODULE_THREAD)->startThread(std::move(call), std::move(done), p);
}

ThreadDataPtr OrnThread::startThread(std::shared_ptr<OrnThreadFunction> call,
                                     std::shared_ptr<OrnThreadDoneFunction> done, const Values& p) {
    auto entry = std::make_shared<OrnThreadData>(std::move(call), std::move(done), p);
    entry->start();
    mThreads.push_back(entry);
    return entry;
}

void OrnThread::onUpdate(float, float) {
    std::vector<ThreadDataPtr> finished;
    const size_t count = mThreads.size();
    for (size_t i = 0; i < count; ++i)
        if (mThreads[i]->finished()) finished.push_back(mThreads[i]);
    if (finished.empty()) return;
    // Removal comes before the first quit(): a completion may call startThread, which appends to
    // mThreads and could reallocate it during a loop over it. `finished` keeps the removed entries
    // alive meanwhile.
    std::erase_if(mThreads, [&](const ThreadDataPtr& e) {
        return std::find(finished.begin(), finished.end(), e) != finished.end();
    });
    for (const auto& entry : finished) {
        try {
            entry->quit();
        } catch (const std::exception& e) {
            OrnLog::LogError("OrnThread error : " + std::string(e.what()), OrnLog::LogType::Other);
        } catch (...) {
            OrnLog::LogError("OrnThread error : unknown exception", OrnLog::LogType::Other);
        }
    }
}

void OrnThread::onUnregister() {
    OrnObject::onUnregister();
    stopAll();
}

void OrnThread::stopAll() {
    // Every worker hears the cancel before the first join waits.
    for (const auto& entry : mThreads) entry->cancel();
    auto stopping = std::move(mThreads);
    mThreads.clear();
    // One wait for all of them: those that heard the cancel end meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + OrnThreadData::sStopWait;
    for (const auto& entry : stopping) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The jobs share one budget: with sStopWait at 5000 ms, a first job that takes 3000 leaves
        // 2000 for the second. Past the deadline the wait is clamped to 0, which still notices a
        // worker that has ended.
        entry->stopWithin(std::max(left, std::chrono::milliseconds(0)));
    }
}

}  // namespace orn
