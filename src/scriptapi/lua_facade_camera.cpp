// Lua glue: the camera facade.

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_scriptapi.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Camera;
using CameraPtr = std::shared_ptr<Camera>;
using V = glm::vec3;

CameraPtr shared(Camera* c) { return c ? c->sharedAs<Camera>() : nullptr; }

std::vector<CameraPtr> allCameras() {
    std::vector<CameraPtr> out;
    for (Camera* c : Camera::allCameras()) out.push_back(shared(c));
    return out;
}

// A public data member of the camera as a read-write property.
template <class M>
auto getter(M Camera::*member) {
    return [member](const Camera& c) { return c.*member; };
}
template <class M>
auto setter(M Camera::*member) {
    return [member](Camera& c, M value) { c.*member = value; };
}

}  // namespace

void registerCameraFacade(lua_State* L) {
    FacadeBuilder<Camera>(L, "CameraEx", "BehaviourEx")
        .constructor({}, [] { return engine::SceneObject::create("Camera")->addComponent<Camera>(); })
        .staticProperty("main", [] { return shared(Camera::main()); })
        .staticProperty("allCameras", &allCameras)
        .staticProperty("allCamerasCount", [] { return static_cast<int>(Camera::allCameras().size()); })
        .staticMethod("GetAllCameras", {"cameras"},
                      [](const std::vector<CameraPtr>& cameras) {
                          return std::min(static_cast<int>(cameras.size()),
                                          static_cast<int>(Camera::allCameras().size()));
                      })
        .property("fieldOfView", getter(&Camera::fieldOfView), setter(&Camera::fieldOfView))
        .property("nearClipPlane", getter(&Camera::nearClipPlane), setter(&Camera::nearClipPlane))
        .property("farClipPlane", getter(&Camera::farClipPlane), setter(&Camera::farClipPlane))
        .property("orthographic", getter(&Camera::orthographic), setter(&Camera::orthographic))
        .property("orthographicSize", getter(&Camera::orthographicSize), setter(&Camera::orthographicSize))
        .property("depth", getter(&Camera::depth), setter(&Camera::depth))
        .property("cullingMask", getter(&Camera::cullingMask), setter(&Camera::cullingMask))
        .property(
            "clearFlags", [](const Camera& c) { return static_cast<int>(c.clearFlags); },
            [](Camera& c, int flags) {
                if (flags < 1 || flags > 4) throw std::invalid_argument("clearFlags is 1 to 4");
                c.clearFlags = static_cast<Camera::ClearFlags>(flags);
            })
        .property(
            "backgroundColor", [](const Camera& c) { return Color{c.backgroundColor}; },
            [](Camera& c, const Color& color) { c.backgroundColor = color.v; })
        .property(
            "rect", [](const Camera& c) { return Rect{c.rect}; }, [](Camera& c, const Rect& r) { c.rect = r.v; })
        .property("pixelRect", [](const Camera& c) { return Rect{c.pixelRect()}; })
        .property("pixelWidth", &Camera::pixelWidth)
        .property("pixelHeight", &Camera::pixelHeight)
        .property("aspect", &Camera::aspect, &Camera::setAspect)
        .property("projectionMatrix", &Camera::projectionMatrix)
        .property("worldToCameraMatrix", &Camera::worldToCameraMatrix)
        .property("cameraToWorldMatrix", &Camera::cameraToWorldMatrix)
        .method("WorldToScreenPoint", {"position"}, &Camera::worldToScreenPoint)
        .method("ScreenToWorldPoint", {"position"}, &Camera::screenToWorldPoint)
        .method("WorldToViewportPoint", {"position"}, &Camera::worldToViewportPoint)
        .method("ViewportToWorldPoint", {"position"}, &Camera::viewportToWorldPoint)
        .method("ScreenToViewportPoint", {"position"}, &Camera::screenToViewportPoint)
        .method("ViewportToScreenPoint", {"position"}, &Camera::viewportToScreenPoint);
}

}  // namespace orn::scriptapi::glue
