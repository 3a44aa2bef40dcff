// Lua glue: the camera facade's matrices, point conversions, rays, stereo eyes and physical
// camera.

#include "engine/render/lua_gate_fit_stack.h"
#include "engine/render/lua_ray_stack.h"
#include "engine/render/physical_camera.h"
#include "scriptapi/lua_facade_camera.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Camera;
using engine::GateFitParameters;
using V3 = glm::vec3;
using Eye = Camera::Eye;

// A point conversion in its two forms: the camera's own view, and an eye's.
template <class R>
void conversion(CameraFacade& b, std::string_view name, R (Camera::*convert)(const V3&, Eye) const) {
    // The position is a vec3 and takes three script numbers, so a call with 1, 2, 3 is this form
    // and uses Eye::Mono, while 1, 2, 3, 0 has a fourth number and selects the eye form with eye
    // 0. The member pointer is captured by value because the lambda outlives this call.
    b.method(name, {"position"}, [convert](const Camera& c, const V3& p) {
         return (c.*convert)(p, Eye::Mono);
     }).method(name, {"position", "eye"}, [convert](const Camera& c, const V3& p, int eye) {
        // Here the number goes through Camera::eyeOf, unlike in the stereo matrix methods, which
        // use the plain cast in stereoEye.
        return (c.*convert)(p, Camera::eyeOf(eye));
    });
}

// A stereo eye (0 left, 1 right); the camera checks it.
Eye stereoEye(int eye) { return static_cast<Eye>(eye); }

// Matrices with a setter also have a Reset method, apart from the non-jittered projection. The
// camera-to-world and previous view-projection matrices can only be read.
void describeMatrices(CameraFacade& b) {
    b.property("projectionMatrix", &Camera::projectionMatrix, &Camera::setProjectionMatrix)
        .method("ResetProjectionMatrix", &Camera::resetProjectionMatrix)
        .property("nonJitteredProjectionMatrix", &Camera::nonJitteredProjectionMatrix,
                  &Camera::setNonJitteredProjectionMatrix)
        .property("worldToCameraMatrix", &Camera::worldToCameraMatrix, &Camera::setWorldToCameraMatrix)
        .method("ResetWorldToCameraMatrix", &Camera::resetWorldToCameraMatrix)
        .property("cameraToWorldMatrix", &Camera::cameraToWorldMatrix)
        .property("cullingMatrix", &Camera::cullingMatrix, &Camera::setCullingMatrix)
        .method("ResetCullingMatrix", &Camera::resetCullingMatrix)
        .property("previousViewProjectionMatrix", &Camera::previousViewProjectionMatrix)
        .method("CalculateObliqueMatrix", {"clipPlane"}, &Camera::calculateObliqueMatrix);
}

// One template serves points and rays alike, since the result type R is deduced from the member. A
// member fits conversion() only if it is const and takes a vec3 and an Eye.
void describeConversions(CameraFacade& b) {
    conversion(b, "WorldToScreenPoint", &Camera::worldToScreenPoint);
    conversion(b, "ScreenToWorldPoint", &Camera::screenToWorldPoint);
    conversion(b, "WorldToViewportPoint", &Camera::worldToViewportPoint);
    conversion(b, "ViewportToWorldPoint", &Camera::viewportToWorldPoint);
    conversion(b, "ViewportPointToRay", &Camera::viewportPointToRay);
    conversion(b, "ScreenPointToRay", &Camera::screenPointToRay);
    // Going between screen and viewport involves no eye, so these two have a single form and are
    // bound directly.
    b.method("ScreenToViewportPoint", {"position"}, &Camera::screenToViewportPoint)
        .method("ViewportToScreenPoint", {"position"}, &Camera::viewportToScreenPoint)
        // The corners come back as the result; the array given for them stays as it was.
        .method("CalculateFrustumCorners", {"viewport", "z", "eye", "outCorners"},
                [](const Camera& c, const Rect& viewport, float z, int eye, const std::vector<V3>& outCorners) {
                    // The array is only counted, never written: 3 vectors are refused, 4 or more
                    // are accepted whatever they contain. The test comes before the computation,
                    // so a refused call does no work.
                    if (outCorners.size() < 4)
                        throw std::invalid_argument("the corners array needs room for 4 vectors");
                    // The rectangle crosses as four numbers, so z is the fifth script value after
                    // the target, the eye the sixth and the array the seventh.
                    auto corners = c.calculateFrustumCorners(viewport.v, z, Camera::eyeOf(eye));
                    // Copied into a vector, so that the corners cross as an array like other
                    // lists.
                    return std::vector<V3>(corners.begin(), corners.end());
                });
}

// Eye numbers are turned into Eye by the bare cast in stereoEye, 0 for left and 1 for right. The
// cast accepts any int, so the range has to be checked by the Camera member that receives it. The
// active eye goes the other way, from enum to int.
void describeStereo(CameraFacade& b) {
    b.property("stereoEnabled", &Camera::stereoEnabled)
        .property("stereoActiveEye", [](const Camera& c) { return static_cast<int>(c.stereoActiveEye()); })
        .property("areVRStereoViewMatricesWithinSingleCullTolerance",
                  &Camera::areVRStereoViewMatricesWithinSingleCullTolerance)
        .method("GetStereoViewMatrix", {"eye"},
                [](const Camera& c, int eye) { return c.stereoViewMatrix(stereoEye(eye)); })
        .method("SetStereoViewMatrix", {"eye", "matrix"},
                [](Camera& c, int eye, const glm::mat4& m) { c.setStereoViewMatrix(stereoEye(eye), m); })
        .method("ResetStereoViewMatrices", &Camera::resetStereoViewMatrices)
        .method("GetStereoProjectionMatrix", {"eye"},
                [](const Camera& c, int eye) { return c.stereoProjectionMatrix(stereoEye(eye)); })
        .method("SetStereoProjectionMatrix", {"eye", "matrix"},
                [](Camera& c, int eye, const glm::mat4& m) { c.setStereoProjectionMatrix(stereoEye(eye), m); })
        .method("ResetStereoProjectionMatrices", &Camera::resetStereoProjectionMatrices)
        .method("GetStereoNonJitteredProjectionMatrix", {"eye"},
                [](const Camera& c, int eye) { return c.stereoNonJitteredProjectionMatrix(stereoEye(eye)); })
        .method("CopyStereoDeviceProjectionMatrixToNonJittered", {"eye"},
                [](Camera& c, int eye) { c.copyStereoDeviceProjectionMatrixToNonJittered(stereoEye(eye)); });
}

// Combines properties of one camera with static lens calculations that need none and work purely
// from their arguments.
void describePhysicalCamera(CameraFacade& b) {
    namespace lens = engine::physical_camera;
    // The gate fit is read as a plain int but written through gateFitModeOf, so a script's number
    // is converted before it reaches the field.
    b.property("focalLength", &Camera::focalLength, &Camera::setFocalLength)
        .property(
            "gateFit", [](const Camera& c) { return static_cast<int>(c.gateFit); },
            [](Camera& c, int mode) { c.gateFit = engine::gateFitModeOf(mode); })
        .staticMethod("FocalLengthToFOV", {"focalLength", "sensorSize"}, &lens::focalLengthToFov)
        .staticMethod("FOVToFocalLength", {"fov", "sensorSize"}, &lens::fovToFocalLength)
        // The output matrix is not passed: it is the result.
        .staticMethod("CalculateProjectionMatrixFromPhysicalProperties",
                      {"focalLength", "sensorSize", "lensShift", "nearClip", "farClip", "gateFitParameters"},
                      [](float focalLength, glm::vec2 sensorSize, glm::vec2 lensShift, float nearClip, float farClip,
                         const GateFitParameters& gateFit) {
                          // Both vec2 parameters are split, so the five parameters before the gate
                          // fit take seven script numbers: focal length, two for the sensor size,
                          // two for the lens shift, then the near and far clip distances.
                          return lens::projectionMatrix(focalLength, sensorSize, lensShift, nearClip, farClip, gateFit);
                      });
}

}  // namespace

// Adds the four groups to the builder that registerCameraFacade owns; nothing is kept here after
// the call.
void describeCameraViews(CameraFacade& b) {
    describeMatrices(b);
    describeConversions(b);
    describeStereo(b);
    describePhysicalCamera(b);
}

}  // namespace orn::scriptapi::glue
