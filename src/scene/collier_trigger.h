#pragma once

#include <memory>
#include <string_view>
#include <tuple>

#include "engine/physics/box_collider.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"
#include "scene/collider_callbacks.h"

namespace orn::scene {

// A volume that reports, every frame, each collider in one layer overlapping its box (not
// only newcomers) to its enter callbacks; at most maxLength of them unless it is -1. Its
// object gets a still rigid body (no gravity, every axis frozen) if it has none, so that
// the volume takes part in the physics world.
class CollierTrigger : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "CollierTrigger"; }
    // A copy takes the scene data; callbacks and poll state stay with the original.
    std::shared_ptr<engine::Object> copy() const override;
    static auto sceneFields() {
        using engine::SceneField;
        return std::tuple{SceneField{"layer", &CollierTrigger::layer},
                          SceneField{"maxLength", &CollierTrigger::maxLength}};
    }

    void AddEnterCallback(const Value& callback) { rnterCallbacks.add(callback); }
    void RemoveEnterCallback(const Value& callback) { rnterCallbacks.remove(callback); }

    void awake() override;
    void update() override;

    std::shared_ptr<engine::BoxCollider> collider;
    int layer = 0;
    int maxLength = -1;
    ColliderCallbacks rnterCallbacks;
};

}  // namespace orn::scene
