/*
 * Steps a particle simulation: update() hands the frame time to simulate(), which ages and moves
 * the live particles, removes the expired ones and then has emitFor() walk the emission cycles and
 * add new ones through emit(). The emitting and paused flags decide which of this happens in a
 * step.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/member_copy.h"
#include "engine/scene/transform.h"
#include "engine/time.h"

namespace orn::engine {

namespace {

// Bounds the cycles one step may run through, for a tiny duration and a long step.
constexpr int kMaxCyclesPerStep = 10000;
// Rounding of the frame time must not hold back a particle that is due.
constexpr double kCarrySlack = 1e-6;

}  // namespace

std::shared_ptr<Object> ParticleSystem::copy() const {
    using P = ParticleSystem;
    // Settings only: particles, flags and clocks are not listed, so a new setting has to be added
    // here to be copied.
    return copyOfMembers(*this, &P::duration, &P::loop, &P::playOnAwake, &P::startLifetime, &P::startSpeed,
                         &P::startSize, &P::simulationSpeed, &P::rateOverTime, &P::maxParticles, &P::bursts);
}

void ParticleSystem::play() {
    // Resuming leaves the cycle clock and the carry where pause() froze them.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    paused_ = false;
    if (clearParticles) clear();
}

void ParticleSystem::pause() {
    if (emitting_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::start() {
    if (playOnAwake) play();
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

void ParticleSystem::simulate(float seconds) {
    // The negated comparison also turns away NaN.
    if (paused_ || !(seconds > 0) || !std::isfinite(seconds)) return;
    const float dt = seconds * std::max(simulationSpeed, 0.0f);
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Emission comes last, so new particles end the step at age 0, still at the emitter.
    if (emitting_) emitFor(dt);
}

void ParticleSystem::emitFor(double seconds) {
    if (!(duration > 0)) {
        emitting_ = false;
        return;
    }
    for (int cycles = 0; seconds > 0 && cycles < kMaxCyclesPerStep; ++cycles) {
        const double from = cycleTime_;
        // A step is cut at the cycle's end: with duration 5, clock 4.5 and 1 second to go, it runs
        // 0.5 to the end and, when looping, 0.5 into the next cycle.
        const bool endsCycle = seconds >= duration - from;
        const double step = endsCycle ? duration - from : seconds;
        const double to = endsCycle ? duration : from + step;
        // The range includes its start but not its end, so a burst on the border of two steps
        // fires once, and one at time 0 fires as the cycle begins.
        for (const auto& burst : bursts)
            if (burst.time >= from && burst.time < to) emit(burst.count);
        // At 10 a second, a step of 0.25 owes 2.5: 2 are emitted and 0.5 is carried, so the next
        // such step emits 3.
        rateCarry_ += std::max(rateOverTime, 0.0f) * step;
        const double whole = std::floor(rateCarry_ + kCarrySlack);
        rateCarry_ -= whole;
        emit(static_cast<int>(whole));
        cycleTime_ = to;
        seconds -= step;
        if (endsCycle) {
            if (!loop) {
                emitting_ = false;
                return;
            }
            cycleTime_ = 0;
        }
    }
}

void ParticleSystem::emit(int count) {
    const int room = std::max(maxParticles, 0) - particleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    const glm::vec3 origin = transform().position();
    const glm::vec3 velocity = transform().forward() * startSpeed;
    for (int i = 0; i < count; ++i) particles_.push_back({origin, velocity, startSize, 0.0f, startLifetime});
}

}  // namespace orn::engine
