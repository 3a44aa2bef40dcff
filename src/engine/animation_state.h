#pragma once

#include <memory>
#include <string>

#include "engine/animation_clip.h"
#include "engine/host_object.h"

namespace orn::engine {

// One clip of a legacy Animation under its state name, with its playback settings.
class AnimationState : public HostObject {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
        : name_(std::move(name)), clip_(std::move(clip)) {}

    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    // Playback rate: 1 is normal, negative plays backwards.
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }

private:
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    float speed_ = 1.0f;
};

}  // namespace orn::engine
