/*
 * Places an object on a circle by angle. ResetCount() fills the table of slot angles that the
 * other methods read, MoveToIndex() records a start angle and a signed change, and update()
 * applies that change by eased time through place().
 */
#include "scene/circle_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"
#include "engine/time.h"

namespace orn::scene {

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kPi = 3.1415927f;
}  // namespace

void CircleMotion::ResetCount(int c) {
    if (c <= 0) return;
    count = c;
    degrees.assign(1, 90.0f);
    for (int i = 1; i < c; ++i) {
        // With c = 6 the step is 60 and the table becomes 90, 30, -30, -90, -150, 150; the last is
        // -210 wrapped by 360.
        float next = degrees.back() - static_cast<float>(360 / c);
        if (next <= -180.0f) next += 360.0f;
        degrees.push_back(next);
    }
    Restart();
}

// The second modulo folds negative indexes: with count 6, -1 gives 5 and 6 gives 0.
int CircleMotion::slot(int index) const { return ((index % count) + count) % count; }

void CircleMotion::place(float radians) {
    auto& t = transform();
    const glm::vec3 outward(std::cos(radians), 0.0f, std::sin(radians));
    t.setPosition(center + radius * outward);
    const glm::vec3 facing(outward.x, rotation, outward.z);
    t.lookAt(t.position() + facing);
}

void CircleMotion::Restart() {
    place(degrees[0] * kDegreesToRadians);
    lastIndex = 0;
}

void CircleMotion::SetToIndex(int index) {
    if (count <= 0) return;
    place(degrees[slot(index)] * kDegreesToRadians);
    lastIndex = index;
    isPlaying = false;
}

void CircleMotion::MoveToIndex(int index) {
    if (index == lastIndex || count <= 0) return;
    const glm::vec3 forward = transform().forward();
    const float a0 = std::atan2(forward.z, forward.x);
    float d = a0 - degrees[slot(index)] * kDegreesToRadians;
    // Takes the shorter way round: from 90 to -150 degrees d is 240, wrapped to -120, so the
    // object turns by +120.
    if (d > kPi)
        d -= 2 * kPi;
    else if (d < -kPi)
        d += 2 * kPi;
    cacheAngle = a0;
    changeValue = -d;
    isSpring = slot(index) == slot(lastIndex);
    // The peak of the bounce in radians, reached at half of the eased progress.
    if (isSpring) midValue = index < lastIndex ? 2.0f : -2.0f;
    lastIndex = index;
    playTime = 0;
    isPlaying = true;
}

float CircleMotion::ease(float t) const {
    if (curve.empty()) return t;
    if (curve.size() == 1) return curve[0];
    const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(curve.size() - 1);
    // The cap keeps i + 1 inside the curve at t = 1. For {0, 0.2, 1} and t = 0.75, at is 1.5 and
    // the result 0.6.
    const size_t i = std::min(static_cast<size_t>(at), curve.size() - 2);
    return curve[i] + (curve[i + 1] - curve[i]) * (at - static_cast<float>(i));
}

void CircleMotion::update() {
    if (!isPlaying) return;
    // A move of no time (or less) ends in its first frame.
    playTime = time > 0 ? playTime + engine::Time::deltaTime() / time : 1.0f;
    if (playTime >= 1.0f) {
        playTime = 1.0f;
        // Cleared before the callback, so a MoveToIndex() made in it starts a move that stays
        // running.
        isPlaying = false;
        if (onFinish) onFinish->call();
    }
    const float e = ease(playTime);
    float angle = cacheAngle + changeValue * e;
    if (isSpring) angle += midValue * (2 * e <= 1.0f ? 2 * e : 2.0f - 2 * e);
    place(angle);
}

}  // namespace orn::scene
