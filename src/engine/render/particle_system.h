#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/behaviour.h"

namespace orn::engine {

// Emits particles from its object's position along its forward direction and simulates
// them once a frame (update) with the engine's frame time: the same settings and frames
// give the same particles. Emission runs over cycles of `duration` seconds (repeated with
// `loop`): `rateOverTime` particles a second, plus each burst's count when the cycle's
// clock passes the burst's time. A particle lives `startLifetime` seconds, starts at
// `startSize` and moves at `startSpeed`; `simulationSpeed` scales the time it all sees.
// At most `maxParticles` are alive; an emission beyond that is dropped.
class ParticleSystem : public Behaviour {
public:
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 0;
    };
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float size = 1;
        float age = 0;
        float lifetime = 1;
    };

    std::string_view typeName() const override { return "ParticleSystem"; }
    std::shared_ptr<Object> copy() const override;

    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    float simulationSpeed = 1;
    float rateOverTime = 10;
    int maxParticles = 1000;
    std::vector<Burst> bursts;

    // Starts emitting from the beginning of a cycle (or goes on after pause()).
    void play();
    // No new particles; the alive ones live out their lifetimes (or go at once with clear).
    void stop(bool clearParticles = false);
    // Freezes emission and particles alike until play().
    void pause();
    // Removes every alive particle; emission goes on as it was.
    void clear() { particles_.clear(); }
    // Steps the system by `seconds` (before simulationSpeed), as a frame would.
    void simulate(float seconds);

    bool isPlaying() const { return emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Not emitting, not paused and no particle left.
    bool isStopped() const { return !emitting_ && !paused_ && particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(cycleTime_); }

    void start() override;
    void update() override;

private:
    void emit(int count);
    // Emits what the cycles owe over `seconds` of emission time.
    void emitFor(double seconds);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool paused_ = false;
    // Kept in double so that a rate that divides the frame rate emits whole particles on time.
    double cycleTime_ = 0;
    double rateCarry_ = 0;  // the fraction of a particle the rate owes
};

}  // namespace orn::engine
