// Lua glue: the UI camera's facade (its input sources, class-wide state, handlers and touch
// records) and the enumerations its members take.

#include <optional>
#include <tuple>

#include "engine/render/camera.h"
#include "engine/render/lua_ray_stack.h"
#include "lua/enumeration.h"
#include "lua/object.h"
#include "lua/vector_stack.h"
#include "script/value_stack.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_facade_ui.h"
#include "ui/ui_camera.h"

namespace orn::scriptapi::glue {

namespace {

using engine::KeyCode;
using engine::SceneObject;
using ui::MouseOrTouch;
using ui::UICamera;
using SceneObjectPtr = std::shared_ptr<SceneObject>;
using Builder = FacadeBuilder<UICamera>;

// A touch record as scripts see it: touchId, pos, pressPos, totalDelta, the ids of the pressed
// and the current object (nil for none), dragStarted.
using TouchRecord =
    std::tuple<int, glm::vec2, glm::vec2, glm::vec2, std::optional<int32_t>, std::optional<int32_t>, bool>;

// Copies a live touch into the tuple scripts receive. The record is a snapshot: later changes to
// the touch don't show in it, so a script has to ask again for fresh values. Each read registers
// the living pressed and current objects under the caller's owner id.
TouchRecord recordOf(Owner owner, const MouseOrTouch& t) {
    // The touch holds its objects weakly. One that has been destroyed answers nil, just like one
    // that was never set, and nothing is registered for it.
    auto idOf = [&](const std::weak_ptr<SceneObject>& o) -> std::optional<int32_t> {
        auto object = o.lock();
        if (!object) return std::nullopt;
        return Core::AddDependentObject(owner.id, object);
    };
    // The order has to follow TouchRecord. The three vectors share one type, as do the two ids, so
    // swapping a pair would still compile and hand scripts the wrong value.
    return {t.touchId, t.pos, t.pressPos, t.totalDelta, idOf(t.pressed), idOf(t.current), t.dragStarted};
}

// A class-wide callback slot: get_X answers the script's delegate, set_X stores one.
template <class Fn>
void describeHandler(Builder& b, const std::string& name, Fn& slot) {
    // The closures keep a reference to the slot, not a copy, so the slot has to live as long as
    // the registered facade. The slots passed in below are class-wide members of UICamera. The
    // getter answers null both for an empty slot and for one that holds a native callback.
    b.staticProperty(name, [&slot] {
         return slotDelegate(slot);
     }).staticMethod("set_" + name, {"owner", "value"}, [&slot](Owner owner, const Value& value) {
        // The owner id is stored with the delegate because objects passed to the callback later
        // are registered under it, long after this call has returned.
        storeSlot(slot, owner, value);
    });
}

// The first result of a script delegate that stands in for an input source.
Value firstResult(const std::shared_ptr<OrnDelegate>& d, Values args) {
    // A failed call and a call that returned nothing both end as a nil value, so callers need no
    // separate check. Results after the first are dropped.
    auto results = d->call(args);
    return results && !results->empty() ? (*results)[0] : Value();
}

// An input source: the engine's (default) or a script function; nil puts the engine's back.
// A script's function standing in for an input source, kept with the delegate it calls.
template <class Call>
struct ScriptSource {
    // Kept beside the callable so that the property getter can hand the same delegate back to the
    // script. The callable holds its own reference to that delegate.
    std::shared_ptr<OrnDelegate> delegate;
    // The native side of the source: it turns the engine's arguments into script values and the
    // script's result into the type the engine expects.
    Call call;
    template <class... A>
    auto operator()(A&&... a) const {
        // Lets the struct be stored in the source member like a plain function, while
        // target<Source>() can still find the delegate inside it.
        return call(std::forward<A>(a)...);
    }
};

// Binds one member of UICamera::input. fromScript builds the native callable around a delegate,
// and its return type fixes Source, the exact type that is stored and later looked for. The setter
// takes no owner, since the sources pass keys, names and indexes to the script, not scene objects.
template <class Fn, class FromScript>
void describeSource(Builder& b, const std::string& name, Fn ui::UIInputSources::*source, FromScript fromScript) {
    using Source = ScriptSource<decltype(fromScript(std::shared_ptr<OrnDelegate>{}))>;
    // Answers a delegate only while a script source is installed. With the engine's own source in
    // place the lookup finds no Source and the script gets null.
    b.staticProperty(name, [source]() -> std::shared_ptr<OrnDelegate> {
         const Source* held = (UICamera::input.*source).template target<Source>();
         return held ? held->delegate : nullptr;
     }).staticMethod("set_" + name, {"value"}, [source, fromScript](const Value& value) {
        // Nil can't simply clear the member, because input would then have no function to call.
        // The default is taken from a freshly built UIInputSources, so only this one source is
        // reset and the others stay as the script set them.
        if (value.isNil()) {
            UICamera::input.*source = ui::UIInputSources{}.*source;
            return;
        }
        // The same delegate goes into the Source and into the callable, so what the getter reports
        // is what really gets called.
        auto d = delegateOf(value);
        UICamera::input.*source = Source{d, fromScript(d)};
    });
}

// Exposes a per-camera member as a plain read and write. T comes from the member pointer, so the
// same helper serves booleans, numbers, names, keys and enumerations. The value is stored as
// given; a member that needs a check or a follow-up on change needs its own setter.
template <class T>
void describeFlag(Builder& b, const std::string& name, T UICamera::*member) {
    // The member pointer is captured by value, because the accessors are used long after this
    // helper has returned.
    b.field(
        name, [member](const UICamera& c) { return c.*member; }, [member](UICamera& c, T v) { c.*member = v; });
}

// The class-wide counterpart of describeFlag. It captures the variable by reference, so it may
// only be given something with static lifetime.
template <class T>
void describeStatic(Builder& b, const std::string& name, T& member) {
    b.staticProperty(
        name, [&member] { return member; }, [&member](T v) { member = v; });
}

// Each source differs only in how script results become native ones. The key, axis and count
// sources read a single first result; the touch source needs four and throws when they don't fit.
void describeSources(Builder& b) {
    // Shared by the three key queries. The declared return type turns the inner lambda into a
    // KeyQuery, which the three members then hold in the same form.
    auto keyQuery = [](const std::shared_ptr<OrnDelegate>& d) -> ui::UIInputSources::KeyQuery {
        // The key counts as active when the first result is truthy; a call that fails or returns
        // nothing reads as not pressed.
        return [d](KeyCode key) { return firstResult(d, {Value(key)}).truthy(); };
    };
    describeSource(b, "GetKeyDown", &ui::UIInputSources::GetKeyDown, keyQuery);
    describeSource(b, "GetKeyUp", &ui::UIInputSources::GetKeyUp, keyQuery);
    describeSource(b, "GetKey", &ui::UIInputSources::GetKey, keyQuery);
    // The script is given the axis name, so one function can serve the horizontal, vertical, pan
    // and scroll axes a camera is set up with.
    describeSource(b, "GetAxis", &ui::UIInputSources::GetAxis, [](const std::shared_ptr<OrnDelegate>& d) {
        return [d](const std::string& axis) { return static_cast<float>(firstResult(d, {Value(axis)}).asNumber()); };
    });
    describeSource(b, "GetAnyKeyDown", &ui::UIInputSources::GetAnyKeyDown,
                   [](const std::shared_ptr<OrnDelegate>& d) { return [d] { return firstResult(d, {}).truthy(); }; });
    describeSource(b, "GetInputTouchCount", &ui::UIInputSources::GetInputTouchCount,
                   [](const std::shared_ptr<OrnDelegate>& d) {
                       return [d] { return static_cast<int>(firstResult(d, {}).asInteger()); };
                   });
    // A script touch source answers fingerId, x, y and the phase for an index.
    describeSource(b, "GetInputTouch", &ui::UIInputSources::GetInputTouch, [](const std::shared_ptr<OrnDelegate>& d) {
        // Calls the delegate directly instead of through firstResult, because the touch is spread
        // over four results.
        return [d](int index) {
            auto r = d->call({Value(index)});
            // A short answer is an error here, not a default: three results, for example, would
            // leave the phase unknown. Results beyond the fourth are ignored.
            if (!r || r->size() < 4) throw std::runtime_error("GetInputTouch: a touch is fingerId, x, y, phase");
            const auto phase = (*r)[3].asInteger();
            // Checked before the cast, since a number outside the enumeration would otherwise
            // become a TouchPhase that matches none of its names. Zero up to and including
            // Canceled is accepted.
            if (phase < 0 || phase > static_cast<int64_t>(engine::TouchPhase::Canceled))
                throw std::runtime_error("GetInputTouch: no touch phase " + std::to_string(phase));
            // Results 7, 120, 340, 0 become finger 7 at position (120, 340) in the phase numbered
            // 0.
            return engine::Touch{static_cast<int>((*r)[0].asInteger()),
                                 {static_cast<float>((*r)[1].asNumber()), static_cast<float>((*r)[2].asNumber())},
                                 static_cast<engine::TouchPhase>(phase)};
        };
    });
}

// Gives scripts the class-wide callbacks. A callback set here belongs to no single camera: there
// is one slot per event, so setting it again replaces the earlier one.
void describeHandlers(Builder& b) {
    // This has to be a reference. The accessors keep references to the members, and a local copy
    // would be gone as soon as this function returned.
    auto& h = UICamera::genericHandlers;
    describeHandler(b, "onClick", h.onClick);
    describeHandler(b, "onDoubleClick", h.onDoubleClick);
    describeHandler(b, "onHover", h.onHover);
    describeHandler(b, "onPress", h.onPress);
    describeHandler(b, "onSelect", h.onSelect);
    describeHandler(b, "onScroll", h.onScroll);
    describeHandler(b, "onDrag", h.onDrag);
    describeHandler(b, "onDragStart", h.onDragStart);
    describeHandler(b, "onDragOver", h.onDragOver);
    describeHandler(b, "onDragOut", h.onDragOut);
    describeHandler(b, "onDragEnd", h.onDragEnd);
    describeHandler(b, "onDrop", h.onDrop);
    describeHandler(b, "onKey", h.onKey);
    describeHandler(b, "onTooltip", h.onTooltip);
    // From here on the slots sit directly on UICamera, not in genericHandlers, so replacing
    // genericHandlers as a whole leaves these as they are.
    describeHandler(b, "onNavigate", UICamera::onNavigate);
    describeHandler(b, "onPan", UICamera::onPan);
    describeHandler(b, "onMouseMove", UICamera::onMouseMove);
    describeHandler(b, "onScreenResize", UICamera::onScreenResize);
    describeHandler(b, "onCustomInput", UICamera::onCustomInput);
    describeHandler(b, "onSchemeChange", UICamera::onSchemeChange);
}

// These members are per camera, unlike the class-wide state below, so a script sets them on each
// camera it wants to change.
void describeSettings(Builder& b) {
    describeFlag(b, "eventType", &UICamera::eventType);
    describeFlag(b, "eventsGoToColliders", &UICamera::eventsGoToColliders);
    describeFlag(b, "eventReceiverMask", &UICamera::eventReceiverMask);
    describeFlag(b, "processEventsIn", &UICamera::processEventsIn);
    describeFlag(b, "debug", &UICamera::debug);
    describeFlag(b, "useMouse", &UICamera::useMouse);
    describeFlag(b, "useTouch", &UICamera::useTouch);
    describeFlag(b, "allowMultiTouch", &UICamera::allowMultiTouch);
    describeFlag(b, "useKeyboard", &UICamera::useKeyboard);
    describeFlag(b, "useController", &UICamera::useController);
    describeFlag(b, "stickyTooltip", &UICamera::stickyTooltip);
    describeFlag(b, "tooltipDelay", &UICamera::tooltipDelay);
    describeFlag(b, "longPressTooltip", &UICamera::longPressTooltip);
    describeFlag(b, "mouseDragThreshold", &UICamera::mouseDragThreshold);
    describeFlag(b, "mouseClickThreshold", &UICamera::mouseClickThreshold);
    describeFlag(b, "touchDragThreshold", &UICamera::touchDragThreshold);
    describeFlag(b, "touchClickThreshold", &UICamera::touchClickThreshold);
    describeFlag(b, "rangeDistance", &UICamera::rangeDistance);
    describeFlag(b, "horizontalAxisName", &UICamera::horizontalAxisName);
    describeFlag(b, "verticalAxisName", &UICamera::verticalAxisName);
    describeFlag(b, "horizontalPanAxisName", &UICamera::horizontalPanAxisName);
    describeFlag(b, "verticalPanAxisName", &UICamera::verticalPanAxisName);
    describeFlag(b, "scrollAxisName", &UICamera::scrollAxisName);
    describeFlag(b, "commandClick", &UICamera::commandClick);
    describeFlag(b, "submitKey0", &UICamera::submitKey0);
    describeFlag(b, "submitKey1", &UICamera::submitKey1);
    describeFlag(b, "cancelKey0", &UICamera::cancelKey0);
    describeFlag(b, "cancelKey1", &UICamera::cancelKey1);
    describeFlag(b, "autoHideCursor", &UICamera::autoHideCursor);
}

// UICamera hands out raw pointers, and scripts need owning ones. No camera stays null, which lets
// callers pass current or first() without testing it.
std::shared_ptr<UICamera> sharedOf(UICamera* camera) { return camera ? camera->sharedAs<UICamera>() : nullptr; }

// Answers the engine camera behind a UI camera, or null when there is no UI camera, as with
// current outside of event handling.
std::shared_ptr<engine::Camera> cameraOf(UICamera* camera) { return camera ? camera->cachedCamera() : nullptr; }

// The slot is weak, so setting it doesn't keep the object alive, and reading it after the object
// is gone gives null. Assigning null clears the slot. The setter only writes the slot and sends no
// event of its own.
void describeObject(Builder& b, const std::string& name, std::weak_ptr<SceneObject>& slot) {
    b.staticProperty(
        name, [&slot] { return slot.lock(); }, [&slot](const SceneObjectPtr& o) { slot = o; });
}

// Covers the class-wide state. Plain values go through describeStatic and weak object slots
// through describeObject; the rest need a conversion, a fallback or an owner id and are written
// out.
void describeState(Builder& b) {
    describeStatic(b, "showTooltips", UICamera::showTooltips);
    describeStatic(b, "ignoreControllerInput", UICamera::ignoreControllerInput);
    describeStatic(b, "disableController", UICamera::disableController);
    describeStatic(b, "currentTouchID", UICamera::currentTouchID);
    describeStatic(b, "currentScheme", UICamera::currentScheme);
    describeStatic(b, "currentKey", UICamera::currentKey);
    describeObject(b, "hoveredObject", UICamera::hoveredObject);
    describeObject(b, "selectedObject", UICamera::selectedObject);
    describeObject(b, "controllerNavigationObject", UICamera::controllerNavigationObject);
    describeObject(b, "fallThrough", UICamera::fallThrough);
    b.staticProperty(
         "list",
         [] {
             // Builds a new list on each read, so adding to or removing from the result changes
             // nothing until it is assigned back to list.
             std::vector<std::shared_ptr<UICamera>> all;
             for (UICamera* c : UICamera::list()) all.push_back(sharedOf(c));
             return all;
         },
         [](const std::vector<std::shared_ptr<UICamera>>& cameras) {
             // The owning pointers are turned into weak ones, so being listed doesn't keep a
             // camera alive.
             UICamera::setList(std::vector<std::weak_ptr<UICamera>>(cameras.begin(), cameras.end()));
         })
        .staticProperty(
            "lastEventPosition", [] { return UICamera::lastEventPosition; },
            [](glm::vec2 v) { UICamera::lastEventPosition = v; })
        .staticProperty("lastWorldPosition", [] { return UICamera::lastWorldPosition; })
        // A public field: its setter keeps the plain name and takes the components.
        .staticMethod("set_lastWorldPosition", {"value_x", "value_y", "value_z"},
                      [](float x, float y, float z) {
                          UICamera::lastWorldPosition = {x, y, z};
                      })
        .staticProperty("current", [] { return sharedOf(UICamera::current); })
        .staticProperty("currentCamera", [] { return cameraOf(UICamera::current); })
        .staticProperty("first", [] { return sharedOf(UICamera::first()); })
        .staticProperty("eventHandler", [] { return sharedOf(UICamera::first()); })
        .staticProperty("mainCamera", [] { return cameraOf(UICamera::first()); })
        // The last hit: the collider's id (nil for none), the point, the normal and the distance.
        .staticMethod("get_lastHit", {"owner"},
                      [](Owner owner) {
                          const auto& hit = UICamera::lastHit;
                          std::optional<int32_t> collider;
                          // Registered only when something was hit. The point, normal and distance
                          // are returned either way, so the first result is what tells a script
                          // whether they belong to a collider.
                          if (hit.collider) collider = Core::AddDependentObject(owner.id, hit.collider);
                          return std::make_tuple(collider, hit.point, hit.normal, hit.distance);
                      })
        .staticProperty("tooltipObject", [] { return UICamera::tooltipObject.lock(); })
        .staticProperty("currentRay",
                        [] {
                            // While an event is handled the ray comes from the camera handling it;
                            // at other times the first camera stands in.
                            UICamera* camera = UICamera::current ? UICamera::current : UICamera::first();
                            auto cam = cameraOf(camera);
                            // Reached when there is neither a current nor a first camera, or when
                            // the chosen one has no engine camera. Without the test the call below
                            // would go through a null pointer.
                            if (!cam) throw std::runtime_error("UICameraEx.currentRay: no UI camera");
                            // The touch being handled takes priority; between events the last
                            // known event position is used, so the ray can still be read then.
                            const glm::vec2 at =
                                UICamera::currentTouch ? UICamera::currentTouch->pos : UICamera::lastEventPosition;
                            return cam->screenPointToRay({at.x, at.y, 0});
                        })
        .staticProperty("inputHasFocus", [] { return false; })  // there is no text input to focus yet
        .staticProperty("isOverUI", &UICamera::isOverUI)
        .staticProperty("isDragging", &UICamera::isDragging)
        .staticProperty("dragCount", &UICamera::dragCount)
        .staticMethod("get_currentTouch", {"owner"},
                      [](Owner owner) {
                          // currentTouch is null between events, and recordOf needs a real touch
                          // to read, so this raises a script error in place of dereferencing null.
                          if (!UICamera::currentTouch)
                              throw std::runtime_error("UICameraEx.currentTouch: no event is being handled");
                          return recordOf(owner, *UICamera::currentTouch);
                      })
        .staticMethod("get_controller", {"owner"},
                      [](Owner owner) { return recordOf(owner, UICamera::GetTouch(-100)); })
        .staticProperty("activeTouches", [] {
            // Answers touch ids only; a script passes an id to GetTouch to get the full record.
            std::vector<int> ids;
            for (const auto& t : UICamera::activeTouches()) ids.push_back(t.touchId);
            return ids;
        });
}

// Operations that take a scene object by reference test it first, so a nil from a script answers
// false and never reaches the toolkit.
void describeOperations(Builder& b) {
    b.staticMethod("IsPressed", {"go"}, [](const SceneObjectPtr& go) { return go && UICamera::IsPressed(*go); })
        .staticMethod("IsHighlighted", {"go"},
                      [](const SceneObjectPtr& go) { return go && UICamera::IsHighlighted(*go); })
        .staticMethod("CountInputSources", &UICamera::CountInputSources)
        .staticMethod("Raycast_Ex", {"inPos"},
                      [](glm::vec3 at) {
                          // Only x and y are used and z is dropped. The hit is reported but not
                          // stored in a touch record, which is how this differs from the touch
                          // form below.
                          return UICamera::Raycast({at.x, at.y}) != nullptr;
                      })
        // Hit-tests at a touch record's position; what it hits becomes the record's current object.
        .staticMethod("Raycast", {"touchId"},
                      [](int id) {
                          // Held by reference so that the assignment to current reaches the stored
                          // touch and not a copy.
                          MouseOrTouch& t = UICamera::GetTouch(id);
                          auto hit = UICamera::Raycast(t.pos);
                          // A miss is written as well: the record's current object then becomes
                          // null, so no earlier hit is left behind.
                          t.current = hit;
                          return hit != nullptr;
                      })
        .staticMethod("FindCameraForLayer", {"layer"},
                      [](int layer) { return sharedOf(UICamera::FindCameraForLayer(layer)); })
        .staticMethod("Notify", {"go", "funcName"},
                      [](const SceneObjectPtr& go, const std::string& name) { UICamera::Notify(go, name); })
        .staticMethod("Notify", {"go", "funcName", "obj"},
                      [](const SceneObjectPtr& go, const std::string& name, const Value& argument) {
                          // The message argument travels as text. Booleans are spelled out here,
                          // so true arrives as "true"; other values use their own toString.
                          UICamera::Notify(
                              go, name,
                              argument.isBool() ? (argument.asBool() ? "true" : "false") : argument.toString());
                      })
        .staticMethod("GetMouse", {"owner", "button"},
                      [](Owner owner, int button) { return recordOf(owner, UICamera::GetMouse(button)); })
        .staticMethod("GetTouch", {"owner", "id"},
                      [](Owner owner, int id) { return recordOf(owner, UICamera::GetTouch(id)); })
        .staticMethod("RemoveTouch", {"id"}, &UICamera::RemoveTouch)
        .staticMethod("ShowTooltip", {"go"}, &UICamera::ShowTooltip)
        .staticMethod("HideTooltip", &UICamera::HideTooltip)
        .staticMethod("CancelNextTooltip", &UICamera::CancelNextTooltip)
        .method("ProcessMouse", &UICamera::ProcessMouse)
        .method("ProcessTouches", &UICamera::ProcessTouches)
        .method("ProcessOthers", &UICamera::ProcessOthers)
        .method("ProcessTouch", {"pressed", "released"}, &UICamera::ProcessTouch);
}

}  // namespace

// Registers the facade, then the enumerations. The class-wide members are bound to static
// variables, so no camera has to exist when this runs.
void registerUICameraFacade(lua_State* L) {
    Builder b(L, "UICameraEx", "ScriptBehaviourEx");
    b.constructor({}, [] {
         // Constructing the facade from a script builds a whole scene object. The engine camera
         // goes on first, so it is already there when the UICamera is added.
         auto object = SceneObject::create("UICamera");
         object->addComponent<engine::Camera>();
         return object->addComponent<UICamera>();
     }).property("cachedCamera", &UICamera::cachedCamera);
    describeSettings(b);
    describeState(b);
    describeSources(b);
    describeHandlers(b);
    describeOperations(b);
    // The macro expands once per key and takes both the script name and the number from the same
    // enumerator, so the two can't drift apart.
    lua::enumeration(L, "Engine", "KeyCode",
                     {
#define ORN_KEY_CODE_ENUMERATOR(name) {#name, static_cast<int>(KeyCode::name)},
                         ORN_KEY_CODES(ORN_KEY_CODE_ENUMERATOR)
#undef ORN_KEY_CODE_ENUMERATOR
                     });
    // Unlike KeyCode, the numbers here and in the two enumerations below are written by hand, so a
    // change to the numbering on the C++ side has to be repeated here.
    lua::enumeration(L, "Engine.UI", "ControlScheme", {{"Mouse", 0}, {"Touch", 1}, {"Controller", 2}});
    lua::enumeration(L, "Engine.UI", "EventType", {{"World3D", 0}, {"UI3D", 1}, {"World2D", 2}, {"UI2D", 3}});
    lua::enumeration(L, "Engine.UI", "ProcessEventsIn", {{"Update", 0}, {"LateUpdate", 1}});
}

}  // namespace orn::scriptapi::glue
