#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

#include "core/value.h"
#include "engine/key_code.h"
#include "engine/scene/script_behaviour.h"

namespace orn::engine {
class SceneObject;
}

namespace orn::ui {

// The callbacks one kind of UI event can reach, each called with the scene object the event is
// about. A listener holds a set for its own object; the UI camera holds one class-wide set that
// sees the events of every object.
struct UIEventSlots {
    using ObjectCall = std::function<void(engine::SceneObject&)>;
    using FlagCall = std::function<void(engine::SceneObject&, bool)>;
    using VectorCall = std::function<void(engine::SceneObject&, glm::vec2)>;
    using ObjectPairCall = std::function<void(engine::SceneObject&, engine::SceneObject*)>;
    using KeyCall = std::function<void(engine::SceneObject&, engine::KeyCode)>;

    ObjectCall onSubmit, onClick, onDoubleClick, onDragStart, onDragEnd;
    FlagCall onHover, onPress, onSelect, onTooltip;
    VectorCall onDrag;
    std::function<void(engine::SceneObject&, float)> onScroll;
    ObjectPairCall onDragOver, onDragOut, onDrop;  // the second object: what is dragged
    KeyCall onKey;
};

// What the UI camera tells a scene object, passed on to callbacks. The class-wide hooks see
// every click and every press start on any listener before its own callback does.
class UIEventListener : public engine::ScriptBehaviour, public UIEventSlots {
public:
    std::string_view typeName() const override { return "UIEventListener"; }
    bool isKindOf(std::string_view type) const override {
        return type == "UIEventListener" || ScriptBehaviour::isKindOf(type);
    }

    static inline ObjectCall OnAnyUIClick;
    static inline ObjectCall OnAnyUIPress;

    // Any value the game keeps with the listener.
    Value parameter;

    // The listener of the object, added when it has none.
    static std::shared_ptr<UIEventListener> Get(engine::SceneObject& object);

    // The notifications: the hooks first, then the callback; a click reaches onClick only while
    // the object's collider is enabled (or it has none).
    void OnClick();
    void OnDoubleClick();
    void OnPress(bool pressed);
    void OnHover(bool over);
    void OnSelect(bool selected);
    void OnDragStart();
    void OnDrag(glm::vec2 delta);
    void OnDragOver(engine::SceneObject* dragged);
    void OnDragOut(engine::SceneObject* dragged);
    void OnDragEnd();
    void OnDrop(engine::SceneObject* dropped);
    void OnScroll(float delta);
    void OnKey(engine::KeyCode key);
    void OnSubmit();
    void OnTooltip(bool show);
};

}  // namespace orn::ui
