#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"

namespace orn::scene {

// A trigger volume that swaps an animation: an entry plays destAniName, and mRefreshTime
// seconds of frame time later srcAniName plays again; entries during the wait are ignored.
// Each name plays on the animator and on the legacy component, whichever are set.
class OrnTriggerAnimation : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "OrnTriggerAnimation"; }
    static auto sceneFields() {
        using engine::SceneField;
        return std::tuple{SceneField{"mRefreshTime", &OrnTriggerAnimation::mRefreshTime},
                          SceneField{"srcAniName", &OrnTriggerAnimation::srcAniName},
                          SceneField{"destAniName", &OrnTriggerAnimation::destAniName}};
    }

    std::shared_ptr<engine::Object> copy() const override;

    void play(const std::string& name);
    // Back to the idle animation, ready for the next entry.
    void reset();

    void start() override { reset(); }
    void onTriggerEnter(engine::SceneObject& other) override;

    float mRefreshTime = 10.0f;
    std::shared_ptr<engine::Animator> animator;
    std::shared_ptr<engine::Animation> ani;
    std::string srcAniName;
    std::string destAniName;
    bool mPlayed = false;
};

}  // namespace orn::scene
