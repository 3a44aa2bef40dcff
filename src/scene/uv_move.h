#pragma once

#include <memory>
#include <string_view>
#include <tuple>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"

namespace orn::scene {

// Scrolls the main texture of its object's renderer: each frame, the offset along each axis
// with scrolling on is the fractional part of its speed × the seconds since start. It works
// on the renderer's own material instance, which goes with the component.
class UVMove : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "UVMove"; }
    static auto sceneFields() {
        using engine::SceneField;
        return std::tuple{SceneField{"IsXScroll", &UVMove::IsXScroll}, SceneField{"IsYScroll", &UVMove::IsYScroll},
                          SceneField{"XScrollSpeed", &UVMove::XScrollSpeed},
                          SceneField{"YScrollSpeed", &UVMove::YScrollSpeed}};
    }

    std::shared_ptr<engine::Object> copy() const override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    bool IsXScroll = false;
    bool IsYScroll = false;
    float XScrollSpeed = 0;
    float YScrollSpeed = 0;
    std::shared_ptr<engine::Renderer> mesh;
    std::shared_ptr<engine::Material> mat;

private:
    double startTime_ = 0;
};

}  // namespace orn::scene
