/*
 * Counts frame time down in update() and then asks for the object's destruction. Both update() and
 * onDestroy() go through runDestroyCall(), and whichever comes first uses the callback up.
 * Counting needs action() or resume() first, since the component starts paused.
 */
#include "scene/orn_destroy_self.h"

#include "engine/scene/scene_object.h"
#include "engine/time.h"

namespace orn::scene {

std::shared_ptr<engine::Object> OrnDestroySelf::copy() const { return engine::SceneFields::copyOf(*this); }

void OrnDestroySelf::action(std::optional<float> time) {
    if (time) {
        // Without a time, the countdown goes on from the value mDestroyTimer already has.
        mDestroyTimer = *time;
        if (*time <= 0) isLimit = true;
    }
    mIsPause = false;
}

void OrnDestroySelf::update() {
    if (mIsPause || isLimit) return;
    mDestroyTimer -= engine::Time::deltaTime();
    if (mDestroyTimer > 0) return;
    runDestroyCall();
    // The object goes when the frame's work ends, like every destruction asked for in a frame.
    engine::destroy(sceneObject().sharedAs<engine::Object>());
}

void OrnDestroySelf::onDestroy() { runDestroyCall(); }

void OrnDestroySelf::runDestroyCall() {
    if (!mDestroyCall) return;
    // Taken out of the member before the call, so that a nested or later runDestroyCall() finds
    // nothing to run.
    auto call = std::move(mDestroyCall);
    mDestroyCall.reset();
    call->call(Values{Value(sharedAs<OrnDestroySelf>())});
    call->clear();
}

}  // namespace orn::scene
