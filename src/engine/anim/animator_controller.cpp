/*
 * Answers which clip a state plays and which state comes first, for a plain controller and for one
 * that overrides another's clips. An override controller keeps only its replacements and asks its
 * base for everything else on each call, so later changes to the base show through. States stay
 * keyed by the original clip names, whatever the replacement is called.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.h"

namespace orn::engine {

std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::create(
    std::string name, std::vector<std::shared_ptr<AnimationClip>> clips) {
    // Lookups read each clip's name without a null check, so nulls must go first.
    std::erase(clips, nullptr);
    auto controller = std::make_shared<RuntimeAnimatorController>(ConstructionKey{}, std::move(name), std::move(clips));
    adopt(controller);
    return controller;
}

std::shared_ptr<AnimationClip> RuntimeAnimatorController::stateClip(std::string_view name) const {
    // When clips share a name, the first one is found.
    auto found = std::ranges::find_if(clips_, [&](const auto& c) { return c->name() == name; });
    return found == clips_.end() ? nullptr : *found;
}

std::string RuntimeAnimatorController::defaultStateName() const {
    if (!graph().defaultState.empty()) return graph().defaultState;
    // Goes through the virtual call, so a subclass's own clip list counts.
    const auto clips = animationClips();
    return clips.empty() ? std::string() : clips.front()->name();
}

const AnimatorGraph& AnimatorOverrideController::graph() const {
    // Static, because the returned reference must outlive the call.
    static const AnimatorGraph kNone;
    return base_ ? base_->graph() : kNone;
}

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::create(
    std::shared_ptr<RuntimeAnimatorController> base) {
    auto controller = std::make_shared<AnimatorOverrideController>(ConstructionKey{}, std::move(base));
    adopt(controller);
    return controller;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::original(std::string_view name) const {
    if (!base_) return nullptr;
    const auto clips = base_->animationClips();
    auto found = std::ranges::find_if(clips, [&](const auto& c) { return c->name() == name; });
    return found == clips.end() ? nullptr : *found;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::clip(std::string_view originalName) const {
    auto replaced = overrides_.find(originalName);
    return replaced != overrides_.end() ? replaced->second : original(originalName);
}

bool AnimatorOverrideController::setClip(std::string_view originalName, std::shared_ptr<AnimationClip> replacement) {
    // Checked before anything is stored, so a refused name leaves the overrides unchanged.
    if (!original(originalName)) {
        Log::error(fmt::format("AnimatorOverrideController '{}': no clip '{}' to override", name(), originalName));
        return false;
    }
    if (replacement) {
        overrides_.insert_or_assign(std::string(originalName), std::move(replacement));
    } else if (auto replaced = overrides_.find(originalName); replaced != overrides_.end()) {
        // Restoring a clip that was never replaced is no error and still gives true.
        overrides_.erase(replaced);
    }
    return true;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorOverrideController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips = base_ ? base_->animationClips() : decltype(clips){};
    // Each entry is looked up by the base clip's name and replaced in place, so the base's order
    // and count are kept.
    for (auto& c : clips) c = clip(c->name());
    return clips;
}

}  // namespace orn::engine
