#pragma once
// The batch of one loop of script calls (an event walk): opened by the loop's first call of a
// script function, closed when the loop ends, exceptions included. Each call of the loop
// passes it on, so the script host sets its traceback handler up once per loop.

#include <memory>

#include "core/script_references.h"

namespace orn {

class OrnCallBatch {
public:
    OrnCallBatch() = default;
    OrnCallBatch(const OrnCallBatch&) = delete;
    OrnCallBatch& operator=(const OrnCallBatch&) = delete;

    // The batch to hand to a call of `function`, opened by it when none is yet.
    IOrnCallBatch* forCall(IOrnFunction& function) {
        if (!mBatch) mBatch = function.openCallBatch();
        return mBatch.get();
    }

    // The batch opened so far; null before the loop's first script call.
    IOrnCallBatch* opened() const { return mBatch.get(); }

private:
    std::unique_ptr<IOrnCallBatch> mBatch;
};

}  // namespace orn
