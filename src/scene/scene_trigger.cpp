/*
 * Detects entries by polling instead of physics events. update runs a countdown, and poll compares
 * the colliders now in the box with those remembered from the last poll, then passes the new ones
 * to the callbacks. awake must have found a box collider, or poll does nothing.
 */
#include "scene/scene_trigger.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/time.h"
#include "scene/trigger_query.h"

namespace orn::scene {

std::shared_ptr<engine::Object> SceneTrigger::copy() const { return engine::SceneFields::copyOf(*this); }

void SceneTrigger::AddCallback(const Value& callback) {
    if (!callbacks) callbacks.emplace();
    callbacks->add(callback);
}

void SceneTrigger::RemoveCallback(const Value& callback) {
    if (callbacks) callbacks->remove(callback);
}

void SceneTrigger::awake() { collider = sceneObject().getComponent<engine::BoxCollider>(); }

void SceneTrigger::update() {
    // Polling waits for the first update after the timer drops below zero. With frames of 0.15 s
    // it goes 0.2, 0.05, -0.1, and the third update polls.
    if (triggerDelta >= 0) {
        triggerDelta -= engine::Time::deltaTime();
        return;
    }
    triggerDelta = 0.2f;
    poll();
}

void SceneTrigger::poll() {
    if (!collider || collider->destroyed()) return;
    auto found = collidersInBoundsOf(*collider, layer);
    auto wasThere = [&](const std::shared_ptr<engine::Collider>& c) {
        // An expired entry locks to null and so matches no collider found now.
        return colliderList &&
               std::any_of(colliderList->begin(), colliderList->end(),
                           [&](const std::weak_ptr<engine::Collider>& seen) { return seen.lock() == c; });
    };
    std::vector<std::shared_ptr<engine::Collider>> newcomers;
    for (const auto& c : found)
        if (!wasThere(c)) newcomers.push_back(c);
    // Stored before the callbacks run, and even when there are none: a collider seen before the
    // first callback was added is not reported later unless it leaves and returns.
    colliderList.emplace(found.begin(), found.end());
    if (!callbacks) return;
    for (const auto& c : newcomers) callbacks->callAll(c);
}

}  // namespace orn::scene
