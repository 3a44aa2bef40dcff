#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"

namespace orn::engine {

// A behaviour that draws with the immediate-mode GUI (onGUI, each GUI pass while it is
// started and active and enabled) or gizmos (onDrawGizmos, each gizmo pass in editor mode
// while it is active and enabled). Only these take part in the passes, so a frame with none
// of them runs no GUI at all.
class GuiBehaviour : public Behaviour {
public:
    std::string_view typeName() const override { return "GuiBehaviour"; }
    bool isKindOf(std::string_view type) const override { return type == "GuiBehaviour" || Behaviour::isKindOf(type); }

    virtual void onGUI() {}
    virtual void onDrawGizmos() {}

protected:
    void attached() override;
};

}  // namespace orn::engine
