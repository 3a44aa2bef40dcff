/*
 * Reads mouse, fingers and keys and turns them into notifications on scene objects. processFrame()
 * does its work only on the first active camera and gives each source its own method. Mouse and
 * fingers then go through ProcessTouch(), which drives press(), move() and release() on one
 * record, while keys act on the selected object. Raycast() finds what lies under a point and
 * notify() runs the handlers. Records, camera list, hover and selection are shared by all cameras,
 * so a gesture can go on when another camera becomes first.
 */
#include "ui/ui_camera.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/object_messages.h"
#include "engine/scene/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "ui/ui_widget.h"

namespace orn::ui {

namespace {

using engine::KeyCode;
using engine::SceneObject;
using SceneObjectPtr = std::shared_ptr<SceneObject>;

constexpr float kDoubleClickSeconds = 0.25f;
constexpr int kControllerId = -100;

// Pointer state for the whole process, not for one camera. The mouse and submit-key records are
// permanent, while finger records are added by GetTouch() and erased by RemoveTouch().
struct Records {
    std::vector<MouseOrTouch> touches;
    std::array<MouseOrTouch, 3> mouse{MouseOrTouch{-1}, MouseOrTouch{-2}, MouseOrTouch{-3}};
    MouseOrTouch controller{kControllerId};
    bool mouseSeen = false;  // no hover before the mouse has done anything
    float hoverSince = 0;
    bool tooltipCanceled = false;
    glm::ivec2 screen{0, 0};
};

Records& records() {
    static Records r;
    return r;
}

// Plain pointers in the order the cameras awoke, unless setList() replaced them. awake() adds and
// onDestroy() erases, so no entry may outlast its camera.
std::vector<UICamera*>& cameras() {
    static std::vector<UICamera*> all;
    return all;
}

float now() { return static_cast<float>(engine::Time::unscaledTime()); }

std::shared_ptr<UIEventListener> listenerOf(const SceneObjectPtr& object) {
    return object ? object->getComponent<UIEventListener>() : nullptr;
}

// Runs a notification with the touch as the current one: the class-wide handler of the slot
// first, then the object's listener. A failure in either is reported and the frame goes on.
template <class Slot, class... Args>
void notify(MouseOrTouch* touch, const SceneObjectPtr& target, void (UIEventListener::*method)(Args...),
            Slot UIEventSlots::*slot, Args... args) {
    if (!target || target->destroyed()) return;
    // A handler may raise further events through Notify(), which comes back here, so the outer
    // touch is restored at the end. currentTouchID and lastEventPosition are not: they keep the
    // last notified touch's values.
    MouseOrTouch* previous = UICamera::currentTouch;
    if (touch) {
        UICamera::currentTouch = touch;
        UICamera::currentTouchID = touch->touchId;
        UICamera::lastEventPosition = touch->pos;
    }
    // Held for the whole delivery, since the reporter may point to it while handlers change the
    // object.
    auto listener = listenerOf(target);
    // Outside a camera's frame the listener reports failures. Without a listener only the
    // class-wide handler is left to run, and its exceptions go straight to the caller.
    engine::Behaviour* reporter = UICamera::current ? static_cast<engine::Behaviour*>(UICamera::current)
                                                    : static_cast<engine::Behaviour*>(listener.get());
    auto run = [&](auto&& call) {
        if (reporter)
            engine::Engine::instance().deliver(*reporter, "UI event", call);
        else
            call();
    };
    if (const auto& generic = UICamera::genericHandlers.*slot) run([&] { generic(*target, args...); });
    // Tested again, because the class-wide handler may just have destroyed the target.
    if (listener && !target->destroyed()) run([&] { ((*listener).*method)(args...); });
    UICamera::currentTouch = previous;
}

// Null deselects. The new selection is stored before either event, so handlers already see it in
// selectedObject; choosing the selected object again sends nothing.
void select(MouseOrTouch* touch, const SceneObjectPtr& object) {
    auto old = UICamera::selectedObject.lock();
    if (old == object) return;
    UICamera::selectedObject = object;
    notify(touch, old, &UIEventListener::OnSelect, &UIEventSlots::onSelect, false);
    notify(touch, object, &UIEventListener::OnSelect, &UIEventSlots::onSelect, true);
}

bool isNavigation(KeyCode key) {
    return key == KeyCode::UpArrow || key == KeyCode::DownArrow || key == KeyCode::LeftArrow ||
           key == KeyCode::RightArrow;
}

bool isMouseButton(KeyCode key) { return key == KeyCode::Mouse0 || key == KeyCode::Mouse1 || key == KeyCode::Mouse2; }

}  // namespace

// Builds a new vector each time, so a camera created while a caller loops over the result does not
// disturb the loop. Inactive cameras drop out, which lets the next one become first().
std::vector<UICamera*> UICamera::list() {
    std::vector<UICamera*> live;
    for (UICamera* camera : cameras())
        if (camera && camera->isActiveAndEnabled()) live.push_back(camera);
    return live;
}

void UICamera::setList(std::vector<std::weak_ptr<UICamera>> replacement) {
    auto& all = cameras();
    all.clear();
    // An expired entry is stored as null, which list() skips.
    for (const auto& camera : replacement) all.push_back(camera.lock().get());
}

UICamera* UICamera::first() {
    auto live = list();
    return live.empty() ? nullptr : live.front();
}

UICamera* UICamera::FindCameraForLayer(int layer) {
    // The layer is a bit index into a 32-bit mask, so only 0 to 31 can be shifted.
    if (layer < 0 || layer > 31) return nullptr;
    for (UICamera* camera : list()) {
        auto cam = camera->cachedCamera();
        if (cam && (cam->cullingMask & (1 << layer))) return camera;
    }
    return nullptr;
}

std::shared_ptr<engine::Camera> UICamera::cachedCamera() const { return sceneObject().getComponent<engine::Camera>(); }

const std::vector<MouseOrTouch>& UICamera::activeTouches() { return records().touches; }

MouseOrTouch& UICamera::GetMouse(int button) {
    if (button < 0 || button > 2) throw std::out_of_range("no mouse button " + std::to_string(button));
    return records().mouse[static_cast<size_t>(button)];
}

// Ids -1, -2 and -3 give mouse buttons 0, 1 and 2. A finger's reference points into a vector, so
// it holds only until a touch is added or removed.
MouseOrTouch& UICamera::GetTouch(int id) {
    if (id == kControllerId) return records().controller;
    if (id < 0 && id >= -3) return GetMouse(-id - 1);
    auto& touches = records().touches;
    auto found = std::find_if(touches.begin(), touches.end(), [id](const MouseOrTouch& t) { return t.touchId == id; });
    return found != touches.end() ? *found : touches.emplace_back(MouseOrTouch{id});
}

void UICamera::RemoveTouch(int id) {
    std::erase_if(records().touches, [id](const MouseOrTouch& t) { return t.touchId == id; });
}

int UICamera::CountInputSources() {
    auto& r = records();
    int count = static_cast<int>(
        std::count_if(r.touches.begin(), r.touches.end(), [](const MouseOrTouch& t) { return t.pressStarted; }));
    for (const auto& m : r.mouse) count += m.pressStarted ? 1 : 0;
    return count + (r.controller.pressStarted ? 1 : 0);
}

bool UICamera::isDragging() { return dragCount() > 0; }

int UICamera::dragCount() {
    auto& r = records();
    int count = static_cast<int>(
        std::count_if(r.touches.begin(), r.touches.end(), [](const MouseOrTouch& t) { return t.dragStarted; }));
    for (const auto& m : r.mouse) count += m.dragStarted ? 1 : 0;
    return count;
}

// Fingers count by what they are over, the mouse by hoveredObject. Raycast() returns the
// fall-through object when no widget is hit, so that one does not count.
bool UICamera::isOverUI() {
    auto fall = fallThrough.lock();
    auto overUI = [&](const std::weak_ptr<SceneObject>& o) {
        auto object = o.lock();
        return object && object != fall;
    };
    for (const auto& t : records().touches)
        if (overUI(t.current)) return true;
    return overUI(hoveredObject);
}

bool UICamera::IsPressed(const SceneObject& object) {
    auto& r = records();
    // pressStarted must be tested too: the submit key's record keeps its pressed object after the
    // key goes up.
    auto pressing = [&](const MouseOrTouch& t) { return t.pressStarted && t.pressed.lock().get() == &object; };
    return std::any_of(r.touches.begin(), r.touches.end(), pressing) ||
           std::any_of(r.mouse.begin(), r.mouse.end(), pressing) || pressing(r.controller);
}

bool UICamera::IsHighlighted(const SceneObject& object) { return hoveredObject.lock().get() == &object; }

void UICamera::Notify(const SceneObjectPtr& object, std::string_view event, const std::string& argument) {
    if (!object) return;
    // Only the exact text "true" is true; an empty argument or "True" gives false.
    const bool flag = argument == "true";
    using L = UIEventListener;
    using S = UIEventSlots;
    if (event == "OnClick") return notify(currentTouch, object, &L::OnClick, &S::onClick);
    if (event == "OnDoubleClick") return notify(currentTouch, object, &L::OnDoubleClick, &S::onDoubleClick);
    if (event == "OnSubmit") return notify(currentTouch, object, &L::OnSubmit, &S::onSubmit);
    if (event == "OnDragStart") return notify(currentTouch, object, &L::OnDragStart, &S::onDragStart);
    if (event == "OnDragEnd") return notify(currentTouch, object, &L::OnDragEnd, &S::onDragEnd);
    if (event == "OnHover") return notify(currentTouch, object, &L::OnHover, &S::onHover, flag);
    if (event == "OnPress") return notify(currentTouch, object, &L::OnPress, &S::onPress, flag);
    if (event == "OnSelect") return notify(currentTouch, object, &L::OnSelect, &S::onSelect, flag);
    if (event == "OnTooltip") return notify(currentTouch, object, &L::OnTooltip, &S::onTooltip, flag);
    // Anything else is a message to the object's components, with the argument as its text.
    struct Text : engine::MessageArgument {
        std::string value;
        const std::string* text() const override { return &value; }
    } text;
    // The argument lives on this stack frame, so its text is valid only during the call. An empty
    // argument is sent as none at all.
    text.value = argument;
    engine::sendMessage(*object, event, argument.empty() ? nullptr : &text,
                        engine::SendMessageOptions::DontRequireReceiver);
}

void UICamera::ShowTooltip(const SceneObjectPtr& object) {
    HideTooltip();
    if (!object) return;
    tooltipObject = object;
    notify(currentTouch, object, &UIEventListener::OnTooltip, &UIEventSlots::onTooltip, true);
}

bool UICamera::HideTooltip() {
    auto shown = tooltipObject.lock();
    // Cleared before the notification, so a handler that calls HideTooltip() again finds nothing
    // to hide.
    tooltipObject.reset();
    if (!shown) return false;
    notify(currentTouch, shown, &UIEventListener::OnTooltip, &UIEventSlots::onTooltip, false);
    return true;
}

// Holds back the tooltip for the present hover only; hover() clears the flag when the object under
// the mouse changes.
void UICamera::CancelNextTooltip() { records().tooltipCanceled = true; }

// Visits the scene's objects and keeps the hit widget with the greatest raycast depth; on equal
// depth the one met first stays. An object's layer must be in both the receiver mask and the
// camera's culling mask. The result is borrowed, not owned.
UIWidget* UICamera::hitWidget(glm::vec2 screenPosition, engine::RaycastHit* hit) const {
    auto camera = cachedCamera();
    if (!camera || !camera->enabled()) return nullptr;
    // Held, not pointed at: a script's hit check may destroy widgets while the walk goes on.
    std::shared_ptr<UIWidget> best;
    engine::Engine::instance().forEachSceneObject([&](SceneObject& object) {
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
        // A ray parallel to the collider's plane misses it unless it lies in it; then the near
        // point serves and no division by zero occurs. Otherwise t is the fraction of the way from
        // a to b: a.z = -2, b.z = 6 and center.z = 0 give 2 / 8 = 0.25.
        if (a.z == b.z && a.z != box->center.z) return;
        const float t = a.z == b.z ? 0 : (box->center.z - a.z) / (b.z - a.z);
        const glm::vec3 local = a + (b - a) * t;
        if (!box->containsLocalXY(local)) return;
        // Comes before hitCheck, so a script's check runs only for a widget that would take the
        // lead.
        if (best && widget->raycastDepth() <= best->raycastDepth()) return;
        const glm::vec3 point = object.transform().transformPoint(local);
        if (auto check = widget->hitCheck; check && !check(point)) return;  // a copy: it may reset itself
        best = widget;
        if (!hit) return;
        *hit = {box, point, -object.transform().forward(), glm::length(point - near)};
    });
    return best && !best->destroyed() ? best.get() : nullptr;
}

// Camera order beats depth: the first camera with a hit ends the search, whatever the later ones
// would find. lastWorldPosition changes only on a hit.
SceneObjectPtr UICamera::Raycast(glm::vec2 screenPosition) {
    for (UICamera* camera : list())
        if (UIWidget* widget = camera->hitWidget(screenPosition, &lastHit)) {
            lastWorldPosition = lastHit.point;
            return widget->sceneObjectPtr();
        }
    return fallThrough.lock();
}

// Follows the scheme in force, not the record, so the scheme must be set before a pointer is
// processed.
float UICamera::dragThreshold() const {
    return currentScheme == ControlScheme::Touch ? touchDragThreshold : mouseDragThreshold;
}

float UICamera::clickThreshold() const {
    return currentScheme == ControlScheme::Touch ? touchClickThreshold : mouseClickThreshold;
}

void UICamera::setScheme(ControlScheme scheme) {
    if (currentScheme == scheme) return;
    currentScheme = scheme;
    if (onSchemeChange) engine::Engine::instance().deliver(*this, "UI event", [] { onSchemeChange(); });
}

// Starts the gesture from zero, so earlier movement counts towards neither threshold. OnPress goes
// out before the selection changes, and a press that finds no object clears the selection.
void UICamera::press(MouseOrTouch& t) {
    t.pressStarted = true;
    t.dragStarted = false;
    t.pressPos = t.pos;
    t.totalDelta = {0, 0};
    t.pressTime = now();
    auto hit = Raycast(t.pos);
    t.pressed = t.current = t.last = hit;
    notify(&t, hit, &UIEventListener::OnPress, &UIEventSlots::onPress, true);
    select(&t, hit);
}

void UICamera::move(MouseOrTouch& t) {
    if (t.delta == glm::vec2(0, 0)) return;
    t.totalDelta += t.delta;
    auto pressed = t.pressed.lock();
    // totalDelta is the net offset, not the path. With the mouse default of 4, moves of 3 and 2
    // pixels to the right make 5 and start a drag, while 3 right and 3 left make 0. A started drag
    // lasts until release, even back at its origin.
    if (!t.dragStarted && glm::length(t.totalDelta) > dragThreshold()) {
        t.dragStarted = true;
        notify(&t, pressed, &UIEventListener::OnDragStart, &UIEventSlots::onDragStart);
    }
    auto over = Raycast(t.pos);
    if (t.dragStarted) {
        notify(&t, pressed, &UIEventListener::OnDrag, &UIEventSlots::onDrag, t.delta);
        auto before = t.current.lock();
        if (over != before) {
            notify(&t, before, &UIEventListener::OnDragOut, &UIEventSlots::onDragOut, pressed.get());
            notify(&t, over, &UIEventListener::OnDragOver, &UIEventSlots::onDragOver, pressed.get());
        }
    }
    t.last = t.current;
    t.current = over;
}

// The order is OnPress(false), then drop or click, then OnDragEnd, so a drop target hears of the
// object before the drag ends. Canceling skips only drop and click. The record is cleared last, so
// handlers can still read the gesture from it.
void UICamera::release(MouseOrTouch& t, bool canceled) {
    auto pressed = t.pressed.lock();
    auto over = Raycast(t.pos);
    notify(&t, pressed, &UIEventListener::OnPress, &UIEventSlots::onPress, false);
    if (!canceled) {
        // With the touch defaults of 40, a net move of 39 can click, 41 drags, and exactly 40 does
        // neither, as both comparisons are strict.
        if (t.dragStarted && over && over != pressed) {
            notify(&t, over, &UIEventListener::OnDrop, &UIEventSlots::onDrop, pressed.get());
        } else if (over && over == pressed && !t.dragStarted && glm::length(t.totalDelta) < clickThreshold()) {
            const float at = now();
            // The initial -1 keeps a first click from pairing. Each click renews the time, so
            // clicks at 1.0, 1.2 and 1.4 s make the second and the third double.
            const bool twice = t.clickTime >= 0 && at - t.clickTime < kDoubleClickSeconds;
            t.clickTime = at;
            notify(&t, over, &UIEventListener::OnClick, &UIEventSlots::onClick);
            if (twice) notify(&t, over, &UIEventListener::OnDoubleClick, &UIEventSlots::onDoubleClick);
        }
    }
    if (t.dragStarted) notify(&t, pressed, &UIEventListener::OnDragEnd, &UIEventSlots::onDragEnd);
    t.pressStarted = t.dragStarted = false;
    t.pressed.reset();
}

// With both flags set, press() and release() run in one call, so a tap within one frame has a net
// move of 0 and can click. Otherwise move() runs before release(), so the last frame's movement
// still helps to choose between drop and click.
void UICamera::ProcessTouch(bool pressed, bool released) {
    if (!currentTouch) return;
    MouseOrTouch& t = *currentTouch;
    if (pressed) press(t);
    if (!t.pressStarted) return;
    if (!pressed) move(t);
    if (released) release(t, false);
}

void UICamera::hover(glm::vec2 position) {
    auto& r = records();
    auto hit = Raycast(position);
    auto old = hoveredObject.lock();
    // A new object closes the tooltip and restarts the delay. hoveredObject is set before the
    // events, so IsHighlighted() already answers for the new object.
    if (hit != old) {
        HideTooltip();
        r.hoverSince = now();
        r.tooltipCanceled = false;
        hoveredObject = hit;
        notify(&r.mouse[0], old, &UIEventListener::OnHover, &UIEventSlots::onHover, false);
        notify(&r.mouse[0], hit, &UIEventListener::OnHover, &UIEventSlots::onHover, true);
    } else if (hit && showTooltips && !r.tooltipCanceled && tooltipObject.expired() &&
               now() - r.hoverSince >= tooltipDelay) {
        ShowTooltip(hit);
    }
}

void UICamera::ProcessMouse() {
    auto& r = records();
    const glm::vec2 pos = engine::Input::mousePosition();
    const float scroll = input.GetAxis ? input.GetAxis(scrollAxisName) : 0.0f;
    bool active = false, held = false;
    for (int b = 0; b < 3; ++b) {
        MouseOrTouch& m = r.mouse[static_cast<size_t>(b)];
        m.lastPos = m.pos;
        m.delta = pos - m.pos;
        m.pos = pos;
        const KeyCode key = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b);
        active = active || input.keyDown(key) || input.keyUp(key) || m.pressStarted;
        held = held || m.pressStarted;
    }
    const glm::vec2 moved = r.mouse[0].delta;
    if (moved == glm::vec2(0, 0) && scroll == 0 && !active && !r.mouseSeen) return;
    r.mouseSeen = true;
    // An idle mouse still hovers, so the tooltip delay can run out, but does not take the scheme
    // from touch or controller.
    if (moved != glm::vec2(0, 0) || scroll != 0 || active) setScheme(ControlScheme::Mouse);
    if (moved != glm::vec2(0, 0) && onMouseMove)
        engine::Engine::instance().deliver(*this, "UI event", [&] { onMouseMove(moved); });
    // Hover stands still during a press. The flag predates this frame's presses, so hover catches
    // up once more as a button goes down.
    if (!held) hover(pos);
    if (scroll != 0) notify(&r.mouse[0], Raycast(pos), &UIEventListener::OnScroll, &UIEventSlots::onScroll, scroll);
    for (int b = 0; b < 3; ++b) {
        const KeyCode key = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b);
        currentTouch = &r.mouse[static_cast<size_t>(b)];
        ProcessTouch(input.keyDown(key), input.keyUp(key));
    }
    currentTouch = nullptr;
}

void UICamera::ProcessTouches() {
    const int count = input.touchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = input.GetInputTouch(i);
        if (!allowMultiTouch && touch.fingerId != 0) continue;
        setScheme(ControlScheme::Touch);
        const bool began = touch.phase == engine::TouchPhase::Began;
        const bool ended = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        auto& touches = records().touches;
        const bool known = std::any_of(touches.begin(), touches.end(),
                                       [&](const MouseOrTouch& t) { return t.touchId == touch.fingerId; });
        // A finger whose Began was not taken up, or whose record reset() dropped, is ignored until
        // it goes down again.
        if (!began && !known) continue;
        MouseOrTouch& t = GetTouch(touch.fingerId);
        // A new record's pos is (0, 0). Starting from the touch itself makes the first delta zero;
        // a finger landing at (300, 200) would otherwise seem to have moved that far.
        t.lastPos = began ? touch.position : t.pos;
        t.delta = touch.position - t.lastPos;
        t.pos = touch.position;
        currentTouch = &t;
        if (touch.phase == engine::TouchPhase::Canceled) {
            release(t, true);
        } else {
            ProcessTouch(began, ended);
        }
        currentTouch = nullptr;
        // Must come last, as t refers into the list this erases from.
        if (ended) RemoveTouch(touch.fingerId);
    }
}

void UICamera::ProcessOthers() {
    auto& r = records();
    MouseOrTouch& c = r.controller;
    auto selected = selectedObject.lock();
    if (input.keyDown(submitKey0) || input.keyDown(submitKey1)) {
        setScheme(ControlScheme::Controller);
        c.pressStarted = true;
        c.pressed = c.current = selected;
        notify(&c, selected, &UIEventListener::OnPress, &UIEventSlots::onPress, true);
    }
    if ((input.keyUp(submitKey0) || input.keyUp(submitKey1)) && c.pressStarted) {
        c.pressStarted = false;
        auto pressed = c.pressed.lock();
        notify(&c, pressed, &UIEventListener::OnPress, &UIEventSlots::onPress, false);
        // The selection may have moved while the key was held; then the old object gets its
        // release but no click.
        if (pressed && pressed == selectedObject.lock())
            notify(&c, pressed, &UIEventListener::OnClick, &UIEventSlots::onClick);
    }
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        if (isMouseButton(key) || !input.keyDown(key)) continue;
        currentKey = key;
        // Read afresh for each key, as an earlier key's handler may have changed the selection.
        selected = selectedObject.lock();
        if ((isNavigation(key) || key == cancelKey0 || key == cancelKey1) && !ignoreControllerInput) {
            setScheme(ControlScheme::Controller);
            if (onNavigate && selected)
                engine::Engine::instance().deliver(*this, "UI event", [&] { onNavigate(*selected, key); });
        }
        notify(&c, selected, &UIEventListener::OnKey, &UIEventSlots::onKey, key);
    }
    currentKey = KeyCode::None;
    if (onCustomInput) engine::Engine::instance().deliver(*this, "UI event", [] { onCustomInput(); });
}

void UICamera::processFrame() {
    // That camera's thresholds, keys and use flags therefore apply to all input.
    if (first() != this) return;  // the first camera speaks for all
    current = this;
    // A failing input source must not leave this camera current.
    struct Done {
        ~Done() {
            current = nullptr;
            currentTouch = nullptr;
        }
    } done;
    auto& r = records();
    const glm::ivec2 screen{engine::Screen::width(), engine::Screen::height()};
    if (screen != r.screen) {
        // The stored size starts at 0 by 0, so the first frame only records it; a later change
        // from 800 by 600 to 1024 by 768 calls onScreenResize.
        const bool resized = r.screen != glm::ivec2(0, 0);
        r.screen = screen;
        if (resized && onScreenResize) engine::Engine::instance().deliver(*this, "UI event", [] { onScreenResize(); });
    }
    // The mouse goes before the keys, so a key pressed in the same frame as a button goes to the
    // object that press selected.
    if (useMouse) ProcessMouse();
    if (useTouch) ProcessTouches();
    if (useKeyboard) ProcessOthers();
}

void UICamera::update() {
    if (processEventsIn == ProcessEventsIn::Update) processFrame();
}

void UICamera::lateUpdate() {
    if (processEventsIn == ProcessEventsIn::LateUpdate) processFrame();
}

void UICamera::awake() { cameras().push_back(this); }

void UICamera::onDestroy() { std::erase(cameras(), this); }

// Leaves the camera list alone: living cameras stay registered and go on with fresh state.
void UICamera::reset() {
    records() = Records{};
    input = UIInputSources{};
    genericHandlers = UIEventSlots{};
    onNavigate = nullptr;
    onPan = nullptr;
    onMouseMove = nullptr;
    onScreenResize = onCustomInput = onSchemeChange = nullptr;
    showTooltips = true;
    ignoreControllerInput = disableController = false;
    currentTouchID = -100;
    // May point into the records replaced above, so it must not be kept.
    currentTouch = nullptr;
    currentScheme = ControlScheme::Mouse;
    currentKey = KeyCode::None;
    lastEventPosition = {0, 0};
    lastWorldPosition = {0, 0, 0};
    lastHit = {};
    hoveredObject.reset();
    selectedObject.reset();
    controllerNavigationObject.reset();
    tooltipObject.reset();
    fallThrough.reset();
    current = nullptr;
}

}  // namespace orn::ui
