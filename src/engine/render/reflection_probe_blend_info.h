#pragma once

#include <memory>

#include "engine/host_object.h"
#include "engine/scene/component.h"

namespace orn::engine {

// One reflection probe that lights a renderer, with its share of the blend.
struct ReflectionProbeBlendInfo : HostObject {
    std::shared_ptr<Component> probe;
    float weight = 0.0f;
};

}  // namespace orn::engine
