#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/key_code.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/script_behaviour.h"
#include "ui/ui_event_listener.h"
#include "ui/ui_input_sources.h"

namespace orn::engine {
class Camera;
class SceneObject;
}  // namespace orn::engine

namespace orn::ui {

class UIWidget;

enum class UIEventType { World3D, UI3D, World2D, UI2D };
enum class ControlScheme { Mouse, Touch, Controller };
enum class ProcessEventsIn { Update, LateUpdate };

// The state of one finger, mouse button or the keyboard's submit key as the UI camera follows it.
struct MouseOrTouch {
    int touchId = 0;           // fingers from 0; mouse buttons -1 to -3; the submit key -100
    glm::vec2 pos{0, 0};       // screen pixels from the bottom left
    glm::vec2 lastPos{0, 0};   // the frame before
    glm::vec2 delta{0, 0};     // this frame's move
    glm::vec2 pressPos{0, 0};  // where it went down
    glm::vec2 totalDelta{0, 0};
    std::weak_ptr<engine::SceneObject> pressed;  // what it went down on
    std::weak_ptr<engine::SceneObject> current;  // what it is over
    std::weak_ptr<engine::SceneObject> last;     // what it was over the frame before
    bool pressStarted = false;
    bool dragStarted = false;
    float pressTime = 0;
    float clickTime = -1;  // when it last clicked, for double clicks
};

// Turns the engine's input into UI events. Each frame the first UI camera reads the mouse, the
// touches and the keys: a hit test through its camera into the widgets' box colliders (the
// highest raycast depth wins) finds the object under each pointer, which gets hover, press,
// release, click, double click, drag (start, over, out, end), drop, select, scroll, key and
// tooltip notifications through its UIEventListener, and the class-wide handlers see each of
// them. A release counts as a click when the pointer moved less than the click threshold (of
// the mouse or of touches) since it went down; past the drag threshold it drags. The submit
// keys press and click the selected object, other keys go to it as key notifications and the
// arrows and the cancel keys also as navigation. Needs a Camera on its own scene object.
class UICamera : public engine::ScriptBehaviour {
public:
    std::string_view typeName() const override { return "UICamera"; }
    bool isKindOf(std::string_view type) const override {
        return type == "UICamera" || ScriptBehaviour::isKindOf(type);
    }

    UIEventType eventType = UIEventType::UI3D;
    bool eventsGoToColliders = false;
    int eventReceiverMask = -1;
    ProcessEventsIn processEventsIn = ProcessEventsIn::Update;
    bool debug = false;
    bool useMouse = true;
    bool useTouch = true;
    bool allowMultiTouch = true;
    bool useKeyboard = true;
    bool useController = true;
    bool stickyTooltip = true;
    float tooltipDelay = 1;
    bool longPressTooltip = false;
    float mouseDragThreshold = 4;
    float mouseClickThreshold = 10;
    float touchDragThreshold = 40;
    float touchClickThreshold = 40;
    float rangeDistance = -1;
    std::string horizontalAxisName = "Horizontal", verticalAxisName = "Vertical";
    std::string horizontalPanAxisName, verticalPanAxisName, scrollAxisName = "Mouse ScrollWheel";
    bool commandClick = true;
    engine::KeyCode submitKey0 = engine::KeyCode::Return, submitKey1 = engine::KeyCode::KeypadEnter;
    engine::KeyCode cancelKey0 = engine::KeyCode::Escape, cancelKey1 = engine::KeyCode::None;
    bool autoHideCursor = true;

    // Class-wide, as the events they describe.
    static inline UIInputSources input;
    static inline UIEventSlots genericHandlers;  // every object's events
    static inline UIEventSlots::KeyCall onNavigate;
    static inline UIEventSlots::VectorCall onPan;
    static inline std::function<void(glm::vec2)> onMouseMove;  // the mouse's move this frame
    static inline std::function<void()> onScreenResize, onCustomInput, onSchemeChange;
    static inline bool showTooltips = true;
    static inline bool ignoreControllerInput = false;
    static inline bool disableController = false;
    static inline int currentTouchID = -100;
    static inline MouseOrTouch* currentTouch = nullptr;
    static inline ControlScheme currentScheme = ControlScheme::Mouse;
    static inline engine::KeyCode currentKey = engine::KeyCode::None;
    static inline glm::vec2 lastEventPosition{0, 0};
    static inline glm::vec3 lastWorldPosition{0, 0, 0};
    static inline engine::RaycastHit lastHit;  // of the last raycast that hit a widget
    static inline std::weak_ptr<engine::SceneObject> hoveredObject;
    static inline std::weak_ptr<engine::SceneObject> selectedObject;
    static inline std::weak_ptr<engine::SceneObject> controllerNavigationObject;
    static inline std::weak_ptr<engine::SceneObject> tooltipObject;
    static inline UICamera* current = nullptr;
    static inline std::weak_ptr<engine::SceneObject> fallThrough;
    static bool isDragging();
    static int dragCount();
    static bool isOverUI();
    static const std::vector<MouseOrTouch>& activeTouches();
    // The record of a mouse button (0 to 2), or of a finger, created when missing.
    static MouseOrTouch& GetMouse(int button);
    static MouseOrTouch& GetTouch(int id);
    static void RemoveTouch(int id);
    // Fingers down, mouse buttons held and the submit key held.
    static int CountInputSources();
    static bool IsPressed(const engine::SceneObject& object);
    static bool IsHighlighted(const engine::SceneObject& object);
    // Hands an event to an object as the camera would: its listener and the class-wide
    // handlers for the notifications they know, any other name as a message to its components.
    static void Notify(const std::shared_ptr<engine::SceneObject>& object, std::string_view event,
                       const std::string& argument = {});
    static void ShowTooltip(const std::shared_ptr<engine::SceneObject>& object);
    static bool HideTooltip();
    static void CancelNextTooltip();

    // Every enabled UI camera, in creation order; a game may replace the list.
    static std::vector<UICamera*> list();
    static void setList(std::vector<std::weak_ptr<UICamera>> cameras);
    static UICamera* first();
    // The first UI camera that sees the layer, or null.
    static UICamera* FindCameraForLayer(int layer);
    std::shared_ptr<engine::Camera> cachedCamera() const;

    // The scene object under a screen point (through every UI camera), or null.
    static std::shared_ptr<engine::SceneObject> Raycast(glm::vec2 screenPosition);
    // The widget the UI would hit under the point through this camera, or null; with `hit`,
    // where the view ray met its collider.
    UIWidget* hitWidget(glm::vec2 screenPosition, engine::RaycastHit* hit = nullptr) const;

    // One frame of input, done in update() (or lateUpdate()) by the first camera; public for a
    // host that drives it itself.
    void ProcessMouse();
    void ProcessTouches();
    void ProcessOthers();
    // The current touch (currentTouch) went down and/or up this frame, or moved.
    void ProcessTouch(bool pressed, bool released);

    static void reset();

protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void processFrame();
    void setScheme(ControlScheme scheme);
    void press(MouseOrTouch& touch);
    void release(MouseOrTouch& touch, bool canceled);
    void move(MouseOrTouch& touch);
    void hover(glm::vec2 position);
    float dragThreshold() const;
    float clickThreshold() const;
};

}  // namespace orn::ui
