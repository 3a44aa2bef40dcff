/*
 * Plays clips as weighted states and works out each frame how much every state contributes. Calls
 * to play, fade or queue change flags, weights and lists; update then moves time and fades,
 * removes spent copies, starts waiting entries and ends in sample, which stores the applied time
 * and weight in the states. A queued play is a copy that sits in states_ from the moment it is
 * queued and also in queue_ until it begins, so code that removes states must keep both lists in
 * step.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/time.h"

namespace orn::engine {

void Animation::addClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
    if (!clip) {
        Log::error(fmt::format("Animation of '{}': no clip to add as '{}'", this->name(), name));
        return;
    }
    removeClip(name);
    states_.push_back(std::make_shared<AnimationState>(name, std::move(clip)));
}

void Animation::addClip(std::shared_ptr<AnimationClip> clip, const std::string& name, int firstFrame, int lastFrame,
                        bool addLoopFrame) {
    if (!clip) return addClip(nullptr, name);
    float rate = clip->frameRate();
    // Rounded, because length times rate can fall just below a whole number and truncation would
    // lose the last frame.
    int frames = static_cast<int>(std::lround(clip->length() * rate));
    if (firstFrame < 0 || lastFrame < firstFrame || lastFrame > frames)
        throw std::invalid_argument(fmt::format("frames {} to {} are not within the {} frames of clip '{}'", firstFrame,
                                                lastFrame, frames, clip->name()));
    // At 30 frames a second, frames 10 to 20 last 10/30 s, or 11/30 s with the loop frame.
    auto part = AnimationClip::create(name, static_cast<float>(lastFrame - firstFrame + (addLoopFrame ? 1 : 0)) / rate);
    part->setFrameRate(rate);
    addClip(std::move(part), name);
}

void Animation::removeClip(std::string_view name) {
    // Waiting copies must leave the queue too, or update would later begin a copy that is no
    // longer in states_.
    std::erase_if(queue_, [&](const Queued& q) { return q.copy->sourceName() == name; });
    std::erase_if(states_, [&](const auto& s) { return s->name() == name || s->sourceName() == name; });
}

void Animation::removeClip(const std::shared_ptr<AnimationClip>& clip) {
    // Names are collected first, since removeClip(name) erases from states_ and would upset this
    // loop. Queued copies are skipped because they go with their source.
    std::vector<std::string> names;
    for (const auto& s : states_)
        if (s->clip() == clip && !s->isQueuedCopy()) names.push_back(s->name());
    for (const auto& name : names) removeClip(name);
}

std::shared_ptr<AnimationState> Animation::state(std::string_view name) const {
    auto found = std::ranges::find_if(states_, [&](const auto& s) { return s->name() == name; });
    return found == states_.end() ? nullptr : *found;
}

int Animation::clipCount() const {
    return static_cast<int>(std::ranges::count_if(states_, [](const auto& s) { return !s->isQueuedCopy(); }));
}

std::shared_ptr<AnimationClip> Animation::getClip(std::string_view name) const {
    auto found = state(name);
    return found ? found->clip() : nullptr;
}

std::shared_ptr<ObjectEnumerator> Animation::getEnumerator() const {
    return std::make_shared<ObjectEnumerator>(std::vector<std::weak_ptr<HostObject>>(states_.begin(), states_.end()));
}

std::shared_ptr<AnimationState> Animation::findOrWarn(std::string_view name, std::string_view what) const {
    auto found = state(name);
    if (!found) Log::warning(fmt::format("Animation of '{}': no state '{}' to {}", this->name(), name, what));
    return found;
}

bool Animation::play(PlayMode mode) {
    // Matches by clip pointer, not by name; the first state added wins if several share the clip,
    // and a null default clip matches nothing.
    auto found = std::ranges::find_if(states_, [&](const auto& s) { return clip_ && s->clip() == clip_; });
    if (found == states_.end()) {
        Log::warning(fmt::format("Animation of '{}': the default clip is not among its states", name()));
        return false;
    }
    playState(**found, mode);
    return true;
}

bool Animation::play(std::string_view name, PlayMode mode) {
    auto found = findOrWarn(name, "play");
    if (found) playState(*found, mode);
    return found != nullptr;
}

void Animation::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    if (auto found = findOrWarn(name, "cross-fade")) crossFadeState(*found, fadeLength, mode);
}

void Animation::blend(std::string_view name, float targetWeight, float fadeLength) {
    auto found = findOrWarn(name, "blend");
    if (!found) return;
    // A stopped state fades up from 0; one that is already playing fades from its present weight,
    // so there is no jump.
    if (!found->enabled()) {
        found->enabled_ = true;
        found->weight_ = 0.0f;
    }
    found->fadeTo(targetWeight, fadeLength, false);
}

std::shared_ptr<AnimationState> Animation::playQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    // The negative length marks a plain play for begin.
    return queueCopy(name, queue, mode, -1.0f);
}

std::shared_ptr<AnimationState> Animation::crossFadeQueued(std::string_view name, float fadeLength, QueueMode queue,
                                                           PlayMode mode) {
    // Clamped so that a negative length from the caller is not taken for the plain-play mark.
    return queueCopy(name, queue, mode, std::max(fadeLength, 0.0f));
}

std::shared_ptr<AnimationState> Animation::queueCopy(std::string_view name, QueueMode queue, PlayMode mode,
                                                     float fadeLength) {
    auto source = findOrWarn(name, "queue");
    if (!source) return nullptr;
    // The copy of a copy is a copy of the state it came from.
    if (source->isQueuedCopy()) source = state(source->sourceName());
    // Copies of one state share a name: two of "walk" are both "walk - Queued Clone", and state()
    // finds the earlier one.
    auto copy = std::shared_ptr<AnimationState>(
        new AnimationState(*source, source->name() + " - Queued Clone", source->name()));
    // Listed while still waiting, so scripts and blocked can see it; started_ being unset keeps
    // dropFinishedCopies from removing it.
    states_.push_back(copy);
    Queued entry{copy, mode, fadeLength};
    if (queue == QueueMode::PlayNow)
        begin(entry);
    else
        queue_.push_back(std::move(entry));
    return copy;
}

void Animation::begin(const Queued& entry) {
    entry.copy->started_ = true;
    if (entry.fadeLength < 0.0f)
        playState(*entry.copy, entry.mode);
    else
        crossFadeState(*entry.copy, entry.fadeLength, entry.mode);
}

// An enabled state in the entry's reach blocks it while more playing time is left than the fade
// may overlap. A 2 s clip at 1.5 s and speed 1 has 0.5 s left, which blocks a 0.3 s cross-fade; at
// 1.8 s it no longer does. Played backwards, the time left is counted down to 0.
bool Animation::blocked(const Queued& entry) const {
    float overlap = std::max(entry.fadeLength, 0.0f);
    for (const auto& s : states_) {
        if (s == entry.copy || !s->enabled()) continue;
        if (entry.mode == PlayMode::StopSameLayer && s->layer() != entry.copy->layer()) continue;
        // Stays infinite for a wrap mode other than Once and for speed 0: such a state holds the
        // entry back until something stops it.
        float remaining = std::numeric_limits<float>::infinity();
        if (resolved(*s) == WrapMode::Once && s->speed() != 0.0f)
            remaining = s->speed() > 0.0f ? (s->length() - s->time()) / s->speed() : s->time() / -s->speed();
        if (remaining > overlap) return true;
    }
    return false;
}

template <class Visit>
void Animation::forEachOther(const AnimationState& state, PlayMode mode, Visit&& visit) {
    // The visitor must not add or remove states, as this loop runs over states_ itself.
    for (const auto& s : states_)
        if (s.get() != &state && (mode == PlayMode::StopAll || s->layer() == state.layer())) visit(*s);
}

void Animation::playState(AnimationState& state, PlayMode mode) {
    forEachOther(state, mode, [](AnimationState& other) {
        if (other.enabled()) other.stop();
    });
    // Must come before the drop below, which would otherwise remove the state when it is a copy
    // that has already started.
    state.enabled_ = true;
    state.setWeight(1.0f);
    // Cancels the stop that an earlier cross-fade may have planned for this state.
    state.stopWhenFaded_ = false;
    dropFinishedCopies();
}

void Animation::crossFadeState(AnimationState& state, float fadeLength, PlayMode mode) {
    if (fadeLength <= 0.0f) return playState(state, mode);
    forEachOther(state, mode, [&](AnimationState& other) {
        // The others stay enabled while they fade, so they still count in sample and blocked.
        if (other.enabled()) other.fadeTo(0.0f, fadeLength, true);
    });
    if (!state.enabled()) {
        state.enabled_ = true;
        state.weight_ = 0.0f;
    }
    state.fadeTo(1.0f, fadeLength, false);
}

void Animation::stop() {
    queue_.clear();
    for (const auto& s : states_) s->stop();
    // Removes waiting copies as well, which dropFinishedCopies would keep.
    std::erase_if(states_, [](const auto& s) { return s->isQueuedCopy(); });
}

void Animation::stop(std::string_view name) {
    std::erase_if(queue_, [&](const Queued& q) { return q.copy->sourceName() == name; });
    for (const auto& s : states_)
        if (s->name() == name || s->sourceName() == name) s->stop();
    std::erase_if(states_, [&](const auto& s) { return s->sourceName() == name; });
    // Catches the case where name is a started copy's own name, which the sourceName test above
    // does not match.
    dropFinishedCopies();
}

void Animation::rewind() {
    for (const auto& s : states_) s->time_ = 0.0f;
}

void Animation::rewind(std::string_view name) {
    for (const auto& s : states_)
        if (s->name() == name || s->sourceName() == name) s->time_ = 0.0f;
}

// Falls back from the state's mode to the component's and then to Once, so callers never get
// Default.
WrapMode Animation::resolved(const AnimationState& state) const {
    WrapMode mode = state.wrapMode() == WrapMode::Default ? wrapMode_ : state.wrapMode();
    return mode == WrapMode::Default ? WrapMode::Once : mode;
}

bool Animation::advance(AnimationState& state, float dt) const {
    state.time_ += dt * state.speed();
    if (resolved(state) != WrapMode::Once) return false;
    // Backwards play ends at 0: from 0.1 s at speed -1, a step of 0.2 s reaches -0.1 and ends. A
    // backwards state therefore has to begin above 0, or its first step ends it.
    return state.speed() >= 0.0f ? state.time_ >= state.length() : state.time_ <= 0.0f;
}

void Animation::dropFinishedCopies() {
    // started_ is set in begin alone, so added states and waiting copies survive although they are
    // disabled.
    std::erase_if(states_, [](const auto& s) { return s->started_ && !s->enabled(); });
}

void Animation::sample() {
    std::map<int, float, std::greater<>> layerWeights;
    for (const auto& s : states_)
        if (s->enabled() && s->blendMode() == AnimationBlendMode::Blend) layerWeights[s->layer()] += s->weight();
    // The share of its own weight each layer keeps, higher layers first.
    std::map<int, float> scale;
    float remaining = 1.0f;
    // The map runs from the highest layer down. If layer 1 sums to 0.6 and layer 0 to 1.0, layer 1
    // keeps its weights and layer 0 is scaled by 0.4, so a state of weight 0.5 there gets 0.2.
    // Sums below what remains are not scaled up.
    for (auto [layer, sum] : layerWeights) {
        float take = std::min(sum, remaining);
        scale[layer] = sum > 0.0f ? take / sum : 0.0f;
        remaining -= take;
    }
    for (const auto& s : states_) {
        s->appliedTime_ = s->clipTime(resolved(*s));
        if (!s->enabled())
            s->appliedWeight_ = 0.0f;
        else if (s->blendMode() == AnimationBlendMode::Additive)
            s->appliedWeight_ = s->weight();
        else
            s->appliedWeight_ = s->weight() * scale[s->layer()];
    }
}

// Positions are compared as fractions of each clip. A 2 s clip at 1 s with weight 3 and a 4 s clip
// at 1 s with weight 1 give (0.5 * 3 + 0.25) / 4 = 0.4375, which puts them at 0.875 s and 1.75 s.
void Animation::syncLayer(int layer) {
    float weighted = 0.0f, weights = 0.0f, plain = 0.0f;
    int count = 0;
    for (const auto& s : states_) {
        if (!s->enabled() || s->layer() != layer || s->length() <= 0.0f) continue;
        float at = s->clipTime(resolved(*s)) / s->length();
        weighted += at * s->weight();
        weights += s->weight();
        plain += at;
        ++count;
    }
    if (count == 0) return;
    // With all weights at 0 the plain mean stands in, avoiding a division by zero.
    float at = weights > 0.0f ? weighted / weights : plain / static_cast<float>(count);
    for (const auto& s : states_)
        if (s->enabled() && s->layer() == layer) s->time_ = at * s->length();
}

bool Animation::isPlaying() const {
    return std::ranges::any_of(states_, [](const auto& s) { return s->enabled(); });
}

bool Animation::isPlaying(std::string_view name) const {
    return std::ranges::any_of(
        states_, [&](const auto& s) { return s->enabled() && (s->name() == name || s->sourceName() == name); });
}

void Animation::start() {
    if (playAutomatically_ && clip_) play();
}

void Animation::update() {
    float dt = Time::deltaTime();
    for (const auto& s : states_) {
        if (!s->enabled()) continue;
        bool ended = advance(*s, dt);
        // advanceFade stands on the left so that the fade still steps when the clip has ended.
        // stop does not erase here; that waits until the loop is over.
        if (s->advanceFade(dt) || ended) s->stop();
    }
    dropFinishedCopies();
    // Only the front entry is tested, so a blocked one also holds back those behind it, even on
    // other layers. An entry begun here is enabled and can block the next.
    while (!queue_.empty() && !blocked(queue_.front())) {
        Queued entry = std::move(queue_.front());
        queue_.pop_front();
        begin(entry);
    }
    // Comes last so that states begun in this frame are included.
    sample();
}

std::shared_ptr<Object> Animation::copy() const {
    auto animation = std::make_shared<Animation>();
    animation->clip_ = clip_;
    animation->playAutomatically_ = playAutomatically_;
    animation->wrapMode_ = wrapMode_;
    animation->animatePhysics_ = animatePhysics_;
    animation->cullingType_ = cullingType_;
    animation->localBounds_ = localBounds_;
    // Queued copies and the queue stay behind; the clips themselves are shared, not duplicated.
    for (const auto& s : states_)
        if (!s->isQueuedCopy())
            animation->states_.push_back(std::shared_ptr<AnimationState>(new AnimationState(*s, s->name(), "")));
    return animation;
}

}  // namespace orn::engine
