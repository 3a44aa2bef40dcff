#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"
#include "scene/collider_callbacks.h"

namespace orn::scene {

// A volume polled about five times a second: each poll reports to the callbacks the colliders
// overlapping its box that the previous poll did not find. `layer` holds a layer mask whose
// value is taken as a layer index.
class SceneTrigger : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "SceneTrigger"; }
    // A copy takes the scene data; callbacks and poll state stay with the original.
    std::shared_ptr<engine::Object> copy() const override;
    static auto sceneFields() {
        using engine::SceneField;
        return std::tuple{SceneField{"layer", &SceneTrigger::layer}};
    }

    void AddCallback(const Value& callback);
    void RemoveCallback(const Value& callback);

    void awake() override;
    void update() override;

    std::shared_ptr<engine::BoxCollider> collider;
    int layer = 0;
    float triggerDelta = 0.2f;
    std::optional<std::vector<std::weak_ptr<engine::Collider>>> colliderList;
    std::optional<ColliderCallbacks> callbacks;

private:
    void poll();
};

}  // namespace orn::scene
