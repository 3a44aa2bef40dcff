#pragma once

#include <memory>
#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/render/line_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"
#include "engine/scene/transform.h"

namespace orn::scene {

// Stretches its object's line from Follow (raised by OffsetY) toward Target, each frame:
// the line runs along the object's forward direction for the horizontal distance L between
// them, and its material repeats the main texture L × LengthRatio times instead of
// stretching it. The line is made to use its object's space.
class LineRenderPath : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "LineRenderPath"; }
    static auto sceneFields() {
        using engine::SceneField;
        return std::tuple{SceneField{"OffsetY", &LineRenderPath::OffsetY},
                          SceneField{"LengthRatio", &LineRenderPath::LengthRatio}};
    }

    std::shared_ptr<engine::Object> copy() const override;

    void awake() override;
    void update() override;

    std::shared_ptr<engine::Transform> Target;
    std::shared_ptr<engine::Transform> Follow;
    float OffsetY = 0;
    float LengthRatio = 1;
    std::shared_ptr<engine::LineRenderer> mLine;
    glm::vec2 mTiling{1.0f, 1.0f};
};

}  // namespace orn::scene
