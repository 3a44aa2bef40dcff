#pragma once

#include <glm/glm.hpp>

#include "engine/render/gate_fit.h"

namespace orn::engine {

// The lens maths of a physical camera: lengths in millimetres, angles in degrees.
namespace physical_camera {

// The field of view that a lens of focalLength gives over sensorSize (one side of it).
float focalLengthToFov(float focalLength, float sensorSize);
float fovToFocalLength(float fieldOfView, float sensorSize);

// The perspective projection of the lens: the sensor fitted to the viewport as the gate fit
// says, shifted by lensShift (in sensor sizes). Throws std::invalid_argument for a focal
// length, sensor side or aspect that is not positive, or clip planes that are not
// 0 < nearClip < farClip.
glm::mat4 projectionMatrix(float focalLength, glm::vec2 sensorSize, glm::vec2 lensShift, float nearClip, float farClip,
                           const GateFitParameters& gateFit);

}  // namespace physical_camera

}  // namespace orn::engine
