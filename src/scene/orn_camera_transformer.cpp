/*
 * Converts a world position to a screen point with one camera and back to a world position with
 * the other, replacing the depth in between.
 */
#include "scene/orn_camera_transformer.h"

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace orn::scene {

void OrnCameraTransformer::tranformCamera(const engine::Camera* src, const engine::Camera* dest,
                                          engine::Transform& srcObj, glm::vec3 offsetPos) {
    if (!src || !dest) return;
    const glm::vec3 screen = src->worldToScreenPoint(srcObj.position() + offsetPos);
    // A perspective dest needs a distance from itself: at z = -10 the depth is 10, which lands on
    // the plane z = 0 if it looks straight along +z.
    const float depth = dest->orthographic ? 0.0f : -dest->transform().position().z;
    srcObj.setPosition(dest->screenToWorldPoint({screen.x, screen.y, depth}));
}

}  // namespace orn::scene
