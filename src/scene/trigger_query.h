#pragma once

#include <memory>
#include <vector>

#include "engine/physics/box_collider.h"

namespace orn::scene {

// The colliders overlapping the world bounds of `box` (no rotation) in the single layer
// `layer` mod 32 (the low five bits, as a shift count takes them).
std::vector<std::shared_ptr<engine::Collider>> collidersInBoundsOf(const engine::BoxCollider& box, int layer);

}  // namespace orn::scene
