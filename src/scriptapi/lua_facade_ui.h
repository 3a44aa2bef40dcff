#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "core/delegate.h"
#include "engine/scene/scene_object.h"
#include "scriptapi/core.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/facade_values.h"

struct lua_State;

namespace orn::ui {
class UIRect;
class UITools;
}  // namespace orn::ui

namespace orn::scriptapi::glue {

// A script's callback in a toolkit slot: called with the scene object's id (registered under
// the id the callback was set with) and the event's own values.
// Other objects go as ids too (nil for none), a 2-vector as its x and y.
struct ScriptSlot {
    std::shared_ptr<OrnDelegate> delegate;
    int32_t owner;

    template <class... Extra>
    void operator()(engine::SceneObject& object, Extra... extra) const {
        Values values{Value(idOf(&object))};
        (append(values, extra), ...);
        delegate->call(values);
    }
    // A class-wide callback about no object.
    template <class... Extra>
    void operator()(Extra... extra) const {
        Values values;
        (append(values, extra), ...);
        delegate->call(values);
    }

private:
    Value idOf(engine::SceneObject* object) const {
        return object ? Value(Core::AddDependentObject(owner, object->sharedAs<engine::SceneObject>())) : Value();
    }
    void append(Values& values, engine::SceneObject* object) const { values.push_back(idOf(object)); }
    void append(Values& values, glm::vec2 v) const {
        values.push_back(Value(v.x));
        values.push_back(Value(v.y));
    }
    template <class V>
    void append(Values& values, V v) const {
        values.push_back(Value(v));
    }
};

// The delegate a slot value stands for: a delegate passes as it is, a function gets one.
std::shared_ptr<OrnDelegate> delegateOf(const Value& value);

// The script delegate held in a callback slot, or null.
template <class Fn>
std::shared_ptr<OrnDelegate> slotDelegate(const Fn& slot) {
    const ScriptSlot* held = slot.template target<ScriptSlot>();
    return held ? held->delegate : nullptr;
}
// Stores a script callback (nil empties the slot).
template <class Fn>
void storeSlot(Fn& slot, Owner owner, const Value& value) {
    if (value.isNil())
        slot = nullptr;
    else
        slot = ScriptSlot{delegateOf(value), owner.id};
}

void registerUIToolFacades(lua_State* L);
void registerUIWidgetFacades(lua_State* L);
void registerUICameraFacade(lua_State* L);
// More of UIToolsEx: building, activating, layering, ordering and placing UI objects.
void describeUIToolsObjects(FacadeBuilder<ui::UITools>& b);
// More of UIRectEx: the anchors, the scene-object anchor forms, the camera and root it answers.
void describeUIRectMembers(FacadeBuilder<ui::UIRect>& b);

}  // namespace orn::scriptapi::glue
