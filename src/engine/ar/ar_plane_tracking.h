#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace orn::engine {

// A flat surface the AR tracking found: a rectangle of `extent` (its local x and z sizes)
// about `center`, lying in the plane whose up direction is rotation × (0, 1, 0).
struct ArPlaneAnchor {
    std::string identifier;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 extent{1.0f};
};

struct ArHitResult {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the plane's
    std::string anchorIdentifier;
    float distance = 0;  // along the camera's ray, from its near plane
};

// The device's plane detection. The headless engine detects nothing by itself: a test or a
// script feeds it the planes a device would find, and it tells the listeners and answers hit
// tests as the device's tracking would. Main thread only; reset with the engine.
class ArPlaneTracking {
public:
    struct Listener {
        std::function<void(const ArPlaneAnchor&)> added, updated, removed;
    };

    // Ids are never 0. A listener may unsubscribe (itself or another) while it is told.
    static int subscribe(Listener listener);
    static void unsubscribe(int id);

    // A plane with an identifier already tracked is refused (logged, false); so is updating
    // or removing one that is not.
    static bool addPlane(const ArPlaneAnchor& plane);
    static bool updatePlane(const ArPlaneAnchor& plane);
    static bool removePlane(const std::string& identifier);
    static const std::vector<ArPlaneAnchor>& planes();

    // The tracked planes that the main camera's ray through the screen point meets inside
    // their extent, nearest first; none without a main camera.
    static std::vector<ArHitResult> hitTest(const glm::vec2& screenPoint);

    static void reset();
};

}  // namespace orn::engine
