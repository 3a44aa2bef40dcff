/*
 * Plays one animation on entry and goes back to another after a wait, with mPlayed as the latch:
 * onTriggerEnter() sets it and reset() clears it. start() also uses reset(), so the object begins
 * with srcAniName.
 */
#include "scene/orn_trigger_animation.h"

#include "engine/scene/member_copy.h"
#include "engine/time.h"

namespace orn::scene {

std::shared_ptr<engine::Object> OrnTriggerAnimation::copy() const {
    using T = OrnTriggerAnimation;
    return engine::copyOfMembers(*this, &T::mRefreshTime, &T::animator, &T::ani, &T::srcAniName, &T::destAniName);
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
    // The elapsed time lives in the lambda's own copy between steps, while mRefreshTime is read at
    // each step, so changing it affects a wait already running.
    startRoutine([this, waited]() mutable {
        waited += engine::Time::deltaTime();
        if (waited < mRefreshTime) return true;
        reset();
        return false;
    });
}

}  // namespace orn::scene
