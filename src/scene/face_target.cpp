/*
 * Aims an object at a target transform with lookAt(), taking up the main camera when no target is
 * usable.
 */
#include "scene/face_target.h"

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace orn::scene {

std::shared_ptr<engine::Object> FaceTarget::copy() const {
    auto made = engine::SceneFields::copyOf(*this);
    made->target = target;
    return made;
}

void FaceTarget::update() {
    if (target && !target->destroyed()) {
        auto& own = transform();
        rotateVec = target->position() - own.position();
        rotateVec.y = 0;
        own.lookAt(own.position() + rotateVec);
        return;
    }
    // Reached for a destroyed target as well as a null one, so both are replaced.
    if (defaultMain)
        if (auto* camera = engine::Camera::main()) target = camera->transform().sharedAs<engine::Transform>();
}

}  // namespace orn::scene
