/*
 * Turns a camera's settings and placement into view and projection matrices, and uses them to
 * carry points and rays between world, viewport and screen. Many values are computed on demand
 * unless an override is stored in an optional; the reset methods empty those, and the computed
 * value shows again. Points pass through viewOf and projectionOf, which pick the mono or the
 * per-eye matrices, while pixelRect links the viewport to the pixels of the current target.
 * Setters that take numbers check them before storing, so a refused value leaves the camera as it
 * was.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/physical_camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/object_search.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/screen.h"

namespace orn::engine {

namespace {

// Both ends are allowed. The value is handed back so that a setter can check and assign in one
// expression; on a throw the assignment does not happen.
int checkedChoice(int value, int first, int last, const char* what) {
    if (value < first || value > last)
        throw std::invalid_argument(fmt::format("{} is {} to {}, not {}", what, first, last, value));
    return value;
}

}  // namespace

// The cast relies on the search by type name finding nothing but Camera objects. Disabled or
// inactive cameras are left out, and so main() does not find them either.
std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (const auto& c : findObjectsOfType("Camera"))
        if (auto* camera = static_cast<Camera*>(c.get()); camera->isActiveAndEnabled()) cameras.push_back(camera);
    return cameras;
}

// With several cameras tagged MainCamera, the first in the search's order wins; with none the
// answer is null.
Camera* Camera::main() {
    for (Camera* camera : allCameras())
        if (camera->sceneObject().tag() == "MainCamera") return camera;
    return nullptr;
}

// Assigning through the CameraSettings base restores its defaults in one go, but the overrides
// live outside it and must be cleared one by one. A new override needs a line here and in
// copyViewFrom. The scene and the targets stay as they are.
void Camera::reset() {
    static_cast<CameraSettings&>(*this) = CameraSettings{};
    aspect_.reset();
    projection_.reset();
    nonJittered_.reset();
    worldToCamera_.reset();
    culling_.reset();
    resetStereoViewMatrices();
    resetStereoProjectionMatrices();
}

// Takes the placement and layer as well as the view, whereas copy() takes the view alone.
void Camera::copyFrom(const Camera& other) {
    if (&other == this) return;
    copyViewFrom(other);
    transform().setPositionAndRotation(other.transform().position(), other.transform().rotation());
    sceneObject().setLayer(other.sceneObject().layer());
}

std::shared_ptr<Object> Camera::copy() const {
    auto camera = std::make_shared<Camera>();
    camera->copyViewFrom(*this);
    return camera;
}

void Camera::copyViewFrom(const Camera& other) {
    static_cast<CameraSettings&>(*this) = other;
    aspect_ = other.aspect_;
    projection_ = other.projection_;
    nonJittered_ = other.nonJittered_;
    worldToCamera_ = other.worldToCamera_;
    culling_ = other.culling_;
    stereoView_ = other.stereoView_;
    stereoProjection_ = other.stereoProjection_;
    stereoNonJittered_ = other.stereoNonJittered_;
    scene_ = other.scene_;
    targetTexture_ = other.targetTexture_;
    targetColors_ = other.targetColors_;
}

// Explicit colour targets come before the target texture, and the screen is the last resort. The
// first colour target stands for the size of them all.
glm::vec2 Camera::targetSize() const {
    if (!targetColors_.empty()) return {targetColors_.front()->width(), targetColors_.front()->height()};
    if (auto texture = targetTexture()) return {texture->width(), texture->height()};
    return {Screen::width(), Screen::height()};
}

// `rect` holds x, y, width and height as fractions of the target: (0.5, 0, 0.5, 1) on 1920 x 1080
// gives (960, 0, 960, 1080).
glm::vec4 Camera::pixelRect() const {
    glm::vec2 size = targetSize();
    return {rect.x * size.x, rect.y * size.y, rect.z * size.x, rect.w * size.y};
}

void Camera::setPixelRect(const glm::vec4& pixels) {
    glm::vec2 size = targetSize();
    rect = {pixels.x / size.x, pixels.y / size.y, pixels.z / size.x, pixels.w / size.y};
}

// Rounds up, so a width of 101 at a scale of 0.5 gives 51. The factor counts only while
// allowDynamicResolution is on.
int Camera::scaledPixelWidth() const {
    float scale = allowDynamicResolution ? widthScaleFactor : 1.0f;
    return static_cast<int>(std::ceil(static_cast<float>(pixelWidth()) * scale));
}

int Camera::scaledPixelHeight() const {
    float scale = allowDynamicResolution ? heightScaleFactor : 1.0f;
    return static_cast<int>(std::ceil(static_cast<float>(pixelHeight()) * scale));
}

// Without an override it follows the pixel rect, so it changes with the target's size; an empty
// rect answers 1 instead of dividing by zero.
float Camera::aspect() const {
    if (aspect_) return *aspect_;
    glm::vec4 pixels = pixelRect();
    return pixels.w > 0.0f && pixels.z > 0.0f ? pixels.z / pixels.w : 1.0f;
}

void Camera::setAspect(float aspect) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(aspect > 0.0f)) throw std::invalid_argument(fmt::format("a camera aspect must be positive, not {}", aspect));
    aspect_ = aspect;
}

void Camera::setRenderingPath(int path) { renderingPath = checkedChoice(path, -1, 3, "a rendering path"); }
void Camera::setOpaqueSortMode(int mode) { opaqueSortMode = checkedChoice(mode, 0, 2, "an opaque sort mode"); }
void Camera::setTransparencySortMode(int mode) {
    transparencySortMode = checkedChoice(mode, 0, 3, "a transparency sort mode");
}
// Reads the defaults from a fresh CameraSettings, so they are kept in one place only.
void Camera::resetTransparencySortSettings() {
    transparencySortMode = CameraSettings{}.transparencySortMode;
    transparencySortAxis = CameraSettings{}.transparencySortAxis;
}
void Camera::setDepthTextureMode(int mode) { depthTextureMode = checkedChoice(mode, 0, 7, "a depth texture mode"); }
void Camera::setTargetDisplay(int display) { targetDisplay = checkedChoice(display, 0, 7, "a target display"); }
void Camera::setStereoTargetEye(int eye) { stereoTargetEye = checkedChoice(eye, 0, 3, "a stereo target eye"); }
void Camera::setClearFlags(int flags) {
    clearFlags = static_cast<ClearFlags>(checkedChoice(flags, 1, 4, "clearFlags"));
}

void Camera::setCameraType(int type) {
    if (type != 1 && type != 2 && type != 4 && type != 8 && type != 16)
        throw std::invalid_argument(fmt::format("a camera type is 1, 2, 4, 8 or 16, not {}", type));
    cameraType = type;
}

// The count must match exactly, and the negated test refuses NaN too. Everything is checked before
// the copy, so a bad list does not leave half of the distances replaced.
void Camera::setLayerCullDistances(const std::vector<float>& distances) {
    if (distances.size() != layerCullDistances.size())
        throw std::invalid_argument(
            fmt::format("layer cull distances are {} numbers, not {}", layerCullDistances.size(), distances.size()));
    if (std::any_of(distances.begin(), distances.end(), [](float d) { return !(d >= 0.0f); }))
        throw std::invalid_argument("a layer cull distance is not negative");
    std::copy(distances.begin(), distances.end(), layerCullDistances.begin());
}

// The focal length is not stored: it is derived from fieldOfView and the sensor's height, and
// setFocalLength changes fieldOfView. Changing sensorSize.y alone therefore changes the focal
// length read here.
float Camera::focalLength() const { return physical_camera::fovToFocalLength(fieldOfView, sensorSize.y); }

void Camera::setFocalLength(float focalLength) {
    fieldOfView = physical_camera::focalLengthToFov(focalLength, sensorSize.y);
}

// Orthographic wins over the physical properties. orthographicSize is half the height of the view:
// 5 with an aspect of 2 spans -10 to 10 across and -5 to 5 up.
glm::mat4 Camera::computedProjectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    if (usePhysicalProperties)
        return physical_camera::projectionMatrix(focalLength(), sensorSize, lensShift, nearClipPlane, farClipPlane,
                                                 {gateFit, aspect()});
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::projectionMatrix() const { return projection_.value_or(computedProjectionMatrix()); }

void Camera::resetProjectionMatrix() {
    projection_.reset();
    nonJittered_.reset();
}

glm::mat4 Camera::worldToCameraMatrix() const {
    if (worldToCamera_) return *worldToCamera_;
    // The transform looks along +z; flipping z gives the -z looking view space. Only position
    // and rotation make the view: a camera under a scaled parent (a UI root) sees world units.
    const glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The inverse brings the point into the camera's own space, then z is flipped: a point 5 units
    // ahead has z = 5 there and ends at -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(placement);
}

// While no last matrix is stored, the current one stands in.
glm::mat4 Camera::previousViewProjectionMatrix() const {
    return lastViewProjection_.value_or(nonJitteredProjectionMatrix() * worldToCameraMatrix());
}

glm::mat4 Camera::calculateObliqueMatrix(const glm::vec4& clipPlane) const {
    // The far plane is moved so that the near plane becomes clipPlane while the frustum's
    // far corner opposite the plane stays inside.
    glm::mat4 m = projectionMatrix();
    auto sign = [](float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; };
    // The far corner on the side the plane's normal points to, brought back from clip space into
    // view space; clipPlane is thus in view space as well.
    glm::vec4 corner = glm::inverse(m) * glm::vec4(sign(clipPlane.x), sign(clipPlane.y), 1.0f, 1.0f);
    float along = glm::dot(clipPlane, corner);
    if (along == 0.0f) throw std::invalid_argument("the clip plane passes through the camera's far corner");
    // Scaled so that the corner's product with the plane is 2. With the corner's w of 1, the new z
    // row then gives 2 - 1 = 1, which keeps it on the far plane.
    glm::vec4 c = clipPlane * (2.0f / along);
    // glm indexes by column first, so this replaces the z row with the plane minus the w row. On
    // the plane z then equals -w, the near limit, and the w row must stay untouched for that.
    for (int col = 0; col < 4; ++col) m[col][2] = c[col] - m[col][3];
    return m;
}

Camera::Eye Camera::eyeOf(int eye) {
    return static_cast<Eye>(checkedChoice(eye, 0, 2, "an eye (0 left, 1 right, 2 mono)"));
}

// Only the two real eyes have a slot in the stereo arrays; Mono is refused here, and viewOf and
// projectionOf branch off before they get this far.
std::size_t Camera::eyeIndex(Eye eye) {
    if (eye != Eye::Left && eye != Eye::Right)
        throw std::invalid_argument(
            fmt::format("a stereo eye is 0 (left) or 1 (right), not {}", static_cast<int>(eye)));
    return static_cast<std::size_t>(eye);
}

glm::mat4 Camera::stereoViewMatrix(Eye eye) const {
    std::size_t i = eyeIndex(eye);
    if (stereoView_[i]) return *stereoView_[i];
    float offset = (eye == Eye::Left ? 0.5f : -0.5f) * stereoSeparation;
    return glm::translate(glm::mat4(1.0f), glm::vec3(offset, 0.0f, 0.0f)) * worldToCameraMatrix();
}

void Camera::setStereoViewMatrix(Eye eye, const glm::mat4& m) { stereoView_[eyeIndex(eye)] = m; }
void Camera::resetStereoViewMatrices() { stereoView_ = {}; }

glm::mat4 Camera::stereoProjectionMatrix(Eye eye) const {
    return stereoProjection_[eyeIndex(eye)].value_or(projectionMatrix());
}

void Camera::setStereoProjectionMatrix(Eye eye, const glm::mat4& m) { stereoProjection_[eyeIndex(eye)] = m; }

void Camera::resetStereoProjectionMatrices() {
    stereoProjection_ = {};
    stereoNonJittered_ = {};
}

// Falls back in steps: the eye's non-jittered override, its projection override, then the camera's
// projection.
glm::mat4 Camera::stereoNonJitteredProjectionMatrix(Eye eye) const {
    return stereoNonJittered_[eyeIndex(eye)].value_or(stereoProjectionMatrix(eye));
}

// Stores the matrix as it is now; later changes to the projection do not reach it until it is
// copied again or reset.
void Camera::copyStereoDeviceProjectionMatrixToNonJittered(Eye eye) {
    stereoNonJittered_[eyeIndex(eye)] = stereoProjectionMatrix(eye);
}

// The cut to mat3 drops the translation, so the separation of the eyes does not count: only a
// difference above 1e-4 in a rotation element does.
bool Camera::areVRStereoViewMatricesWithinSingleCullTolerance() const {
    glm::mat3 left(stereoViewMatrix(Eye::Left)), right(stereoViewMatrix(Eye::Right));
    for (int c = 0; c < 3; ++c)
        if (glm::any(glm::greaterThan(glm::abs(left[c] - right[c]), glm::vec3(1e-4f)))) return false;
    return true;
}

glm::mat4 Camera::viewOf(Eye eye) const { return eye == Eye::Mono ? worldToCameraMatrix() : stereoViewMatrix(eye); }

glm::mat4 Camera::projectionOf(Eye eye) const {
    return eye == Eye::Mono ? projectionMatrix() : stereoProjectionMatrix(eye);
}

// x and y run from 0 to 1 across the view, so an ndc of 0 becomes 0.5. z is not the depth buffer's
// value but the distance ahead in world units, negative behind the camera.
glm::vec3 Camera::worldToViewportPoint(const glm::vec3& position, Eye eye) const {
    glm::vec4 view = viewOf(eye) * glm::vec4(position, 1.0f);
    glm::vec4 clip = projectionOf(eye) * view;
    glm::vec3 ndc = clip.w != 0.0f ? glm::vec3(clip) / clip.w : glm::vec3(clip);
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, -view.z};
}

glm::vec3 Camera::viewPointAt(float x, float y, float z, Eye eye) const {
    // Along the line between the near and far plane points of (x, y), where view z is -z.
    glm::mat4 inverse = glm::inverse(projectionOf(eye));
    glm::vec4 n = inverse * glm::vec4(x * 2.0f - 1.0f, y * 2.0f - 1.0f, -1.0f, 1.0f);
    glm::vec4 f = inverse * glm::vec4(x * 2.0f - 1.0f, y * 2.0f - 1.0f, 1.0f, 1.0f);
    glm::vec3 nearPoint = glm::vec3(n) / n.w, farPoint = glm::vec3(f) / f.w;
    float span = farPoint.z - nearPoint.z;
    // t is 0 at the near plane and 1 at the far one, and goes beyond them for other depths. With
    // planes at 1 and 101, z = 51 gives (-51 + 1) / -100 = 0.5. Working between two points serves
    // perspective and orthographic views alike.
    float t = span != 0.0f ? (-z - nearPoint.z) / span : 0.0f;
    return nearPoint + (farPoint - nearPoint) * t;
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& position, Eye eye) const {
    glm::vec3 view = viewPointAt(position.x, position.y, position.z, eye);
    return glm::vec3(glm::inverse(viewOf(eye)) * glm::vec4(view, 1.0f));
}

// The exact reverse of viewportToScreenPoint; z passes through both unchanged, as a distance from
// the camera.
glm::vec3 Camera::screenToViewportPoint(const glm::vec3& position) const {
    glm::vec4 pixels = pixelRect();
    return {(position.x - pixels.x) / pixels.z, (position.y - pixels.y) / pixels.w, position.z};
}

glm::vec3 Camera::viewportToScreenPoint(const glm::vec3& position) const {
    glm::vec4 pixels = pixelRect();
    return {pixels.x + position.x * pixels.z, pixels.y + position.y * pixels.w, position.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& position, Eye eye) const {
    return viewportToScreenPoint(worldToViewportPoint(position, eye));
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& position, Eye eye) const {
    return viewportToWorldPoint(screenToViewportPoint(position), eye);
}

// The ray starts on the near plane, not at the camera's position, and position.z is ignored. Each
// point is divided by its w before it goes to world space, since the inverse projection leaves w
// other than 1.
Ray Camera::viewportPointToRay(const glm::vec3& position, Eye eye) const {
    glm::mat4 toWorld = glm::inverse(viewOf(eye));
    glm::mat4 inverse = glm::inverse(projectionOf(eye));
    float x = position.x * 2.0f - 1.0f, y = position.y * 2.0f - 1.0f;
    glm::vec4 n = inverse * glm::vec4(x, y, -1.0f, 1.0f), f = inverse * glm::vec4(x, y, 1.0f, 1.0f);
    glm::vec3 origin(toWorld * glm::vec4(glm::vec3(n) / n.w, 1.0f));
    glm::vec3 beyond(toWorld * glm::vec4(glm::vec3(f) / f.w, 1.0f));
    return {origin, glm::normalize(beyond - origin)};
}

Ray Camera::screenPointToRay(const glm::vec3& position, Eye eye) const {
    return viewportPointToRay(screenToViewportPoint(position), eye);
}

// Goes round from the corner at the viewport's x and y: up, across, then back down. The corners
// are relative to the camera, so its position and rotation do not enter.
std::array<glm::vec3, 4> Camera::calculateFrustumCorners(const glm::vec4& viewport, float z, Eye eye) const {
    const glm::vec2 at[4] = {{viewport.x, viewport.y},
                             {viewport.x, viewport.y + viewport.w},
                             {viewport.x + viewport.z, viewport.y + viewport.w},
                             {viewport.x + viewport.z, viewport.y}};
    std::array<glm::vec3, 4> corners;
    for (int i = 0; i < 4; ++i) {
        glm::vec3 view = viewPointAt(at[i].x, at[i].y, z, eye);
        corners[i] = {view.x, view.y, -view.z};  // camera space looks along -z, the transform along +z
    }
    return corners;
}

}  // namespace orn::engine
