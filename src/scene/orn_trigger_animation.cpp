#include "scene/orn_trigger_animation.h"

#include "engine/time.h"

namespace orn::scene {

std::shared_ptr<engine::Object> OrnTriggerAnimation::copy() const {
    auto made = std::make_shared<OrnTriggerAnimation>();
    made->mRefreshTime = mRefreshTime;
    made->animator = animator;
    made->ani = ani;
    made->srcAniName = srcAniName;
    made->destAniName = destAniName;
    return made;
}

void OrnTriggerAnimation::play(const std::string& name) {
    if (animator) animator->play(name);
    if (ani) ani->play(name);
}

void OrnTriggerAnimation::reset() {
    play(srcAniName);
    mPlayed = false;
}

void OrnTriggerAnimation::onTriggerEnter(engine::SceneObject&) {
    if (mPlayed) return;
    play(destAniName);
    mPlayed = true;
    float waited = 0;
    startRoutine([this, waited]() mutable {
        waited += engine::Time::deltaTime();
        if (waited < mRefreshTime) return true;
        reset();
        return false;
    });
}

}  // namespace orn::scene
