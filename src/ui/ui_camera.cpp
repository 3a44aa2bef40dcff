#include "ui/ui_camera.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/time.h"
#include "ui/ui_event_listener.h"
#include "ui/ui_widget.h"

namespace orn::ui {

namespace {

constexpr float kDoubleClickSeconds = 0.25f;

std::vector<MouseOrTouch>& touchRecords() {
    static std::vector<MouseOrTouch> records;
    return records;
}

std::vector<UICamera*>& cameras() {
    static std::vector<UICamera*> all;
    return all;
}

std::shared_ptr<UIEventListener> listenerOf(const std::shared_ptr<engine::SceneObject>& object) {
    return object && !object->destroyed() ? object->getComponent<UIEventListener>() : nullptr;
}

// Runs a notification with the touch as the current one.
template <class Notify>
void notify(MouseOrTouch& touch, const std::shared_ptr<engine::SceneObject>& target, Notify&& call) {
    auto listener = listenerOf(target);
    if (!listener) return;
    UICamera::currentTouch = &touch;
    UICamera::currentTouchID = touch.touchId;
    UICamera::lastEventPosition = touch.pos;
    engine::Engine::instance().deliver(*listener, "UI event", [&] { call(*listener); });
    UICamera::currentTouch = nullptr;
}

}  // namespace

std::vector<UICamera*> UICamera::list() {
    std::vector<UICamera*> live;
    for (UICamera* camera : cameras())
        if (camera->isActiveAndEnabled()) live.push_back(camera);
    return live;
}

std::shared_ptr<engine::Camera> UICamera::cachedCamera() const { return sceneObject().getComponent<engine::Camera>(); }

const std::vector<MouseOrTouch>& UICamera::activeTouches() { return touchRecords(); }

bool UICamera::isDragging() {
    for (const auto& t : touchRecords())
        if (t.dragStarted) return true;
    return false;
}

int UICamera::dragCount() {
    return static_cast<int>(std::count_if(touchRecords().begin(), touchRecords().end(),
                                          [](const MouseOrTouch& t) { return t.dragStarted; }));
}

UIWidget* UICamera::hitWidget(glm::vec2 screenPosition) const {
    auto camera = cachedCamera();
    if (!camera || !camera->enabled()) return nullptr;
    UIWidget* best = nullptr;
    engine::Engine::instance().forEachSceneObject([&](engine::SceneObject& object) {
        if (!object.activeInHierarchy() || !(eventReceiverMask & (1 << object.layer()))) return;
        if (!(camera->cullingMask & (1 << object.layer()))) return;
        auto box = object.getComponent<engine::BoxCollider>();
        auto widget = object.getComponent<UIWidget>();
        if (!box || !box->enabled || !widget || !widget->isActiveAndEnabled()) return;
        // The point where the view ray meets the widget's plane, in the widget's space.
        const glm::vec3 near = camera->screenToWorldPoint({screenPosition.x, screenPosition.y, 0});
        const glm::vec3 far = camera->screenToWorldPoint({screenPosition.x, screenPosition.y, 1});
        const glm::vec3 a = object.transform().inverseTransformPoint(near);
        const glm::vec3 b = object.transform().inverseTransformPoint(far);
        if (a.z == b.z && a.z != box->center.z) return;
        const float t = a.z == b.z ? 0 : (box->center.z - a.z) / (b.z - a.z);
        const glm::vec3 hit = a + (b - a) * t;
        if (!box->containsLocalXY(hit)) return;
        if (!best || widget->raycastDepth() > best->raycastDepth()) best = widget.get();
    });
    return best;
}

std::shared_ptr<engine::SceneObject> UICamera::Raycast(glm::vec2 screenPosition) {
    for (UICamera* camera : list())
        if (UIWidget* widget = camera->hitWidget(screenPosition)) {
            lastWorldPosition = widget->worldCenter();
            return widget->sceneObjectPtr();
        }
    return fallThrough.lock();
}

void UICamera::ProcessTouches() {
    if (!useTouch || list().empty() || list().front() != this) return;  // the first camera speaks for all
    current = this;
    auto& records = touchRecords();
    for (const engine::Touch& touch : engine::Input::touches()) {
        auto record =
            std::find_if(records.begin(), records.end(), [&](auto& r) { return r.touchId == touch.fingerId; });
        if (touch.phase == engine::TouchPhase::Began) {
            if (record == records.end()) record = records.insert(records.end(), MouseOrTouch{touch.fingerId});
            MouseOrTouch& t = *record;
            t.pos = t.pressPos = touch.position;
            t.totalDelta = {0, 0};
            t.dragStarted = false;
            auto hit = Raycast(touch.position);
            t.pressed = t.current = hit;
            selectedObject = hit;
            notify(t, hit, [](UIEventListener& l) { l.OnPress(true); });
            continue;
        }
        if (record == records.end()) continue;
        MouseOrTouch& t = *record;
        const glm::vec2 delta = touch.position - t.pos;
        t.pos = touch.position;
        t.totalDelta += delta;
        auto pressed = t.pressed.lock();
        if (touch.phase == engine::TouchPhase::Moved) {
            if (!t.dragStarted && glm::length(t.totalDelta) > touchDragThreshold) {
                t.dragStarted = true;
                notify(t, pressed, [](UIEventListener& l) {
                    if (l.onDragStart) l.onDragStart(l.sceneObject());
                });
            }
            if (t.dragStarted) notify(t, pressed, [&](UIEventListener& l) { l.OnDrag(delta); });
            t.current = Raycast(touch.position);
            continue;
        }
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
            auto over = Raycast(touch.position);
            notify(t, pressed, [](UIEventListener& l) { l.OnPress(false); });
            if (touch.phase == engine::TouchPhase::Ended) {
                if (t.dragStarted && over && over != pressed)
                    notify(t, over, [&](UIEventListener& l) { l.OnDrop(pressed.get()); });
                else if (over && over == pressed && !t.dragStarted && glm::length(t.totalDelta) < touchClickThreshold) {
                    const float now = static_cast<float>(engine::Time::unscaledTime());
                    const bool twice = t.clickTime >= 0 && now - t.clickTime < kDoubleClickSeconds;
                    t.clickTime = now;
                    notify(t, over, [](UIEventListener& l) { l.OnClick(); });
                    if (twice) notify(t, over, [](UIEventListener& l) { l.OnDoubleClick(); });
                }
                if (t.dragStarted)
                    notify(t, pressed, [](UIEventListener& l) {
                        if (l.onDragEnd) l.onDragEnd(l.sceneObject());
                    });
            }
            const int id = t.touchId;
            std::erase_if(records, [id](const MouseOrTouch& r) { return r.touchId == id; });
        }
    }
    current = nullptr;
}

void UICamera::awake() { cameras().push_back(this); }

void UICamera::onDestroy() { std::erase(cameras(), this); }

void UICamera::reset() {
    touchRecords().clear();
    currentTouchID = -100;
    currentTouch = nullptr;
    lastEventPosition = {0, 0};
    lastWorldPosition = {0, 0, 0};
    hoveredObject.reset();
    selectedObject.reset();
    fallThrough.reset();
    current = nullptr;
}

}  // namespace orn::ui
