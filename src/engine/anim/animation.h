#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_modes.h"
#include "engine/anim/animation_state.h"
#include "engine/render/bounds.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/object_enumerator.h"

namespace orn::engine {

// The legacy animation component: clips held as named states, in the order added, played
// with the engine's frame time. Each frame (update) the enabled states advance by
// Time::deltaTime() times their speed, fades move their weights, states past the end of
// a clip that does not loop stop, queued plays whose turn has come start, and the result
// is sampled: the weight each state gets after layering and its clip time.
//
// Layering: higher layers take their weight first; a layer whose weights add up to more
// than what is left is scaled down to it; lower layers share what remains. Additive
// states add their own weight on top.
class Animation : public Behaviour {
public:
    std::string_view typeName() const override { return "Animation"; }

    // Seconds a cross-fade or blend takes unless told otherwise.
    static constexpr float kFadeLength = 0.3f;

    // Adds the clip as the state `name`, replacing a state of that name. A null clip is
    // refused (logged).
    void addClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    // A new clip `name` made of frames firstFrame to lastFrame of `clip` (at its frame
    // rate), one frame longer with addLoopFrame. Frames outside the clip throw
    // std::invalid_argument; a null clip is refused (logged).
    void addClip(std::shared_ptr<AnimationClip> clip, const std::string& name, int firstFrame, int lastFrame,
                 bool addLoopFrame = false);
    // Removes the state and its queued copies.
    void removeClip(std::string_view name);
    // Removes every state that plays `clip`.
    void removeClip(const std::shared_ptr<AnimationClip>& clip);
    // nullptr when there is no such state.
    std::shared_ptr<AnimationState> state(std::string_view name) const;
    // The added states and the queued copies that wait or play.
    const std::vector<std::shared_ptr<AnimationState>>& states() const { return states_; }
    // Added clips; queued copies do not count.
    int clipCount() const;
    // The clip of state `name`; nullptr when there is none.
    std::shared_ptr<AnimationClip> getClip(std::string_view name) const;
    // Steps over states() as they are now (weakly: a state removed later is skipped).
    std::shared_ptr<ObjectEnumerator> getEnumerator() const;

    // The default clip, which play() without a name plays (its state must have been added).
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<AnimationClip> clip) { clip_ = std::move(clip); }
    // Plays the default clip on the first frame the component runs.
    bool playAutomatically() const { return playAutomatically_; }
    void setPlayAutomatically(bool on) { playAutomatically_ = on; }
    // The wrap mode of states whose own is Default.
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(int mode) { wrapMode_ = wrapModeOf(mode); }
    bool animatePhysics() const { return animatePhysics_; }
    void setAnimatePhysics(bool on) { animatePhysics_ = on; }
    // Kept for the scene; a headless engine animates whatever the setting.
    AnimationCullingType cullingType() const { return cullingType_; }
    void setCullingType(int type) { cullingType_ = cullingTypeOf(type); }
    const Bounds& localBounds() const { return localBounds_; }
    void setLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }

    // Plays the state abruptly at full weight, stopping the others of its layer (or all);
    // a state already playing goes on from where it is. False (logged) when there is no
    // such state; play() without a name plays the default clip.
    bool play(PlayMode mode = PlayMode::StopSameLayer);
    bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the state in to full weight over fadeLength seconds and the others of its
    // layer (or all) out, stopping them once they reach 0.
    void crossFade(std::string_view name, float fadeLength = kFadeLength, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the state's weight to targetWeight over fadeLength, starting it if it was
    // stopped; the others are left alone.
    void blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = kFadeLength);
    // Plays a copy of the state: at once (PlayNow) or once every state it would stop has
    // finished (CompleteOthers, in the order queued). The copy is removed when it stops.
    // nullptr (logged) when there is no such state.
    std::shared_ptr<AnimationState> playQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                                               PlayMode mode = PlayMode::StopSameLayer);
    // As playQueued, cross-fading into the copy; a waiting one starts fadeLength before
    // the others end, so that the fade ends with them.
    std::shared_ptr<AnimationState> crossFadeQueued(std::string_view name, float fadeLength = kFadeLength,
                                                    QueueMode queue = QueueMode::CompleteOthers,
                                                    PlayMode mode = PlayMode::StopSameLayer);
    // Stops and rewinds every state (the queue is dropped) or one state and its copies.
    void stop();
    void stop(std::string_view name);
    void rewind();
    void rewind(std::string_view name);
    // Applies the states where they are, without advancing them.
    void sample();
    // Puts the enabled states of the layer at one point of their clips: the weighted
    // mean of where they are.
    void syncLayer(int layer);
    bool isPlaying() const;
    // The state or a copy of it plays.
    bool isPlaying(std::string_view name) const;

    void start() override;
    void update() override;

    // The copy has states of its own, with the same clips and settings.
    std::shared_ptr<Object> copy() const override;

private:
    struct Queued {
        std::shared_ptr<AnimationState> copy;
        PlayMode mode;
        float fadeLength;  // < 0: played, not cross-faded
    };

    std::shared_ptr<AnimationState> queueCopy(std::string_view name, QueueMode queue, PlayMode mode, float fadeLength);
    void begin(const Queued& entry);
    // Whether a state the entry would stop plays on for longer than it may overlap.
    bool blocked(const Queued& entry) const;
    void playState(AnimationState& state, PlayMode mode);
    void crossFadeState(AnimationState& state, float fadeLength, PlayMode mode);
    // The states the mode stops for `state`, which it leaves out.
    template <class Visit>
    void forEachOther(const AnimationState& state, PlayMode mode, Visit&& visit);
    WrapMode resolved(const AnimationState& state) const;
    // Steps the state by dt; true when it reached the end of a clip that does not loop.
    bool advance(AnimationState& state, float dt) const;
    // Drops the copies that played and stopped.
    void dropFinishedCopies();
    std::shared_ptr<AnimationState> findOrWarn(std::string_view name, std::string_view what) const;

    std::vector<std::shared_ptr<AnimationState>> states_;
    std::deque<Queued> queue_;
    std::shared_ptr<AnimationClip> clip_;
    bool playAutomatically_ = true;
    WrapMode wrapMode_ = WrapMode::Default;
    bool animatePhysics_ = false;
    AnimationCullingType cullingType_ = AnimationCullingType::AlwaysAnimate;
    Bounds localBounds_;
};

}  // namespace orn::engine
