#pragma once

#include <memory>
#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"

namespace orn::scene {

// A billboard: each frame it turns its object about the vertical to face its target. Without
// one, with defaultMain, the main camera becomes the target from the next frame on.
class FaceTarget : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "FaceTarget"; }
    std::shared_ptr<engine::Object> copy() const override;
    static auto sceneFields() { return std::tuple{engine::SceneField{"defaultMain", &FaceTarget::defaultMain}}; }

    void update() override;

    std::shared_ptr<engine::Transform> target;
    glm::vec3 rotateVec{0.0f};  // the horizontal direction last faced
    bool defaultMain = true;
};

}  // namespace orn::scene
