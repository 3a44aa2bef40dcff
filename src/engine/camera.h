#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/behaviour.h"

namespace orn::engine {

// A view into the scene: projection, viewport and the points conversions between world,
// viewport (0..1) and screen (pixels) space. The headless engine renders nothing, so the
// screen is a fixed size that hosts may set. The view looks along the transform's +z.
class Camera : public Behaviour {
public:
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    std::string_view typeName() const override { return "Camera"; }
    bool isKindOf(std::string_view type) const override { return type == "Camera" || Behaviour::isKindOf(type); }

    static inline int screenWidth = 1280;
    static inline int screenHeight = 720;

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were added.
    static std::vector<Camera*> allCameras();

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    int cullingMask = -1;
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    // The viewport as x, y, width, height in 0..1 of the screen.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    // The set aspect, or the viewport's when none was set.
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    glm::vec4 pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().z); }
    int pixelHeight() const { return static_cast<int>(pixelRect().w); }

    glm::mat4 projectionMatrix() const;
    // World to camera space; camera space looks along -z, as renderers expect.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }

    // Viewport points are (x, y) in 0..1 with z the distance in front of the camera.
    glm::vec3 worldToViewportPoint(const glm::vec3& position) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& position) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& position) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& position) const;
    glm::vec3 screenToViewportPoint(const glm::vec3& position) const;
    glm::vec3 viewportToScreenPoint(const glm::vec3& position) const;

private:
    float aspect_ = 0.0f;
};

}  // namespace orn::engine
