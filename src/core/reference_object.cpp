/*
 * Moves a reference count up and down without destroying anything at zero; an unmatched decrease
 * returns 0, not -1.
 */
#include "core/reference_object.h"

#include "core/config.h"
#include "core/log.h"

namespace orn {

int32_t OrnReferenceObject::increaseRef() { return ++mRefCount; }

int32_t OrnReferenceObject::decreaseRef() {
    if (mRefCount <= 0) {
        mRefCount = 0;
        if (OrnConfig::isDebug) OrnLog::LogWarning("引用计数已经为0, 不能再减少了!", OrnLog::LogType::Assets);
        return 0;
    }
    return --mRefCount;
}

}  // namespace orn
