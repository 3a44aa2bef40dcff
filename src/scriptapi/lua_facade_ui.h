#pragma once

#include <memory>

#include "core/delegate.h"
#include "engine/scene/scene_object.h"
#include "scriptapi/core.h"

struct lua_State;

namespace orn::scriptapi::glue {

// A script's callback in a toolkit slot: called with the scene object's id (registered under
// the id the callback was set with) and the event's own values.
struct ScriptSlot {
    std::shared_ptr<OrnDelegate> delegate;
    int32_t owner;

    template <class... Extra>
    void operator()(engine::SceneObject& object, Extra... extra) const {
        delegate->call(
            Values{Value(Core::AddDependentObject(owner, object.sharedAs<engine::SceneObject>())), Value(extra)...});
    }
};

// The delegate a slot value stands for: a delegate passes as it is, a function gets one.
std::shared_ptr<OrnDelegate> delegateOf(const Value& value);

void registerUIToolFacades(lua_State* L);
void registerUIWidgetFacades(lua_State* L);

}  // namespace orn::scriptapi::glue
