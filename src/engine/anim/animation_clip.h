#pragma once

#include <memory>
#include <string>

#include "engine/scene/object.h"

namespace orn::engine {

// An animation clip asset: a name, a length in seconds and the frame rate its keys were
// taken at. Headless clips carry no curves; an Animation plays them by time alone.
class AnimationClip : public Object {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    AnimationClip(ConstructionKey, std::string name, float length) : Object(std::move(name)), length_(length) {}

    // Already in the object table.
    static std::shared_ptr<AnimationClip> create(std::string name, float length = 0.0f) {
        auto clip = std::make_shared<AnimationClip>(ConstructionKey{}, std::move(name), length);
        adopt(clip);
        return clip;
    }

    float length() const { return length_; }
    void setLength(float seconds) { length_ = seconds; }
    // Whether an animator state playing it starts over at its end.
    bool isLooping() const { return looping_; }
    void setLooping(bool looping) { looping_ = looping; }
    float frameRate() const { return frameRate_; }
    // Positive and finite, else std::invalid_argument.
    void setFrameRate(float framesPerSecond);

private:
    float length_;
    float frameRate_ = 30.0f;
    bool looping_ = false;
};

}  // namespace orn::engine
