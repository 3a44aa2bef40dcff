#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation_state.h"
#include "engine/behaviour.h"

namespace orn::engine {

// The legacy animation component: clips held as named states, in the order added.
class Animation : public Behaviour {
public:
    std::string_view typeName() const override { return "Animation"; }

    // Adds the clip as the state `name`, replacing a state of that name. A null clip is
    // refused (logged).
    void addClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    void removeClip(std::string_view name);
    // nullptr when there is no such state.
    std::shared_ptr<AnimationState> state(std::string_view name) const;
    const std::vector<std::shared_ptr<AnimationState>>& states() const { return states_; }
    int clipCount() const { return static_cast<int>(states_.size()); }

    // The default clip.
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<AnimationClip> clip) { clip_ = std::move(clip); }

    // The copy has states of its own, with the same clips and speeds.
    std::shared_ptr<Object> copy() const override;

private:
    std::vector<std::shared_ptr<AnimationState>> states_;
    std::shared_ptr<AnimationClip> clip_;
};

}  // namespace orn::engine
