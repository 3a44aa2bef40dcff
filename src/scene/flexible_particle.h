#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"

namespace orn::scene {

// On the root of an effect: once, when added, scales the start size of every particle
// system at and below it whose object is active by the effect screen-scale ratio, so the
// effect keeps its look on screens wider than the design aspect.
class FlexibleParticle : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "FlexibleParticle"; }
    std::shared_ptr<engine::Object> copy() const override { return std::make_shared<FlexibleParticle>(); }

    void awake() override;
};

}  // namespace orn::scene
