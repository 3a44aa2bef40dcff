#pragma once

#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_modes.h"
#include "engine/host_object.h"

namespace orn::engine {

// One clip of a legacy Animation under its state name, with its playback: where it is
// (time), how fast it goes, how much it counts (weight) and whether it plays (enabled).
// The Animation advances enabled states every frame and applies them when it samples.
class AnimationState : public HostObject {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
        : name_(std::move(name)), clip_(std::move(clip)) {}

    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }

    // Playback rate: 1 is normal, negative plays backwards.
    float speed() const { return speed_; }
    void setSpeed(float speed);
    // Seconds since the state started; it keeps counting past the end of a looping clip
    // (clipTime() is where in the clip that is).
    float time() const { return time_; }
    void setTime(float seconds);
    // time() in lengths of the clip; a clip of no length is always at 0.
    float normalizedTime() const;
    void setNormalizedTime(float lengths);
    float weight() const { return weight_; }
    // Cancels a fade under way.
    void setWeight(float weight);
    // Whether the state plays; turning it off pauses it where it is.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(int mode) { wrapMode_ = wrapModeOf(mode); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    AnimationBlendMode blendMode() const { return blendMode_; }
    void setBlendMode(int mode) { blendMode_ = blendModeOf(mode); }

    // Where time() falls in the clip under `mode` (Default resolved by the caller).
    float clipTime(WrapMode mode) const;
    // What the Animation's last sample applied of this state: its share of the weight
    // after layering (0 when it did not play) and the clip time.
    float appliedWeight() const { return appliedWeight_; }
    float appliedTime() const { return appliedTime_; }

    // A copy made for a queued play: named "<name> - Queued Clone", stopped at time 0.
    bool isQueuedCopy() const { return !sourceName_.empty(); }
    // The state a queued copy was made of ("" for an added clip).
    const std::string& sourceName() const { return sourceName_; }

private:
    friend class Animation;

    // A state with the settings of `settings` (speed, wrap mode, layer, blend mode), stopped at 0.
    AnimationState(const AnimationState& settings, std::string name, std::string sourceName);

    // Moves the weight linearly to `target` over `seconds`; at once for no time. With
    // stop, the state stops once the weight is down to 0.
    void fadeTo(float target, float seconds, bool stop);
    // The fade's share of dt; true when the state is to stop now.
    bool advanceFade(float dt);
    // Stopped and rewound, fade dropped.
    void stop();

    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    std::string sourceName_;
    float speed_ = 1.0f;
    float time_ = 0.0f;
    float weight_ = 0.0f;
    bool enabled_ = false;
    WrapMode wrapMode_ = WrapMode::Default;
    int layer_ = 0;
    AnimationBlendMode blendMode_ = AnimationBlendMode::Blend;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second; 0 while not fading
    bool stopWhenFaded_ = false;
    bool started_ = false;  // a queued copy that has begun playing
    float appliedWeight_ = 0.0f;
    float appliedTime_ = 0.0f;
};

}  // namespace orn::engine
