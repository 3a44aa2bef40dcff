#pragma once

#include <glm/glm.hpp>

#include "engine/host_object.h"

namespace orn::scene {

// A cubic curve from p0 to p3; p1 is a handle relative to p0, p2 one relative to p3. The
// instance form keeps its coefficients and recomputes them only when a control point has
// changed since (the copies start at zero, so an all-zero curve yields zero). t is not clamped.
class OrnBezier : public HostObject {
public:
    OrnBezier(glm::vec3 v0, glm::vec3 v1, glm::vec3 v2, glm::vec3 v3) : p0(v0), p1(v1), p2(v2), p3(v3) {}

    glm::vec3 GetPointAtTime(float t);
    static glm::vec3 GetPointAtTime(float t, glm::vec3 v0, glm::vec3 v1, glm::vec3 v2, glm::vec3 v3);

    glm::vec3 p0, p1, p2, p3;
    glm::vec3 b0{0.0f}, b1{0.0f}, b2{0.0f}, b3{0.0f};
    // Per axis: point = A t^3 + B t^2 + C t + p0.
    glm::vec3 A{0.0f}, B{0.0f}, C{0.0f};
};

}  // namespace orn::scene
