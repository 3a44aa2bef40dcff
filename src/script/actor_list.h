#pragma once
// The list of actors a scene preloads, filled and read by the scripts: a behaviour
// component placed on a scene object, plain data apart from AddActorData.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/scene/behaviour.h"

namespace orn {

using AnimationClipPtr = std::shared_ptr<engine::AnimationClip>;

class LuaCreateActorList : public engine::Behaviour {
public:
    // One actor to preload.
    class actorData : public HostObject {
    public:
        std::string actorName;
        int32_t sorceId = 0;
        glm::vec3 bornPos{0.0f};
        std::vector<AnimationClipPtr> animationClipLists;
    };
    using ActorDataPtr = std::shared_ptr<actorData>;

    std::string_view typeName() const override { return "LuaCreateActorList"; }

    // A nil item is refused with a log line: readers of the list expect entries.
    void AddActorData(const ActorDataPtr& item);

    int32_t getCurSelfPlayerSourceId() const { return curSelfPlayerSourceId; }
    void setCurSelfPlayerSourceId(int32_t id) { curSelfPlayerSourceId = id; }
    const std::vector<ActorDataPtr>& getLoadActorLists() const { return preLoadActorLists; }
    int32_t getActorListCount() const { return static_cast<int32_t>(preLoadActorLists.size()); }

    int32_t curSelfPlayerSourceId = 0;
    std::vector<ActorDataPtr> preLoadActorLists;
    std::vector<AnimationClipPtr> _npctempListClips;
    std::vector<float> luaPauseTimeList;
};

}  // namespace orn
