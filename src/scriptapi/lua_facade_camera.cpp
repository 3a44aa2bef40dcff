// Lua glue: the camera facade, its settings and the cameras of the scene. The views and the
// rendering are described in lua_facade_camera_views.cpp and lua_facade_camera_rendering.cpp.

#include "scriptapi/lua_facade_camera.h"

#include "engine/scene/lua_scene_stack.h"
#include "engine/scene/scene_object.h"
#include "scriptapi/lua_scriptapi.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Camera;
using engine::CameraSettings;
using CameraPtr = std::shared_ptr<Camera>;

// Turns a raw camera pointer into a shared reference, the form that object lists need in order to
// cross as id arrays. Null gives an empty reference instead of a call through null. When such an
// empty reference is a single result, pushFacadeResult raises "the member answered no object",
// which is how a missing main or current camera shows up.
CameraPtr shared(Camera* c) { return c ? c->sharedAs<Camera>() : nullptr; }

// Copies the engine's raw camera pointers into a list of shared references, in the engine's order.
// With no cameras the list is empty, and pushFacadeResult turns an empty object list into nil, not
// into an empty table.
std::vector<CameraPtr> allCameras() {
    std::vector<CameraPtr> out;
    // The Camera:: prefix matters: without it the call would name this function and recurse.
    for (Camera* c : Camera::allCameras()) out.push_back(shared(c));
    return out;
}

// A setting as a read-write property: plain values, or split for vectors and colours.
template <class M>
void setting(CameraFacade& b, std::string_view name, M CameraSettings::*member) {
    // The member pointer is captured by value, since both lambdas outlive this call. M is deduced
    // from the field, so a field's type alone decides how it crosses. The setter stores the value
    // as it comes, with no check and no side effect; a setting that needs either belongs with the
    // properties that go through a Camera setter.
    b.property(
        name, [member](const Camera& c) { return c.*member; }, [member](Camera& c, M value) { c.*member = value; });
}

// Adds the plain fields through setting() first, then the properties that need a setter, a
// conversion or a computed value.
void describeSettings(CameraFacade& b) {
    setting(b, "fieldOfView", &CameraSettings::fieldOfView);
    setting(b, "nearClipPlane", &CameraSettings::nearClipPlane);
    setting(b, "farClipPlane", &CameraSettings::farClipPlane);
    setting(b, "orthographic", &CameraSettings::orthographic);
    setting(b, "orthographicSize", &CameraSettings::orthographicSize);
    setting(b, "depth", &CameraSettings::depth);
    setting(b, "cullingMask", &CameraSettings::cullingMask);
    setting(b, "eventMask", &CameraSettings::eventMask);
    setting(b, "allowHDR", &CameraSettings::allowHDR);
    setting(b, "allowMSAA", &CameraSettings::allowMSAA);
    setting(b, "allowDynamicResolution", &CameraSettings::allowDynamicResolution);
    setting(b, "forceIntoRenderTexture", &CameraSettings::forceIntoRenderTexture);
    setting(b, "transparencySortAxis", &CameraSettings::transparencySortAxis);
    setting(b, "layerCullSpherical", &CameraSettings::layerCullSpherical);
    setting(b, "useOcclusionCulling", &CameraSettings::useOcclusionCulling);
    setting(b, "clearStencilAfterLightingPass", &CameraSettings::clearStencilAfterLightingPass);
    setting(b, "useJitteredProjectionMatrixForTransparentRendering",
            &CameraSettings::useJitteredProjectionMatrixForTransparentRendering);
    setting(b, "usePhysicalProperties", &CameraSettings::usePhysicalProperties);
    setting(b, "sensorSize", &CameraSettings::sensorSize);
    setting(b, "lensShift", &CameraSettings::lensShift);
    setting(b, "stereoSeparation", &CameraSettings::stereoSeparation);
    setting(b, "stereoConvergence", &CameraSettings::stereoConvergence);
    // From here on reading and writing often take different paths: renderingPath, for one, is read
    // from the field but written through setRenderingPath. Colours and rectangles are wrapped in
    // Color and Rect so that they cross as four numbers; the bare vector in .v would be split
    // under the x, y, z, w names instead.
    b.property(
         "renderingPath", [](const Camera& c) { return c.renderingPath; }, &Camera::setRenderingPath)
        .property("actualRenderingPath", &Camera::actualRenderingPath)
        .property(
            "opaqueSortMode", [](const Camera& c) { return c.opaqueSortMode; }, &Camera::setOpaqueSortMode)
        .property(
            "transparencySortMode", [](const Camera& c) { return c.transparencySortMode; },
            &Camera::setTransparencySortMode)
        .method("ResetTransparencySortSettings", &Camera::resetTransparencySortSettings)
        .property(
            "cameraType", [](const Camera& c) { return c.cameraType; }, &Camera::setCameraType)
        .property(
            "layerCullDistances",
            [](const Camera& c) {
                // A copy: changing the table a script gets from this does not alter the camera
                // until the table is assigned back.
                return std::vector<float>(c.layerCullDistances.begin(), c.layerCullDistances.end());
            },
            &Camera::setLayerCullDistances)
        .property(
            "depthTextureMode", [](const Camera& c) { return c.depthTextureMode; }, &Camera::setDepthTextureMode)
        .property(
            "clearFlags", [](const Camera& c) { return static_cast<int>(c.clearFlags); }, &Camera::setClearFlags)
        .property(
            "backgroundColor", [](const Camera& c) { return Color{c.backgroundColor}; },
            [](Camera& c, const Color& color) { c.backgroundColor = color.v; })
        .property(
            "rect", [](const Camera& c) { return Rect{c.rect}; }, [](Camera& c, const Rect& r) { c.rect = r.v; })
        .property(
            "pixelRect", [](const Camera& c) { return Rect{c.pixelRect()}; },
            [](Camera& c, const Rect& r) { c.setPixelRect(r.v); })
        .property("pixelWidth", &Camera::pixelWidth)
        .property("pixelHeight", &Camera::pixelHeight)
        .property("scaledPixelWidth", &Camera::scaledPixelWidth)
        .property("scaledPixelHeight", &Camera::scaledPixelHeight)
        .property("aspect", &Camera::aspect, &Camera::setAspect)
        .method("ResetAspect", &Camera::resetAspect)
        .property(
            "targetDisplay", [](const Camera& c) { return c.targetDisplay; }, &Camera::setTargetDisplay)
        .property(
            "stereoTargetEye", [](const Camera& c) { return c.stereoTargetEye; }, &Camera::setStereoTargetEye)
        .property("velocity", &Camera::velocity)
        .property("scene", &Camera::scene, &Camera::setScene)
        .method("Reset", &Camera::reset)
        .method("CopyFrom", {"other"}, [](Camera& c, Camera* other) {
            // The pointer is null when the id names no camera, and the next line dereferences it,
            // so this test has to come first.
            if (!other) throw std::invalid_argument("no camera to copy from");
            c.copyFrom(*other);
        });
}

}  // namespace

// Makes the one builder for CameraEx and fills it in two stages: construction and the static
// members here, then the per-camera members through the three describe functions, which take the
// builder by reference. The static properties are functions, so they ask the engine again at each
// read.
void registerCameraFacade(lua_State* L) {
    CameraFacade b(L, "CameraEx", "BehaviourEx");
    // A camera is a component and needs a scene object to live on, so the constructor creates one
    // named "Camera" and answers the component added to it.
    b.constructor({}, [] { return engine::SceneObject::create("Camera")->addComponent<Camera>(); })
        .staticProperty("main", [] { return shared(Camera::main()); })
        .staticProperty("current", [] { return shared(Camera::current()); })
        .staticProperty("allCameras", &allCameras)
        .staticProperty("allCamerasCount", [] { return static_cast<int>(Camera::allCameras().size()); })
        // Fills nothing the script sees (its array stays as it is): answers how many cameras
        // the array has room for.
        .staticMethod("GetAllCameras", {"cameras"},
                      [](const std::vector<CameraPtr>& cameras) {
                          // The smaller of the two counts: an array of 5 ids with 3 cameras in the
                          // scene gives 3, an array of 2 gives 2, and nil is read as an empty list
                          // and gives 0. Both sizes are cast to int because std::min needs one
                          // common type.
                          return std::min(static_cast<int>(cameras.size()),
                                          static_cast<int>(Camera::allCameras().size()));
                      })
        .staticMethod("SetupCurrent", {"cur"}, [](Camera* camera) { Camera::setupCurrent(camera); });
    // The three calls add to the same class, so a name and argument list used in one of them is
    // taken for the others too.
    describeSettings(b);
    describeCameraViews(b);
    describeCameraRendering(b);
}

}  // namespace orn::scriptapi::glue
