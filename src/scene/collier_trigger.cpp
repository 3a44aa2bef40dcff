/*
 * Polls for overlaps each frame instead of waiting for physics events: awake() looks up the box,
 * update() queries its bounds and passes the hits to the callback list.
 */
#include "scene/collier_trigger.h"

#include <algorithm>

#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "scene/trigger_query.h"

namespace orn::scene {

std::shared_ptr<engine::Object> CollierTrigger::copy() const { return engine::SceneFields::copyOf(*this); }

void CollierTrigger::awake() {
    collider = sceneObject().getComponent<engine::BoxCollider>();
    // A body already there keeps its own settings.
    if (!sceneObject().getComponent<engine::RigidBody>()) {
        auto body = sceneObject().addComponent<engine::RigidBody>();
        body->useGravity = false;
        body->constraints = engine::FreezeAll;
    }
}

void CollierTrigger::update() {
    if (!collider || collider->destroyed()) return;
    auto found = collidersInBoundsOf(*collider, layer);
    size_t count = found.size();
    // Negative limits other than -1 become 0; cast straight to size_t they would be huge.
    if (maxLength != -1) count = std::min(count, static_cast<size_t>(std::max(maxLength, 0)));
    for (size_t i = 0; i < count; ++i)
        if (found[i]) rnterCallbacks.callAll(found[i]);
}

}  // namespace orn::scene
