// Lua glue: the UI tool functions that build, activate, re-layer, re-order and place objects.

#include <algorithm>
#include <cmath>

#include "core/value_argument.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "lua/quad_stack.h"
#include "lua/vector_stack.h"
#include "script/value_stack.h"
#include "scriptapi/lua_facade_ui.h"
#include "scriptapi/script_class_name.h"
#include "ui/ui_camera.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"
#include "ui/ui_tools.h"
#include "ui/ui_widget.h"

namespace orn::scriptapi::glue {

namespace {

using engine::SceneObject;
using engine::Transform;
using ui::UITools;
using SceneObjectPtr = std::shared_ptr<SceneObject>;
using TransformPtr = std::shared_ptr<Transform>;
using CameraPtr = std::shared_ptr<engine::Camera>;

// Turns a required pointer argument into a reference, or throws std::runtime_error with a message
// built from both names: need(go, "GetRoot", "scene object") on null gives "UIToolsEx.GetRoot: no
// scene object". Use it where a call cannot go on without the object; the activation and depth
// functions below quietly do nothing on null instead. The reference is borrowed, so the caller's
// shared pointer has to outlive its use.
template <class T>
T& need(const std::shared_ptr<T>& p, const char* operation, const char* what) {
    if (!p) throw std::runtime_error(std::string("UIToolsEx.") + operation + ": no " + what);
    return *p;
}

// The three script forms of FitOnScreen all end here, so the checks are the same for each. A
// missing camera or transform throws. The content may be null and is then passed on as a null
// pointer, which is also what the two forms without a content argument send.
void fitOnScreen(const CameraPtr& cam, const TransformPtr& t, const TransformPtr& content, glm::vec3 pos,
                 bool considerInactive) {
    UITools::FitOnScreen(need(cam, "FitOnScreen", "camera"), need(t, "FitOnScreen", "transform"), content.get(), pos,
                         considerInactive);
}

// Adds the functions that create, look up or place things. Unlike the helpers below, those that
// need an existing object throw through need() when it is null, because they have no sensible
// value to return without it. The first two CreateUI forms pass a null parent, and the shortest
// one also fixes the layer at 5.
void describeBuilding(FacadeBuilder<UITools>& b) {
    b.staticMethod("CreateUI", {"advanced3D"},
                   [](bool advanced3D) { return UITools::CreateUI(nullptr, advanced3D, 5); })
        .staticMethod("CreateUI", {"advanced3D", "layer"},
                      [](bool advanced3D, int layer) { return UITools::CreateUI(nullptr, advanced3D, layer); })
        .staticMethod("CreateUI", {"trans", "advanced3D", "layer"},
                      [](const TransformPtr& trans, bool advanced3D, int layer) {
                          // The parent is optional: a null transform becomes a null pointer here,
                          // which makes this form act just like the two shorter ones.
                          return UITools::CreateUI(trans.get(), advanced3D, layer);
                      })
        .staticMethod("FitOnScreen", {"cam", "t", "pos"},
                      [](const CameraPtr& cam, const TransformPtr& t, glm::vec3 pos) {
                          fitOnScreen(cam, t, nullptr, pos, false);
                      })
        .staticMethod("FitOnScreen", {"cam", "t", "pos", "considerInactive"},
                      [](const CameraPtr& cam, const TransformPtr& t, glm::vec3 pos, bool considerInactive) {
                          fitOnScreen(cam, t, nullptr, pos, considerInactive);
                      })
        .staticMethod("FitOnScreen", {"cam", "transform", "content", "pos", "considerInactive"},
                      [](const CameraPtr& cam, const TransformPtr& t, const TransformPtr& content, glm::vec3 pos,
                         bool considerInactive) { fitOnScreen(cam, t, content, pos, considerInactive); })
        .staticMethod(
            "AddSprite", {"go", "atlas", "spriteName"},
            [](const SceneObjectPtr& go, const std::shared_ptr<ui::UIAtlas>& atlas, const std::string& spriteName) {
                // Only the scene object is required. The atlas and the sprite name are handed on
                // as they come, a null atlas included.
                return UITools::AddSprite(need(go, "AddSprite", "scene object"), atlas, spriteName);
            })
        .staticMethod("GetRoot", {"go"},
                      [](const SceneObjectPtr& go) { return UITools::GetRoot(need(go, "GetRoot", "scene object")); })
        .staticMethod("FindCameraForLayer", {"layer"}, [](int layer) -> CameraPtr {
            // The lookup gives a borrowed pointer that is null when no UI camera serves the layer,
            // so it is tested before use. Scripts get the render camera behind the UI camera, not
            // the UICamera component itself.
            ui::UICamera* camera = ui::UICamera::FindCameraForLayer(layer);
            return camera ? camera->cachedCamera() : nullptr;
        });
}

// Adds the functions that switch, re-layer, destroy, notify and give colliders to objects. A null
// object makes each of them a quiet no-op, so a script may pass a reference that has gone without
// wrapping the call in its own test. Keep that guard when adding a member here, since the UITools
// calls take references and a null pointer must not be dereferenced.
void describeActivation(FacadeBuilder<UITools>& b) {
    b.staticMethod("SetActiveChildren", {"go", "state"},
                   [](const SceneObjectPtr& go, bool state) {
                       if (go) UITools::SetActiveChildren(*go, state);
                   })
        .staticMethod("SetActiveSelf", {"go", "state"},
                      [](const SceneObjectPtr& go, bool state) {
                          if (go) UITools::SetActiveSelf(*go, state);
                      })
        .staticMethod("SetLayer", {"go", "layer"},
                      [](const SceneObjectPtr& go, int layer) {
                          if (go) UITools::SetLayer(*go, layer);
                      })
        .staticMethod("SetChildLayer", {"t", "layer"},
                      [](const TransformPtr& t, int layer) {
                          if (t) UITools::SetChildLayer(*t, layer);
                      })
        .staticMethod("Destroy", {"obj"},
                      [](const std::shared_ptr<engine::Object>& obj) {
                          if (obj) engine::destroy(obj);
                      })
        .staticMethod("DestroyImmediate", {"obj"},
                      [](const std::shared_ptr<engine::Object>& obj) {
                          if (obj) engine::destroyImmediate(obj);
                      })
        .staticMethod("DestroyChildren", {"t"},
                      [](const TransformPtr& t) {
                          if (!t) return;
                          // Counts down from the last child so that a child leaving the list
                          // during the loop cannot shift the ones still to be visited: with three
                          // children the indexes are 2, 1, 0. With no children the loop starts at
                          // -1 and does not run. What is destroyed is each child's scene object,
                          // not just its transform, and it goes through destroy, not
                          // destroyImmediate.
                          for (int i = t->childCount() - 1; i >= 0; --i)
                              engine::destroy(t->child(i)->sceneObject().sharedAs<engine::Object>());
                      })
        .staticMethod("Broadcast", {"funcName"}, [](const std::string& name) { ui::UIRoot::Broadcast(name); })
        .staticMethod("Broadcast", {"funcName", "param"},
                      [](const std::string& name, const Value& param) {
                          // Wraps the script value for the receivers. The wrapper is a local whose
                          // address is passed below, so the pointer is good only until this lambda
                          // returns and a receiver must not keep it.
                          const ValueArgument argument(param);
                          ui::UIRoot::Broadcast(name, &argument);
                      })
        .staticMethod("AddWidgetCollider", {"go"},
                      [](const SceneObjectPtr& go) {
                          if (go) UITools::AddWidgetCollider(*go);
                      })
        .staticMethod("AddWidgetCollider", {"go", "considerInactive"},
                      [](const SceneObjectPtr& go, bool considerInactive) {
                          if (go) UITools::AddWidgetCollider(*go, considerInactive);
                      })
        .staticMethod("UpdateWidgetCollider", {"go"},
                      [](const SceneObjectPtr& go) {
                          if (go) UITools::UpdateWidgetCollider(*go);
                      })
        // A scene object, or a box collider standing for its object; anything else does nothing.
        .staticMethod("UpdateWidgetCollider", {"confusedObjID", "considerInactive"},
                      [](const ConfusedObject& target, bool considerInactive) {
                          // Both lookups match the exact class, so at most one of them succeeds
                          // and their order does not matter. A target of another class leaves the
                          // pointer null, and so does a box collider without an object, which is
                          // why one test before the update covers both cases.
                          SceneObjectPtr object = target.exactly<SceneObject>();
                          if (auto box = target.exactly<engine::BoxCollider>()) object = box->sceneObjectPtr();
                          if (object) UITools::UpdateWidgetCollider(*object, considerInactive);
                      });
}

// Adds the functions that change or report drawing order. On a null object those that return a
// number answer 0 and the others do nothing, so a script cannot tell a 0 for a null object from a
// computed 0.
void describeDepths(FacadeBuilder<UITools>& b) {
    b.staticMethod(
         "AdjustDepth", {"go", "adjustment"},
         [](const SceneObjectPtr& go, int adjustment) { return go ? UITools::AdjustDepth(*go, adjustment) : 0; })
        .staticMethod("BringForward", {"go"},
                      [](const SceneObjectPtr& go) {
                          if (go) UITools::BringForward(*go);
                      })
        .staticMethod("PushBack", {"go"},
                      [](const SceneObjectPtr& go) {
                          if (go) UITools::PushBack(*go);
                      })
        .staticMethod("CalculateRaycastDepth", {"go"},
                      [](const SceneObjectPtr& go) { return go ? UITools::CalculateRaycastDepth(*go) : 0; })
        .staticMethod("NormalizeWidgetDepths", &UITools::NormalizeDepths)
        .staticMethod("NormalizeWidgetDepths", {"go"},
                      [](const SceneObjectPtr& go) {
                          // Stops here for a null object, so the call does not turn into a search
                          // without a parent. The form with no arguments is the one that
                          // normalizes without naming an object.
                          if (!go) return;
                          std::vector<ui::UIWidget*> widgets;
                          // Objects without a widget are skipped, and each object adds at most
                          // one. The collected pointers are borrowed and do not keep the widgets
                          // alive, so nothing between this loop and the call below may destroy
                          // one.
                          for (const auto& o : UITools::GetChildByParent(go.get()))
                              if (auto w = o->getComponent<ui::UIWidget>()) widgets.push_back(w.get());
                          UITools::NormalizeWidgetDepths(widgets);
                      })
        .staticMethod("NormalizeWidgetDepths", {"list"}, [](const std::vector<std::shared_ptr<ui::UIWidget>>& list) {
            // This form and the one above both take a single argument and differ only in its type.
            // Null entries are dropped because the target works on plain pointers; the script's
            // list goes on owning the widgets during the call. An empty list is still passed on.
            std::vector<ui::UIWidget*> widgets;
            for (const auto& w : list)
                if (w) widgets.push_back(w.get());
            UITools::NormalizeWidgetDepths(widgets);
        });
}

// Adds the clipboard, sound, file, naming, colour and rounding helpers. Setting soundVolume clamps
// to the range 0 to 1, so 1.5 is stored as 1 and -0.2 as 0, while the volume given to PlaySound is
// passed on as it is. The members at the end with empty bodies exist so that scripts calling them
// still run.
void describeSmallHelpers(FacadeBuilder<UITools>& b) {
    b.staticProperty(
         "clipboard", [] { return UITools::clipboard; }, [](const std::string& text) { UITools::clipboard = text; })
        .staticProperty(
            "soundVolume", [] { return UITools::soundVolume; },
            [](float volume) { UITools::soundVolume = std::clamp(volume, 0.0f, 1.0f); })
        .staticProperty("fileAccess", [] { return true; })  // the host reads and writes its own folders
        .staticProperty("keys",
                        [] {
                            // Builds a new list on every read by casting each integer from 1 up
                            // to, but not including, Count. This relies on the key codes being
                            // numbered without gaps and on Count staying last; the code with value
                            // 0 is left out.
                            std::vector<engine::KeyCode> all;
                            for (int k = 1; k < static_cast<int>(engine::KeyCode::Count); ++k)
                                all.push_back(static_cast<engine::KeyCode>(k));
                            return all;
                        })
        .staticMethod("PlaySound", {"clip"},
                      [](const std::shared_ptr<engine::AudioClip>& clip) { return UITools::PlaySound(clip); })
        .staticMethod("PlaySound", {"clip", "volume"},
                      [](const std::shared_ptr<engine::AudioClip>& clip, float volume) {
                          return UITools::PlaySound(clip, volume);
                      })
        .staticMethod("PlaySound", {"clip", "volume", "pitch"},
                      [](const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch) {
                          return UITools::PlaySound(clip, volume, pitch);
                      })
        .staticMethod("Save", {"fileName", "bytes"},
                      [](const std::string& name, const std::string& bytes) { return UITools::Save(name, bytes); })
        .staticMethod("Load", {"fileName"}, [](const std::string& name) { return UITools::Load(name); })
        .staticMethod("GetHierarchy", {"obj"},
                      [](const SceneObjectPtr& obj) { return obj ? UITools::GetHierarchy(*obj) : std::string(); })
        .staticMethod("GetTypeName", {"obj"},
                      [](const std::shared_ptr<engine::Object>& obj) {
                          // A null object gives the text "Null", not nil, so scripts can join the
                          // result into a message. GetHierarchy above answers an empty string in
                          // the same case.
                          return obj ? scriptClassName(*obj) : std::string("Null");
                      })
        .staticMethod("GetFuncName", {"obj", "method"},
                      [](const std::shared_ptr<engine::Object>& obj, const std::string& method) {
                          // The object is tested first, so a null object gives "Null" even when
                          // the method is empty too. With an object of class name Door, the method
                          // Open gives "Door/Open" and an empty method gives "<null>". Each return
                          // is written as a std::string because the lambda's return type is
                          // deduced and has to agree.
                          if (!obj) return std::string("Null");
                          return method.empty() ? std::string("<null>") : scriptClassName(*obj) + "/" + method;
                      })
        .staticMethod("RandomRange", {"min", "max"},
                      [](int min, int max) { return min >= max ? min : engine::Random::rangeInt(min, max + 1); })
        .staticMethod("Round", {"v"},
                      [](glm::vec3 v) { return glm::vec3(std::round(v.x), std::round(v.y), std::round(v.z)); })
        // Colour with its red, green and blue multiplied by its alpha.
        .staticMethod("ApplyPMA", {"c"},
                      [](Color c) {
                          // For example red 1, green 0.5, blue 0 at alpha 0.5 becomes 0.5, 0.25, 0
                          // with alpha still 0.5. Applying it twice would darken the colour again.
                          return Color{{c.v.r * c.v.a, c.v.g * c.v.a, c.v.b * c.v.a, c.v.a}};
                      })
        .staticMethod("GammaToLinearSpace", {"c"},
                      [](Color c) {
                          // A plain power curve: 0 and 1 stay as they are and 0.5 becomes about
                          // 0.218. Alpha is not a colour channel and is copied unchanged. Channels
                          // should not be negative, since a negative base with this exponent gives
                          // NaN.
                          auto linear = [](float v) { return std::pow(v, 2.2f); };
                          return Color{{linear(c.v.r), linear(c.v.g), linear(c.v.b), c.v.a}};
                      })
        .staticMethod("KeyToCaption", {"key"},
                      [](engine::KeyCode key) { return std::string(engine::keyCodeName(key)); })
        .staticMethod("MakePixelPerfect", {"t"},
                      [](const TransformPtr& t) {
                          if (!t) return;
                          // Rounds only this transform's own position relative to its parent;
                          // children, scale and rotation are not touched. std::round sends halves
                          // away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
                          const glm::vec3 p = t->localPosition();
                          t->setLocalPosition({std::round(p.x), std::round(p.y), std::round(p.z)});
                      })
        // The editor's undo and dirty marks; the layout is recomputed on every ask, so
        // re-linking parents and building draw calls ahead have nothing to do here.
        .staticMethod("RegisterUndo", {"obj", "name"},
                      [](const std::shared_ptr<engine::Object>&, const std::string&) {})
        .staticMethod("SetDirty", {"obj"}, [](const std::shared_ptr<engine::Object>&) {})
        .staticMethod("MarkParentAsChanged", {"go"}, [](const SceneObjectPtr&) {})
        .staticMethod("ImmediatelyCreateDrawCalls", {"root"}, [](const SceneObjectPtr&) {});
}

}  // namespace

// Entry point for the groups above. They all add to the one builder the caller passes in, so their
// members land on the same facade, and need() can name UIToolsEx in its messages whichever group
// the call came from.
void describeUIToolsObjects(FacadeBuilder<UITools>& b) {
    describeBuilding(b);
    describeActivation(b);
    describeDepths(b);
    describeSmallHelpers(b);
}

}  // namespace orn::scriptapi::glue
