#pragma once

#include "engine/host_object.h"

namespace orn::engine {

// What a routine steps once a frame: the enumerator a routine is started from.
class RoutineSource : public HostObject {
public:
    // Runs up to the next wait; false when the routine has ended.
    virtual bool moveNext() = 0;
    // Sources that answer the same identity are one enumerator (stopping one stops them all).
    virtual const void* identity() const { return this; }
};

}  // namespace orn::engine
