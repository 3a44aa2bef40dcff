#include "ui/ui_event_listener.h"

#include "engine/physics/box_collider.h"
#include "engine/scene/scene_object.h"

namespace orn::ui {

namespace {
bool colliderAllows(const engine::SceneObject& object) {
    auto box = object.getComponent<engine::BoxCollider>();
    return !box || box->enabled;
}
}  // namespace

std::shared_ptr<UIEventListener> UIEventListener::Get(engine::SceneObject& object) {
    if (auto found = object.getComponent<UIEventListener>()) return found;
    return object.addComponent<UIEventListener>();
}

void UIEventListener::OnClick() {
    if (OnAnyUIClick) OnAnyUIClick(sceneObject());
    if (onClick && colliderAllows(sceneObject())) onClick(sceneObject());
}

void UIEventListener::OnDoubleClick() {
    if (onDoubleClick) onDoubleClick(sceneObject());
}

void UIEventListener::OnPress(bool pressed) {
    if (pressed && OnAnyUIPress) OnAnyUIPress(sceneObject());
    if (onPress) onPress(sceneObject(), pressed);
}

void UIEventListener::OnHover(bool over) {
    if (onHover) onHover(sceneObject(), over);
}
void UIEventListener::OnSelect(bool selected) {
    if (onSelect) onSelect(sceneObject(), selected);
}
void UIEventListener::OnDrag(glm::vec2 delta) {
    if (onDrag) onDrag(sceneObject(), delta);
}
void UIEventListener::OnDrop(engine::SceneObject* dropped) {
    if (onDrop) onDrop(sceneObject(), dropped);
}
void UIEventListener::OnScroll(float delta) {
    if (onScroll) onScroll(sceneObject(), delta);
}
void UIEventListener::OnKey(int key) {
    if (onKey) onKey(sceneObject(), key);
}
void UIEventListener::OnSubmit() {
    if (onSubmit) onSubmit(sceneObject());
}

}  // namespace orn::ui
