/*
 * Lays a line between two transforms by moving and turning its own object, so that only point 1 of
 * the line has to change, along local z.
 */
#include "scene/line_render_path.h"

#include "engine/scene/member_copy.h"
#include "engine/scene/scene_object.h"

namespace orn::scene {

std::shared_ptr<engine::Object> LineRenderPath::copy() const {
    using L = LineRenderPath;
    return engine::copyOfMembers(*this, &L::Target, &L::Follow, &L::OffsetY, &L::LengthRatio);
}

void LineRenderPath::awake() {
    mLine = sceneObject().getComponent<engine::LineRenderer>();
    if (mLine) mLine->useWorldSpace = false;
}

void LineRenderPath::update() {
    // With any of the three gone, the line stays as the last update left it.
    if (!engine::Object::exists(Target) || !engine::Object::exists(Follow) || !engine::Object::exists(mLine)) return;
    const glm::vec3 from = Follow->position();
    const glm::vec3 to = Target->position();
    transform().setPosition(from + glm::vec3(0, OffsetY, 0));
    transform().lookAt(to);
    // Height is left out: from (0, 0, 0) to (3, 5, 4) the length is 5, and a LengthRatio of 0.5
    // gives a tiling of 2.5.
    const float length = glm::length(glm::vec2(to.x - from.x, to.z - from.z));
    if (mLine->positionCount() < 2) mLine->setPositionCount(2);
    mLine->setPosition(1, {0, 0, length});
    mTiling.x = length * LengthRatio;
    if (auto material = mLine->sharedMaterial()) material->setTextureScale("_MainTex", mTiling);
}

}  // namespace orn::scene
