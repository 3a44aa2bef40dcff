/*
 * Waits in a routine begun by start(), then halts the animation components of the object's
 * hierarchy once.
 */
#include "scene/orn_frozen.h"

#include <memory>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/scene/object_search.h"
#include "engine/scene/scene_object.h"
#include "engine/time.h"

namespace orn::scene {

std::shared_ptr<engine::Object> OrnFrozen::copy() const { return engine::SceneFields::copyOf(*this); }

void OrnFrozen::start() {
    // stopTime is read once, so later changes do not move a running countdown. With 0.05 and
    // frames of 0.02 the third step freezes; with 0 the first one does.
    float left = stopTime;
    startRoutine([this, left]() mutable {
        if (left > 0) {
            left -= engine::Time::deltaTime();
            if (left > 0) return true;
        }
        freeze();
        return false;
    });
}

void OrnFrozen::freeze() {
    // The unchecked casts rely on the type name passed to each search.
    for (const auto& c : engine::componentsInChildren(sceneObject(), "Animator", true))
        std::static_pointer_cast<engine::Animator>(c)->setSpeed(0);
    for (const auto& c : engine::componentsInChildren(sceneObject(), "Animation", true))
        std::static_pointer_cast<engine::Animation>(c)->stop();
}

}  // namespace orn::scene
