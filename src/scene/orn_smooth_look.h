#pragma once

#include <memory>
#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"

namespace orn::scene {

// A follow camera: after every frame's updates it eases its distance, height and yaw
// (height_distance_angle: x distance, y height, z yaw in degrees) and its look-at centre
// (the target's position + offset) toward the wanted ones, and places its object behind the
// centre looking at it. The yaw is measured from the target's forward (isFollowBehind) or the
// world's; with isWatch the camera looks along centre -> watchTarget instead.
class OrnSmoothLook : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "OrnSmoothLook"; }
    std::shared_ptr<engine::Object> copy() const override;
    static auto sceneFields() {
        using engine::SceneField;
        return std::tuple{SceneField{"height_distance_angle", &OrnSmoothLook::height_distance_angle},
                          SceneField{"offset", &OrnSmoothLook::offset},
                          SceneField{"isFollowBehind", &OrnSmoothLook::isFollowBehind},
                          SceneField{"smoothTarget", &OrnSmoothLook::smoothTarget},
                          SceneField{"transformSpeed", &OrnSmoothLook::transformSpeed},
                          SceneField{"isWatch", &OrnSmoothLook::isWatch}};
    }

    void lateUpdate() override;
    void resetRotation() { curValus.z = height_distance_angle.z; }
    void updateImmediate();

    std::shared_ptr<engine::Transform> target;
    glm::vec3 height_distance_angle{0.0f};
    glm::vec3 offset{0.0f};
    bool isFollowBehind = true;
    glm::vec3 curValus{0.0f};
    glm::vec3 curCenter{0.0f};
    bool smoothTarget = false;
    float transformSpeed = 4.5f;
    std::shared_ptr<engine::Transform> watchTarget;
    bool isWatch = false;

private:
    // Places the camera from curCenter and curValus; the watch case only when allowed.
    void place(bool watchAllowed);
    std::shared_ptr<engine::Transform> liveTarget() const;
};

}  // namespace orn::scene
