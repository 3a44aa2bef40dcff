/*
 * Keeps an ordered list of named clip states; addClip, the one place that appends, keeps names
 * unique and clips non-null, which copy relies on when it rebuilds the list.
 */
#include "engine/animation.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.h"

namespace orn::engine {

void Animation::addClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
    if (!clip) {
        Log::error(fmt::format("Animation of '{}': no clip to add as '{}'", this->name(), name));
        return;
    }
    // A replaced state moves to the end: adding a again to a, b gives b, a.
    removeClip(name);
    states_.push_back(std::make_shared<AnimationState>(name, std::move(clip)));
}

void Animation::removeClip(std::string_view name) {
    std::erase_if(states_, [&](const auto& s) { return s->name() == name; });
}

std::shared_ptr<AnimationState> Animation::state(std::string_view name) const {
    auto found = std::ranges::find_if(states_, [&](const auto& s) { return s->name() == name; });
    return found == states_.end() ? nullptr : *found;
}

std::shared_ptr<Object> Animation::copy() const {
    auto animation = std::make_shared<Animation>();
    animation->clip_ = clip_;
    for (const auto& s : states_) {
        animation->addClip(s->clip(), s->name());
        // No stored clip is null, so back() is the state just added.
        animation->states_.back()->setSpeed(s->speed());
    }
    return animation;
}

}  // namespace orn::engine
