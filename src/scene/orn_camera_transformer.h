#pragma once

#include <memory>

#include <glm/glm.hpp>

namespace orn::engine {
class Camera;
class Transform;
}  // namespace orn::engine

namespace orn::scene {

// Carries an object from one camera's view into another's, e.g. a UI element onto the
// screen position of a 3D object.
struct OrnCameraTransformer {
    // Moves srcObj to where dest shows the screen point at which src shows srcObj + offsetPos.
    // Nothing without both cameras.
    static void tranformCamera(const engine::Camera* src, const engine::Camera* dest, engine::Transform& srcObj,
                               glm::vec3 offsetPos);
};

}  // namespace orn::scene
