#pragma once
// The worker-thread module ("ThreadManager"): starts jobs, each on a thread of its own, and
// runs their completions on the main thread in its per-frame update, at most one frame
// after a worker finished, in start order. Unregistering it (shutdown included) stops every
// job and waits for it, a bounded time for work that ignores the stop (see stopWithin).

#include <memory>
#include <vector>

#include "core/object.h"
#include "core/thread_data.h"

namespace orn {

class OrnThread : public OrnObject {
public:
    OrnThread() = default;
    ~OrnThread() override;

    // The registered module (created and registered on first use) starts the job.
    static ThreadDataPtr sStartThread(std::shared_ptr<OrnThreadFunction> call,
                                      std::shared_ptr<OrnThreadDoneFunction> done, const Values& p);
    // `done` may be null: the caller then polls the entry.
    ThreadDataPtr startThread(std::shared_ptr<OrnThreadFunction> call, std::shared_ptr<OrnThreadDoneFunction> done,
                              const Values& p);

    // Reports the finished jobs: each leaves the list before its completion runs, and a
    // raising completion (whatever it throws) is logged without stopping the others.
    void onUpdate(float dtTime, float unscaleDtTime) override;
    void onUnregister() override;

    // Running jobs and finished ones not yet reported, in start order.
    const std::vector<ThreadDataPtr>& threads() const { return mThreads; }

private:
    void stopAll();

    std::vector<ThreadDataPtr> mThreads;
};

}  // namespace orn
