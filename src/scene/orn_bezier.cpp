/*
 * Evaluates a cubic curve in polynomial form: control points become coefficients, and a point is
 * then one nested multiplication per axis. The instance form keeps the coefficients in A, B and C,
 * with b0 to b3 recording the points they were made from; the static form derives them on each
 * call.
 */
#include "scene/orn_bezier.h"

namespace orn::scene {

namespace {
struct Coefficients {
    glm::vec3 a, b, c;
};
Coefficients coefficientsOf(glm::vec3 v0, glm::vec3 v1, glm::vec3 v2, glm::vec3 v3) {
    // The handles become absolute points first. On one axis, 0, 1, -1, 4 give q1 = 1 and q2 = 3,
    // then c = 3, b = 3 and a = -2, so t = 1 yields -2 + 3 + 3 + 0 = 4, the end point.
    const glm::vec3 q1 = v0 + v1, q2 = v3 + v2;
    const glm::vec3 c = 3.0f * (q1 - v0);
    const glm::vec3 b = 3.0f * (q2 - q1) - c;
    return {v3 - v0 - c - b, b, c};
}
glm::vec3 at(const Coefficients& k, glm::vec3 v0, float t) { return ((k.a * t + k.b) * t + k.c) * t + v0; }
}  // namespace

glm::vec3 OrnBezier::GetPointAtTime(float t) {
    if (p0 != b0 || p1 != b1 || p2 != b2 || p3 != b3) {
        const auto k = coefficientsOf(p0, p1, p2, p3);
        A = k.a;
        B = k.b;
        C = k.c;
        b0 = p0;
        b1 = p1;
        b2 = p2;
        b3 = p3;
    }
    return at({A, B, C}, b0, t);
}

glm::vec3 OrnBezier::GetPointAtTime(float t, glm::vec3 v0, glm::vec3 v1, glm::vec3 v2, glm::vec3 v3) {
    return at(coefficientsOf(v0, v1, v2, v3), v0, t);
}

}  // namespace orn::scene
