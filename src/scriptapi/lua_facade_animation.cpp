// Lua glue: the legacy animation facade.

#include "engine/animation.h"
#include "engine/animation_clip.h"
#include "engine/animation_state.h"
#include "lua/object.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_scriptapi.h"

namespace orn::scriptapi::glue {

void registerAnimationFacade(lua_State* L) {
    using engine::Animation;
    using ClipPtr = std::shared_ptr<engine::AnimationClip>;
    FacadeBuilder<Animation>(L, "AnimationEx", "BehaviourEx")
        .property("clip", &Animation::clip, [](Animation& a, const ClipPtr& clip) { a.setClip(clip); })
        .property("Item", [](const Animation& a, const std::string& name) { return a.state(name); })
        .method("AddClip", {"clip", "newName"},
                [](Animation& a, const ClipPtr& clip, const std::string& name) { a.addClip(clip, name); })
        .method("RemoveClip", {"clipName"}, [](Animation& a, const std::string& name) { a.removeClip(name); })
        .method("GetClipCount", &Animation::clipCount)
        .method("GetState", {"name"}, [](const Animation& a, const std::string& name) { return a.state(name); });
}

}  // namespace orn::scriptapi::glue
