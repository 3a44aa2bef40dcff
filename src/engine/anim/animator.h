#pragma once

#include <memory>
#include <string_view>

#include "engine/anim/animator_controller.h"
#include "engine/scene/behaviour.h"

namespace orn::engine {

// Plays the clips of its controller (the headless engine keeps the settings only).
class Animator : public Behaviour {
public:
    std::string_view typeName() const override { return "Animator"; }

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
    void setRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> c) { controller_ = std::move(c); }
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    std::shared_ptr<Object> copy() const override {
        auto animator = std::make_shared<Animator>();
        animator->controller_ = controller_;
        animator->speed_ = speed_;
        return animator;
    }

private:
    std::shared_ptr<RuntimeAnimatorController> controller_;
    float speed_ = 1.0f;
};

}  // namespace orn::engine
