#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"

namespace orn::scene {

// Freezes its object stopTime seconds after start: every animator below it (inactive ones
// too) gets speed 0 and every legacy animation stops.
class OrnFrozen : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "OrnFrozen"; }
    std::shared_ptr<engine::Object> copy() const override;

    void start() override;

    float stopTime = 0;

private:
    void freeze();
};

}  // namespace orn::scene
