#pragma once

#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"

namespace orn::scene {

// A staggered reveal: when enabled it hides the objects of the mesh renderers below it, then
// shows them again one by one, Interval seconds apart; disabling it shows what is left at once.
class ChildrenActive : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "ChildrenActive"; }
    std::shared_ptr<engine::Object> copy() const override { return engine::SceneFields::copyOf(*this); }
    static auto sceneFields() { return std::tuple{engine::SceneField{"Interval", &ChildrenActive::Interval}}; }

    void onEnable() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override { childrenList.clear(); }

    float Interval = 3.0f;
    std::vector<std::weak_ptr<engine::SceneObject>> childrenList;
    double timer = 0;
};

}  // namespace orn::scene
