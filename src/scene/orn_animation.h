#pragma once

#include <memory>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/host_object.h"

namespace orn::scene {

// One way for the scripts to drive a character's animation, over its legacy animation
// component or its animator (layer 0). Most operations serve the legacy component only and
// answer 0, false or null over an animator or over nothing; a wrapper made over nothing logs
// once, at construction.
class OrnAnimation : public HostObject {
public:
    explicit OrnAnimation(std::shared_ptr<engine::Animation> animation);
    explicit OrnAnimation(std::shared_ptr<engine::Animator> animator);

    void playAnimation(const std::string& aniName);
    std::shared_ptr<engine::AnimationState> playAnimationQueued(
        const std::string& animation, engine::QueueMode queue = engine::QueueMode::CompleteOthers,
        engine::PlayMode mode = engine::PlayMode::StopSameLayer);
    bool animationExist(const std::string& aniName) const;
    void setSpeed(float speed);
    void setSpeed(float speed, const std::string& aniName);
    void crossFade(const std::string& aniName, float fadeLength = engine::Animation::kFadeLength,
                   engine::PlayMode mode = engine::PlayMode::StopSameLayer);
    std::shared_ptr<engine::AnimationState> crossFadeQueued(const std::string& aniName,
                                                            float fadeLength = engine::Animation::kFadeLength,
                                                            engine::QueueMode queue = engine::QueueMode::CompleteOthers,
                                                            engine::PlayMode mode = engine::PlayMode::StopSameLayer);
    // Over an animator: the state it moves into when its name matches, else the current one.
    float getAniLength(const std::string& aniName) const;
    bool getAniLoop(const std::string& aniName) const;
    bool isPlaying(const std::string& aniName) const;
    // Legacy only: std::logic_error over an animator or nothing.
    std::shared_ptr<engine::AnimationState> getAnimationState(const std::string& aniName) const;
    // Legacy only: the component's own transform for an empty path, else its descendant there (or null).
    std::shared_ptr<engine::Transform> getBone(const std::string& path) const;
    void setLayerAndWeight(const std::string& aniName, int layer, int weight, engine::AnimationBlendMode blendModel);
    // Every state of the layer (only the looping ones): weight 0, disabled, stopped.
    void resetLayer(int layer) { quietLayer(layer, false); }
    void stopLayerLoopAnim(int layer) { quietLayer(layer, true); }

    const std::shared_ptr<engine::Animation>& mAnimation() const { return animation_; }
    const std::shared_ptr<engine::Animator>& mAnimator() const { return animator_; }

private:
    const engine::Animation& legacy(const char* operation) const;
    bool loops(const engine::AnimationState& state) const;
    void quietLayer(int layer, bool loopingOnly);

    std::shared_ptr<engine::Animation> animation_;
    std::shared_ptr<engine::Animator> animator_;
};

}  // namespace orn::scene
