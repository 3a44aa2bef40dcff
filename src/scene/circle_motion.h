#pragma once

#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "core/delegate.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"

namespace orn::scene {

// A carousel: moves its object between `count` evenly spaced slots on a circle around
// `center`, facing away from it, each move taking `time` seconds eased by `curve`. A move that
// laps back to the slot it left bounces instead of standing still.
class CircleMotion : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "CircleMotion"; }
    std::shared_ptr<engine::Object> copy() const override { return engine::SceneFields::copyOf(*this); }
    static auto sceneFields() {
        using engine::SceneField;
        return std::tuple{SceneField{"center", &CircleMotion::center}, SceneField{"curve", &CircleMotion::curve},
                          SceneField{"radius", &CircleMotion::radius}, SceneField{"time", &CircleMotion::time},
                          SceneField{"rotation", &CircleMotion::rotation}};
    }

    void awake() override { ResetCount(6); }
    void update() override;

    void ResetCount(int c);
    void Restart();
    void MoveToIndex(int index);
    void SetToIndex(int index);
    // The easing at progress t in [0, 1]: `curve` holds values at evenly spaced progress
    // points, joined by straight lines; an empty curve is no easing (t itself).
    float ease(float t) const;

    glm::vec3 center{0.0f};
    std::vector<float> curve;
    float radius = 0;
    float time = 0.5f;
    float rotation = 0;
    float playTime = 0;
    float cacheAngle = 0;
    std::vector<float> degrees;
    float changeValue = 0;
    bool isPlaying = false;
    int count = 0;
    std::shared_ptr<OrnDelegate> onFinish;
    int lastIndex = 0;
    bool isSpring = false;
    float midValue = 0;

private:
    int slot(int index) const;
    void place(float radians);
};

}  // namespace orn::scene
