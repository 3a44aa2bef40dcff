#pragma once

#include <cstdint>

#include "engine/host_object.h"

namespace orn::engine {

// The handle a started routine answers; stops it through ScriptBehaviour::stopRoutine.
// id 0: a routine that ended during its first step.
class RoutineHandle : public HostObject {
public:
    RoutineHandle(int32_t behaviourId, int id) : behaviourId_(behaviourId), id_(id) {}
    int32_t behaviourId() const { return behaviourId_; }
    int id() const { return id_; }

private:
    int32_t behaviourId_;
    int id_;
};

}  // namespace orn::engine
