/*
 * Converts between focal length and field of view, and builds a projection matrix from physical
 * camera settings. projectionMatrix first checks the values it will divide by and the clip planes,
 * then fits the sensor to the viewport's aspect with fittedFilm, scales the result to the near
 * plane and shifts it. Values out of range throw std::invalid_argument.
 */
#include "engine/render/physical_camera.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

namespace orn::engine {

GateFitMode gateFitModeOf(int mode) {
    if (mode < 0 || mode > 4) throw std::invalid_argument(fmt::format("no gate fit mode {} (0 to 4)", mode));
    return static_cast<GateFitMode>(mode);
}

namespace physical_camera {

namespace {

void requirePositive(float value, const char* what) {
    // Negated so that NaN is refused as well.
    if (!(value > 0.0f)) throw std::invalid_argument(fmt::format("a {} must be positive, not {}", what, value));
}

// The part of the sensor that the viewport shows, as width and height in millimetres.
glm::vec2 fittedFilm(glm::vec2 sensor, const GateFitParameters& fit) {
    float sensorAspect = sensor.x / sensor.y;
    GateFitMode mode = fit.mode;
    // Fill and Overscan resolve to one of the two plain fits. For a 36 x 24 sensor (aspect 1.5)
    // and a gate aspect of 2, Fill becomes Horizontal and gives 36 x 18, inside the sensor;
    // Overscan becomes Vertical and gives 48 x 24, around it.
    if (mode == GateFitMode::Fill) mode = sensorAspect > fit.aspect ? GateFitMode::Vertical : GateFitMode::Horizontal;
    if (mode == GateFitMode::Overscan)
        mode = sensorAspect > fit.aspect ? GateFitMode::Horizontal : GateFitMode::Vertical;
    switch (mode) {
        case GateFitMode::Vertical:
            return {sensor.y * fit.aspect, sensor.y};
        case GateFitMode::Horizontal:
            return {sensor.x, sensor.x / fit.aspect};
        default:
            return sensor;
    }
}

}  // namespace

float focalLengthToFov(float focalLength, float sensorSize) {
    requirePositive(focalLength, "focal length");
    // Half the sensor and the focal length are the legs of a right triangle: 24 mm at a focal
    // length of 12 gives atan(1), 45 degrees, doubled to 90.
    return glm::degrees(2.0f * std::atan(sensorSize * 0.5f / focalLength));
}

float fovToFocalLength(float fieldOfView, float sensorSize) {
    // Both ends are excluded: the tangent below is zero at 0 degrees and has no finite value at
    // 180.
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f))
        throw std::invalid_argument(fmt::format("a field of view is between 0 and 180 degrees, not {}", fieldOfView));
    return sensorSize * 0.5f / std::tan(glm::radians(fieldOfView) * 0.5f);
}

glm::mat4 projectionMatrix(float focalLength, glm::vec2 sensorSize, glm::vec2 lensShift, float nearClip, float farClip,
                           const GateFitParameters& gateFit) {
    requirePositive(focalLength, "focal length");
    requirePositive(sensorSize.x, "sensor width");
    requirePositive(sensorSize.y, "sensor height");
    requirePositive(gateFit.aspect, "gate fit aspect");
    if (!(nearClip > 0.0f && farClip > nearClip))
        throw std::invalid_argument(fmt::format("clip planes need 0 < near < far, not {} and {}", nearClip, farClip));
    // Similar triangles: the film at focalLength behind the lens spans the frustum at nearClip.
    glm::vec2 half = fittedFilm(sensorSize, gateFit) * (0.5f * nearClip / focalLength);
    // The shift is a fraction of the full film size, hence twice the half: 0.5 in x moves the left
    // edge from -half.x to 0 and the right edge to 2 * half.x.
    glm::vec2 shift = lensShift * 2.0f * half;
    return glm::frustum(-half.x + shift.x, half.x + shift.x, -half.y + shift.y, half.y + shift.y, nearClip, farClip);
}

}  // namespace physical_camera

}  // namespace orn::engine
