#pragma once

#include <string_view>
#include <tuple>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"

namespace orn::scene {

// Freezes its object stopTime seconds after start: every animator below it (inactive ones
// too) gets speed 0 and every legacy animation stops.
class OrnFrozen : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "OrnFrozen"; }
    std::shared_ptr<engine::Object> copy() const override;
    static auto sceneFields() {
        using engine::SceneField;
        return std::tuple{SceneField{"stopTime", &OrnFrozen::stopTime}};
    }

    void start() override;

    float stopTime = 0;

private:
    void freeze();
};

}  // namespace orn::scene
