#pragma once
// The batch of one loop of script calls (an event walk): opened by the loop's first call of a
// script function, closed when the loop ends, exceptions included. Each call of the loop
// passes it on, so the script host sets its traceback handler up once per loop. The script
// host's batch is made in this object's room: a loop opens one without touching the heap.

#include "core/script_references.h"

namespace orn {

class OrnCallBatch {
public:
    OrnCallBatch() = default;
    ~OrnCallBatch() {
        if (mBatch) mBatch->~IOrnCallBatch();
    }
    OrnCallBatch(const OrnCallBatch&) = delete;
    OrnCallBatch& operator=(const OrnCallBatch&) = delete;

    // The batch to hand to a call of `function`, opened by it when none is yet.
    IOrnCallBatch* forCall(IOrnFunction& function) {
        if (!mBatch) mBatch = function.openCallBatch(mRoom);
        return mBatch;
    }

    // The same for listener `index` of the list `cache` is kept beside (see IOrnListenerCache).
    IOrnCallBatch* forListener(IOrnListenerCache& cache, size_t index) {
        if (!mBatch) mBatch = cache.openCallBatch(mRoom, index);
        return mBatch;
    }

    // The batch opened so far; null before the loop's first script call.
    IOrnCallBatch* opened() const { return mBatch; }

private:
    IOrnCallBatch* mBatch = nullptr;  // made in mRoom
    OrnCallBatchRoom mRoom;
};

}  // namespace orn
