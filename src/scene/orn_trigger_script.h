#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"

namespace orn::scene {

// A trigger volume that tells the scripts what entered: ("OrnTriggerScript", script) goes to
// `OnHostMessage` once per entry, when a script manager is registered.
class OrnTriggerScript : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "OrnTriggerScript"; }
    std::shared_ptr<engine::Object> copy() const override;
    static auto sceneFields() {
        using engine::SceneField;
        return std::tuple{SceneField{"script", &OrnTriggerScript::script}};
    }

    void onTriggerEnter(engine::SceneObject& other) override;

    std::string script;
};

}  // namespace orn::scene
