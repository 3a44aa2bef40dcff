#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/script_behaviour.h"

namespace orn::engine {
class Camera;
class SceneObject;
}  // namespace orn::engine

namespace orn::ui {

class UIWidget;

enum class UIEventType { World3D, UI3D, World2D, UI2D };

// The state of one finger (or the mouse) as the UI camera follows it.
struct MouseOrTouch {
    int touchId = 0;
    glm::vec2 pos{0, 0};       // screen pixels from the bottom left
    glm::vec2 pressPos{0, 0};  // where it went down
    glm::vec2 totalDelta{0, 0};
    std::weak_ptr<engine::SceneObject> pressed;  // what it went down on
    std::weak_ptr<engine::SceneObject> current;  // what it is over
    bool dragStarted = false;
    float clickTime = -1;  // when it last clicked, for double clicks
};

// Turns the engine's touches into UI events: each frame, for each touch, a hit test through
// its camera into the widgets' box colliders (the highest raycast depth wins), then press,
// release, click, double click, drag and drop notifications to the UIEventListener of the hit
// scene object. A release counts as a click when the finger moved less than the click
// threshold since it went down; past the drag threshold it drags. Needs a Camera on its own
// scene object.
class UICamera : public engine::ScriptBehaviour {
public:
    std::string_view typeName() const override { return "UICamera"; }
    bool isKindOf(std::string_view type) const override {
        return type == "UICamera" || ScriptBehaviour::isKindOf(type);
    }

    UIEventType eventType = UIEventType::UI3D;
    int eventReceiverMask = -1;
    bool useMouse = true;
    bool useTouch = true;
    bool allowMultiTouch = true;
    bool useKeyboard = true;
    float mouseDragThreshold = 4;
    float mouseClickThreshold = 10;
    float touchDragThreshold = 40;
    float touchClickThreshold = 40;
    float rangeDistance = -1;

    // Class-wide, as the events they describe.
    static inline int currentTouchID = -100;
    static inline MouseOrTouch* currentTouch = nullptr;
    static inline glm::vec2 lastEventPosition{0, 0};
    static inline glm::vec3 lastWorldPosition{0, 0, 0};
    static inline std::weak_ptr<engine::SceneObject> hoveredObject;
    static inline std::weak_ptr<engine::SceneObject> selectedObject;
    static inline UICamera* current = nullptr;
    static inline std::weak_ptr<engine::SceneObject> fallThrough;
    static bool isDragging();
    static int dragCount();
    static const std::vector<MouseOrTouch>& activeTouches();

    // Every enabled UI camera, in creation order.
    static std::vector<UICamera*> list();
    std::shared_ptr<engine::Camera> cachedCamera() const;

    // The scene object under a screen point (through every UI camera), or null.
    static std::shared_ptr<engine::SceneObject> Raycast(glm::vec2 screenPosition);
    // The widget the UI would hit under the point through this camera, or null.
    UIWidget* hitWidget(glm::vec2 screenPosition) const;

    // Processes this frame's touches; done in update(), public for a host that drives it itself.
    void ProcessTouches();

    static void reset();

protected:
    void awake() override;
    void update() override { ProcessTouches(); }
    void onDestroy() override;
};

}  // namespace orn::ui
