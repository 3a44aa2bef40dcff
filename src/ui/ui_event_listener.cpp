/*
 * Turns UI notifications about a scene object into calls of whatever callbacks the game has set.
 * Each notification goes through one helper that puts the object first among the arguments and
 * drops the event when its slot is empty. Clicks and press starts run a class-wide hook before the
 * object's own callback.
 */
#include "ui/ui_event_listener.h"

#include "engine/physics/box_collider.h"
#include "engine/scene/scene_object.h"

namespace orn::ui {

namespace {
// An object without a box collider passes as well, so only a collider that is present and disabled
// holds a click back.
bool colliderAllows(const engine::SceneObject& object) {
    auto box = object.getComponent<engine::BoxCollider>();
    return !box || box->enabled;
}

template <class Slot, class... Args>
void call(const Slot& slot, engine::SceneObject& object, Args... args) {
    if (slot) slot(object, args...);
}
}  // namespace

std::shared_ptr<UIEventListener> UIEventListener::Get(engine::SceneObject& object) {
    if (auto found = object.getComponent<UIEventListener>()) return found;
    return object.addComponent<UIEventListener>();
}

void UIEventListener::OnClick() {
    if (OnAnyUIClick) OnAnyUIClick(sceneObject());
    // The class-wide hook has run by now even when a disabled collider keeps onClick from being
    // called.
    if (colliderAllows(sceneObject())) call(onClick, sceneObject());
}

void UIEventListener::OnPress(bool pressed) {
    // A release (pressed is false) skips the hook but still reaches onPress.
    if (pressed && OnAnyUIPress) OnAnyUIPress(sceneObject());
    call(onPress, sceneObject(), pressed);
}

void UIEventListener::OnDoubleClick() { call(onDoubleClick, sceneObject()); }
void UIEventListener::OnHover(bool over) { call(onHover, sceneObject(), over); }
void UIEventListener::OnSelect(bool selected) { call(onSelect, sceneObject(), selected); }
void UIEventListener::OnDragStart() { call(onDragStart, sceneObject()); }
void UIEventListener::OnDrag(glm::vec2 delta) { call(onDrag, sceneObject(), delta); }
void UIEventListener::OnDragOver(engine::SceneObject* dragged) { call(onDragOver, sceneObject(), dragged); }
void UIEventListener::OnDragOut(engine::SceneObject* dragged) { call(onDragOut, sceneObject(), dragged); }
void UIEventListener::OnDragEnd() { call(onDragEnd, sceneObject()); }
void UIEventListener::OnDrop(engine::SceneObject* dropped) { call(onDrop, sceneObject(), dropped); }
void UIEventListener::OnScroll(float delta) { call(onScroll, sceneObject(), delta); }
void UIEventListener::OnKey(engine::KeyCode key) { call(onKey, sceneObject(), key); }
void UIEventListener::OnSubmit() { call(onSubmit, sceneObject()); }
void UIEventListener::OnTooltip(bool show) { call(onTooltip, sceneObject(), show); }

}  // namespace orn::ui
