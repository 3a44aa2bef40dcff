#pragma once
// A never-negative reference count: the base of the asset handles.

#include <cstdint>

#include "engine/host_object.h"

namespace orn {

class OrnReferenceObject : public HostObject {
public:
    // Adds one; returns the new count.
    virtual int32_t increaseRef();
    // Subtracts one; at 0 it stays 0 (with a warning in debug) and returns 0.
    virtual int32_t decreaseRef();
    int32_t getRef() const { return mRefCount; }

protected:
    int32_t mRefCount = 0;
};

}  // namespace orn
