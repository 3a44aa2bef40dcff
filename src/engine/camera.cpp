/*
 * Finds the enabled cameras and converts points between world, viewport and screen space. World
 * points pass through the view and projection matrices to the viewport; the screen conversions add
 * only the scaling by pixelRect(). In viewport and screen points z is the distance in front of the
 * camera, not a depth buffer value.
 */
#include "engine/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object_search.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace orn::engine {

// The raw pointers do not own the cameras, so use them at once rather than keep them across a
// destruction.
std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (const auto& c : findObjectsOfType("Camera"))
        if (auto* camera = static_cast<Camera*>(c.get()); camera->isActiveAndEnabled()) cameras.push_back(camera);
    return cameras;
}

Camera* Camera::main() {
    for (Camera* camera : allCameras())
        if (camera->sceneObject().tag() == "MainCamera") return camera;
    return nullptr;
}

glm::vec4 Camera::pixelRect() const {
    return {rect.x * screenWidth, rect.y * screenHeight, rect.z * screenWidth, rect.w * screenHeight};
}

// A positive set value wins, so setAspect(0) goes back to the viewport's ratio, about 1.78 for
// 1280 by 720. A viewport without height gives 1 instead of a division by zero.
float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    glm::vec4 pixels = pixelRect();
    return pixels.w > 0.0f ? pixels.z / pixels.w : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the visible height: 5 shows 10 units from bottom to top.
        float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The transform looks along +z; flipping z gives the -z looking view space.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * transform().worldToLocalMatrix();
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& position) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(position, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // In perspective w is 0 for a point in the camera's own plane, which is left undivided.
    glm::vec3 ndc = clip.w != 0.0f ? glm::vec3(clip) / clip.w : glm::vec3(clip);
    // Maps -1..1 to 0..1, so 0 lands on 0.5, the centre. View space looks along -z, so the negated
    // z is positive in front.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, -view.z};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& position) const {
    // The point at distance z along the ray through the viewport point.
    float x = position.x * 2.0f - 1.0f, y = position.y * 2.0f - 1.0f;
    glm::mat4 inverse = glm::inverse(projectionMatrix());
    // A point on the line through the viewport point; below, only its x and y (orthographic) or
    // its direction from the eye (perspective) count.
    glm::vec4 near = inverse * glm::vec4(x, y, -1.0f, 1.0f);
    glm::vec3 view;
    if (orthographic) {
        view = glm::vec3(near.x / near.w, near.y / near.w, -position.z);
    } else {
        glm::vec3 direction = glm::vec3(near) / near.w;
        // Stretches the ray until its z is -position.z: a direction z of -0.3 and a distance of 3
        // give a factor of 10.
        view = direction * (position.z / -direction.z);
    }
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::screenToViewportPoint(const glm::vec3& position) const {
    glm::vec4 pixels = pixelRect();
    // The inverse of viewportToScreenPoint; it needs a viewport whose width and height are not
    // zero.
    return {(position.x - pixels.x) / pixels.z, (position.y - pixels.y) / pixels.w, position.z};
}

glm::vec3 Camera::viewportToScreenPoint(const glm::vec3& position) const {
    glm::vec4 pixels = pixelRect();
    return {pixels.x + position.x * pixels.z, pixels.y + position.y * pixels.w, position.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& position) const {
    return viewportToScreenPoint(worldToViewportPoint(position));
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& position) const {
    return viewportToWorldPoint(screenToViewportPoint(position));
}

}  // namespace orn::engine
