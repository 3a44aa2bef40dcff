#pragma once

#include <memory>
#include <string>

#include "engine/object.h"

namespace orn::engine {

// An animation clip asset: a name and a length in seconds. The headless engine plays
// nothing; scenes and scripts hand clips around by reference.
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

private:
    float length_;
};

}  // namespace orn::engine
