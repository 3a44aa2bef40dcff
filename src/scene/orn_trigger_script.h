#pragma once

#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace orn::scene {

// A trigger volume that tells the scripts what entered: ("OrnTriggerScript", script) goes to
// `OnHostMessage` once per entry, when a script manager is registered.
class OrnTriggerScript : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "OrnTriggerScript"; }
    std::shared_ptr<engine::Object> copy() const override;

    void onTriggerEnter(engine::SceneObject& other) override;

    std::string script;
};

}  // namespace orn::scene
