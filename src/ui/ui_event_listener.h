#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/scene/script_behaviour.h"

namespace orn::engine {
class SceneObject;
}

namespace orn::ui {

// What the UI camera tells a scene object, passed on to callbacks. The class-wide hooks see
// every click and every press start on any listener before its own callback does.
class UIEventListener : public engine::ScriptBehaviour {
public:
    std::string_view typeName() const override { return "UIEventListener"; }
    bool isKindOf(std::string_view type) const override {
        return type == "UIEventListener" || ScriptBehaviour::isKindOf(type);
    }

    using ObjectCall = std::function<void(engine::SceneObject&)>;
    using FlagCall = std::function<void(engine::SceneObject&, bool)>;
    using VectorCall = std::function<void(engine::SceneObject&, glm::vec2)>;
    using ObjectPairCall = std::function<void(engine::SceneObject&, engine::SceneObject*)>;

    static inline ObjectCall OnAnyUIClick;
    static inline ObjectCall OnAnyUIPress;

    ObjectCall onSubmit, onClick, onDoubleClick, onDragStart, onDragEnd, onDragOver, onDragOut;
    FlagCall onHover, onPress, onSelect;
    VectorCall onDrag;
    std::function<void(engine::SceneObject&, float)> onScroll;
    ObjectPairCall onDrop;
    std::function<void(engine::SceneObject&, int)> onKey;
    FlagCall onTooltip;

    // The listener of the object, added when it has none.
    static std::shared_ptr<UIEventListener> Get(engine::SceneObject& object);

    // The notifications: the hooks first, then the callback; a click reaches onClick only while
    // the object's collider is enabled (or it has none).
    void OnClick();
    void OnDoubleClick();
    void OnPress(bool pressed);
    void OnHover(bool over);
    void OnSelect(bool selected);
    void OnDrag(glm::vec2 delta);
    void OnDrop(engine::SceneObject* dropped);
    void OnScroll(float delta);
    void OnKey(int key);
    void OnSubmit();
};

}  // namespace orn::ui
