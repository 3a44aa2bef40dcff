#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_graph.h"
#include "engine/scene/object.h"

namespace orn::engine {

// The clips an Animator plays, as an asset, with the parameters and transitions between
// them (a state per clip).
class RuntimeAnimatorController : public Object {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    RuntimeAnimatorController(ConstructionKey, std::string name, std::vector<std::shared_ptr<AnimationClip>> clips)
        : Object(std::move(name)), clips_(std::move(clips)) {}

    // Already in the object table.
    static std::shared_ptr<RuntimeAnimatorController> create(std::string name,
                                                             std::vector<std::shared_ptr<AnimationClip>> clips);

    // The clips it plays, in its own order.
    virtual std::vector<std::shared_ptr<AnimationClip>> animationClips() const { return clips_; }
    // The clip that the state `name` plays; nullptr when there is no such state.
    virtual std::shared_ptr<AnimationClip> stateClip(std::string_view name) const;
    virtual const AnimatorGraph& graph() const { return graph_; }
    AnimatorGraph& editGraph() { return graph_; }
    // The state entered first: the graph's default, else the first clip's.
    virtual std::string defaultStateName() const;

protected:
    // For subclasses, which adopt themselves.
    explicit RuntimeAnimatorController(std::string name) : Object(std::move(name)) {}

private:
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    AnimatorGraph graph_;
};

// A controller that plays another controller with some of its clips replaced, each
// replacement keyed by the name of the clip it stands in for.
class AnimatorOverrideController : public RuntimeAnimatorController {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    AnimatorOverrideController(ConstructionKey, std::shared_ptr<RuntimeAnimatorController> base)
        : RuntimeAnimatorController(base ? base->name() : std::string()), base_(std::move(base)) {}

    // Already in the object table; base may be null (then it plays nothing).
    static std::shared_ptr<AnimatorOverrideController> create(std::shared_ptr<RuntimeAnimatorController> base);

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return base_; }

    // The clip that plays for the base's clip named originalName: its replacement, else
    // the original itself; nullptr when the base has no clip of that name.
    std::shared_ptr<AnimationClip> clip(std::string_view originalName) const;
    // Replaces the base's clip named originalName (null restores it); refused (logged,
    // false) when the base has no clip of that name.
    bool setClip(std::string_view originalName, std::shared_ptr<AnimationClip> replacement);

    std::vector<std::shared_ptr<AnimationClip>> animationClips() const override;
    // The states, parameters and transitions of the base, playing the replacements.
    std::shared_ptr<AnimationClip> stateClip(std::string_view name) const override { return clip(name); }
    const AnimatorGraph& graph() const override;
    std::string defaultStateName() const override { return base_ ? base_->defaultStateName() : std::string(); }

private:
    std::shared_ptr<AnimationClip> original(std::string_view name) const;

    std::shared_ptr<RuntimeAnimatorController> base_;
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> overrides_;
};

}  // namespace orn::engine
