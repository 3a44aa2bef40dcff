#pragma once
// The input hooks: the events a frame latches go through the tape. Recording, a frame's
// events are written (none: nothing); replaying, they are replaced by the recorded ones,
// so injections made again by the replayed scripts are not seen twice.

#include <utility>
#include <vector>

#include "engine/input.h"

namespace orn::engine::record {

void passKeyEvents(std::vector<std::pair<KeyCode, bool>>& events);
void passTouchEvents(std::vector<Touch>& events);

}  // namespace orn::engine::record
