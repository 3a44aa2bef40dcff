/*
 * Keeps one state's playback numbers: time, weight and the fade that moves the weight. Setters
 * reject NaN and infinity before storing, since one such value would spread through later
 * arithmetic. fadeTo() only records a target and a rate; repeated advanceFade() calls then move
 * the weight and report when the state should stop.
 */
#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace orn::engine {

namespace {

float finite(float value, const char* what) {
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string("an animation state's ") + what + " must be finite");
    return value;
}

}  // namespace

// Time, weight, enabled and the fade are left at their defaults, not taken from `settings`.
AnimationState::AnimationState(const AnimationState& settings, std::string name, std::string sourceName)
    : name_(std::move(name)),
      clip_(settings.clip_),
      sourceName_(std::move(sourceName)),
      speed_(settings.speed_),
      wrapMode_(settings.wrapMode_),
      layer_(settings.layer_),
      blendMode_(settings.blendMode_) {}

void AnimationState::setSpeed(float speed) { speed_ = finite(speed, "speed"); }

void AnimationState::setTime(float seconds) { time_ = finite(seconds, "time"); }

float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0.0f ? time_ / len : 0.0f;
}

void AnimationState::setNormalizedTime(float lengths) { time_ = finite(lengths, "normalized time") * length(); }

void AnimationState::setWeight(float weight) {
    weight_ = finite(weight, "weight");
    // A zero rate is what marks "not fading", so advanceFade() leaves the new weight alone.
    fadeRate_ = 0.0f;
}

float AnimationState::clipTime(WrapMode mode) const {
    float len = length();
    if (len <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of time_, so backward play needs the shift: -0.5 in a 2 s clip
            // becomes 1.5.
            float t = std::fmod(time_, len);
            return t < 0.0f ? t + len : t;
        }
        case WrapMode::PingPong: {
            // One cycle is there and back, twice the length: in a 2 s clip, time 3 gives 4 - 3 =
            // 1.
            float t = std::fmod(time_, 2.0f * len);
            if (t < 0.0f) t += 2.0f * len;
            return t > len ? 2.0f * len - t : t;
        }
        default:
            return std::clamp(time_, 0.0f, len);
    }
}

void AnimationState::fadeTo(float target, float seconds, bool stop) {
    stopWhenFaded_ = stop;
    if (seconds <= 0.0f || weight_ == target) {
        weight_ = target;
        fadeRate_ = 0.0f;
        return;
    }
    fadeTarget_ = target;
    fadeRate_ = std::abs(target - weight_) / seconds;
}

bool AnimationState::advanceFade(float dt) {
    if (fadeRate_ > 0.0f) {
        float step = fadeRate_ * dt;
        // Landing exactly on the target avoids overshoot when dt exceeds what is left of the fade.
        if (std::abs(fadeTarget_ - weight_) <= step) {
            weight_ = fadeTarget_;
            fadeRate_ = 0.0f;
        } else {
            weight_ += fadeTarget_ > weight_ ? step : -step;
        }
    }
    return stopWhenFaded_ && fadeRate_ == 0.0f && weight_ <= 0.0f;
}

void AnimationState::stop() {
    enabled_ = false;
    time_ = 0.0f;
    fadeRate_ = 0.0f;
    stopWhenFaded_ = false;
}

}  // namespace orn::engine
