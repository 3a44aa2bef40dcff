/*
 * Forwards each request to whichever of two shared component pointers the constructor filled; the
 * other stays null, so the null checks in the methods select the backend. Over an animator, the
 * length, loop and playing queries look at the state being entered and at the current one, while
 * over the legacy component they go by clip or state name. The loop test in loops() serves both
 * getAniLoop() and quietLayer(), and legacy() is the gate for the two calls that throw instead of
 * answering null.
 */
#include "scene/orn_animation.h"

#include <stdexcept>

#include "core/log.h"
#include "engine/scene/transform.h"

namespace orn::scene {

OrnAnimation::OrnAnimation(std::shared_ptr<engine::Animation> animation) : animation_(std::move(animation)) {
    if (!animation_) OrnLog::LogError("OrnAnimation 请指派正确的Animation, 当前为null", OrnLog::LogType::Other);
}

OrnAnimation::OrnAnimation(std::shared_ptr<engine::Animator> animator) : animator_(std::move(animator)) {
    if (!animator_) OrnLog::LogError("OrnAnimation 请指派正确的Animator, 当前为null", OrnLog::LogType::Other);
}

void OrnAnimation::playAnimation(const std::string& aniName) {
    if (animation_) animation_->play(aniName);
    if (animator_) animator_->play(aniName);
}

std::shared_ptr<engine::AnimationState> OrnAnimation::playAnimationQueued(const std::string& animation,
                                                                          engine::QueueMode queue,
                                                                          engine::PlayMode mode) {
    return animation_ ? animation_->playQueued(animation, queue, mode) : nullptr;
}

bool OrnAnimation::animationExist(const std::string& aniName) const {
    // An animator is not asked: every name counts as existing, so true here does not promise that
    // the animator has such a state.
    if (animator_) return true;
    return animation_ && animation_->getClip(aniName);
}

void OrnAnimation::setSpeed(float speed) {
    if (animator_) animator_->setSpeed(speed);
    if (animation_)
        for (const auto& state : animation_->states()) state->setSpeed(speed);
}

void OrnAnimation::setSpeed(float speed, const std::string& aniName) {
    if (!animation_) return;
    // The speed goes to this one state; a name without a state is ignored.
    if (auto state = animation_->state(aniName)) state->setSpeed(speed);
}

void OrnAnimation::crossFade(const std::string& aniName, float fadeLength, engine::PlayMode mode) {
    // The state is looked up first, so an unknown name leaves whatever is playing untouched.
    if (animation_ && animation_->state(aniName)) animation_->crossFade(aniName, fadeLength, mode);
}

std::shared_ptr<engine::AnimationState> OrnAnimation::crossFadeQueued(const std::string& aniName, float fadeLength,
                                                                      engine::QueueMode queue, engine::PlayMode mode) {
    return animation_ ? animation_->crossFadeQueued(aniName, fadeLength, queue, mode) : nullptr;
}

// A state left at Default takes the component's wrap mode, so Default on a Loop component counts
// as looping. Dereferences animation_ unchecked: callers must pass a state that came from it, as
// getAniLoop() and quietLayer() do.
bool OrnAnimation::loops(const engine::AnimationState& state) const {
    const auto mode = state.wrapMode() == engine::WrapMode::Default ? animation_->wrapMode() : state.wrapMode();
    return mode == engine::WrapMode::Loop;
}

float OrnAnimation::getAniLength(const std::string& aniName) const {
    if (animator_) {
        // The state being entered is asked before the current one. While moving from "run" to
        // "attack", "attack" gives the next state's length, "run" the current one's, and any other
        // name 0.
        const auto next = animator_->nextStateInfo();
        if (next.isName(aniName)) return next.length;
        const auto current = animator_->currentStateInfo();
        return current.isName(aniName) ? current.length : 0.0f;
    }
    auto clip = animation_ ? animation_->getClip(aniName) : nullptr;
    return clip ? clip->length() : 0.0f;
}

bool OrnAnimation::getAniLoop(const std::string& aniName) const {
    if (animator_) {
        const auto next = animator_->nextStateInfo();
        if (next.isName(aniName)) return next.loop;
        const auto current = animator_->currentStateInfo();
        return current.isName(aniName) && current.loop;
    }
    // The legacy answer comes from the state, not the clip, because the wrap mode that loops()
    // resolves is held there.
    auto state = animation_ ? animation_->state(aniName) : nullptr;
    return state && loops(*state);
}

bool OrnAnimation::isPlaying(const std::string& aniName) const {
    if (animator_) {
        const auto next = animator_->nextStateInfo();
        // A nonzero hash marks a transition under way, and then only the state being entered
        // counts: from "run" to "attack", "run" already answers false.
        if (next.fullPathHash != 0) return next.name == aniName;
        // No transition under way: the current state of that name that has not reached its end.
        const auto current = animator_->currentStateInfo();
        // Normalized time reaches 1 after one full pass: a state that does not loop is playing at
        // 0.8 and over at 1.0, while a looping one still counts at 3.2.
        return current.isName(aniName) && (current.loop || current.normalizedTime < 1.0f);
    }
    return animation_ && animation_->isPlaying(aniName);
}

// The operation name only goes into the exception text, so that a script error shows which call
// was refused.
const engine::Animation& OrnAnimation::legacy(const char* operation) const {
    if (!animation_)
        throw std::logic_error(std::string("OrnAnimation.") + operation + " needs a legacy animation component");
    return *animation_;
}

std::shared_ptr<engine::AnimationState> OrnAnimation::getAnimationState(const std::string& aniName) const {
    return legacy("getAnimationState").state(aniName);
}

std::shared_ptr<engine::Transform> OrnAnimation::getBone(const std::string& path) const {
    // The gate comes before the path test, so even an empty path throws when there is no legacy
    // component.
    engine::Transform& own = legacy("getBone").transform();
    if (path.empty()) return own.sharedAs<engine::Transform>();
    engine::Transform* found = own.find(path);
    return found ? found->sharedAs<engine::Transform>() : nullptr;
}

void OrnAnimation::setLayerAndWeight(const std::string& aniName, int layer, int weight,
                                     engine::AnimationBlendMode blendModel) {
    auto state = animation_ ? animation_->state(aniName) : nullptr;
    if (!state) return;
    state->setLayer(layer);
    state->setWeight(static_cast<float>(weight));
    state->setBlendMode(static_cast<int>(blendModel));
}

void OrnAnimation::quietLayer(int layer, bool loopingOnly) {
    if (!animation_) return;
    const auto states = animation_->states();  // stopping drops queued copies from the list
    for (const auto& state : states) {
        // Loop modes matter only when loopingOnly is set; otherwise each state on the layer is
        // silenced.
        if (state->layer() != layer || (loopingOnly && !loops(*state))) continue;
        // stop() goes by name, so weight and enabled flag are cleared on the state at hand as
        // well.
        animation_->stop(state->name());
        state->setWeight(0);
        state->setEnabled(false);
    }
}

}  // namespace orn::scene
