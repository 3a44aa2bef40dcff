/*
 * Refuses a bad rate by throwing before the stored one changes.
 */
#include "engine/anim/animation_clip.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace orn::engine {

void AnimationClip::setFrameRate(float framesPerSecond) {
    // NaN fails every comparison, so it needs the isfinite test.
    if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0.0f)
        throw std::invalid_argument(fmt::format("a clip's frame rate must be positive, not {}", framesPerSecond));
    frameRate_ = framesPerSecond;
}

}  // namespace orn::engine
