/*
 * Steps the engine in fixed frames and compares a ParticleSystem's particle counts, states and
 * positions with values worked out by hand. The fixture makes a system, applies a test's settings
 * before the first frame, then steps and samples the count. Where a test runs several setups,
 * engine.reset() gives each a fresh engine. The expected counts depend on the 1/30 s step, at
 * which a lifetime of 0.51 s lasts 15.3 frames.
 */
#include "engine/render/particle_system.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace orn::engine {
namespace {

constexpr float kFrame = 1.0f / 30;

class ParticleSystemTest : public testing::EngineTest {
protected:
    // setUp runs after the component is added but before any frame, which is early enough for
    // playOnAwake = false to keep the system from starting.
    std::shared_ptr<ParticleSystem> system(const std::function<void(ParticleSystem&)>& setUp) {
        auto made = SceneObject::create("effect")->addComponent<ParticleSystem>();
        setUp(*made);
        return made;
    }
    // The alive count after each frame in `at` (frame numbers counted from the first).
    std::vector<int> countsAt(ParticleSystem& ps, const std::vector<int>& at) {
        std::vector<int> counts;
        // Counting restarts at zero with each call while the engine runs on, so `at` must ascend,
        // and a later {30} means 30 further frames.
        int frame = 0;
        for (int wanted : at) {
            while (frame < wanted) {
                engine.step(kFrame);
                ++frame;
            }
            counts.push_back(ps.particleCount());
        }
        return counts;
    }
};

TEST_F(ParticleSystemTest, AliveCountFollowsEmissionAndLifetimeOverFrames) {
    struct Case {
        const char* what;
        std::function<void(ParticleSystem&)> setUp;
        std::vector<int> frames, alive;
    };
    // With "no loop", births stop after frame 15 and a life lasts 7.5 frames, so at frame 20 the
    // ones born in frames 13 to 15 remain, which makes 3. With "capped", 10 births a frame reach
    // the limit of 25 in the third.
    const std::vector<Case> cases = {
        // One a frame, each living 15 frames and a bit: the count grows, then holds at 16.
        {"rate",
         [](ParticleSystem& p) { p.rateOverTime = 30, p.startLifetime = 0.51f; },
         {1, 10, 16, 40},
         {1, 10, 16, 16}},
        // 10 a second at 30 frames a second: one every third frame.
        {"slow rate",
         [](ParticleSystem& p) { p.rateOverTime = 10, p.startLifetime = 100; },
         {2, 3, 30, 31},
         {0, 1, 10, 10}},
        // Five at 0.51 s into each 1 s cycle, living a quarter of a second.
        {"burst",
         [](ParticleSystem& p) {
             // Frame 16, at 0.533 s, is the first past 0.51 s. The five live 7.5 frames, so frame
             // 23 still has them and 24 does not; the next cycle starts over at frame 46.
             p.rateOverTime = 0, p.duration = 1, p.startLifetime = 0.25f, p.bursts = {{0.51f, 5}};
         },
         {15, 16, 23, 24, 46, 47},
         {0, 5, 5, 0, 5, 5}},
        // Without loop the cycle emits once and the particles die out.
        {"no loop",
         [](ParticleSystem& p) { p.rateOverTime = 30, p.duration = 0.5f, p.loop = false, p.startLifetime = 0.25f; },
         {10, 15, 20, 30},
         {8, 8, 3, 0}},
        {"capped",
         [](ParticleSystem& p) { p.rateOverTime = 300, p.maxParticles = 25, p.startLifetime = 10; },
         {1, 2, 3, 9},
         {10, 20, 25, 25}},
        // Twice as fast: a lifetime of 0.51 s lasts 7 frames and a bit.
        {"speed",
         [](ParticleSystem& p) { p.rateOverTime = 15, p.simulationSpeed = 2, p.startLifetime = 0.51f; },
         {1, 8, 20},
         {1, 8, 8}},
        {"not played", [](ParticleSystem& p) { p.playOnAwake = false; }, {1, 30}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        auto ps = system(c.setUp);
        EXPECT_EQ(countsAt(*ps, c.frames), c.alive);
    }
}

TEST_F(ParticleSystemTest, StopPauseAndClearChangeEmissionAndTheAliveParticles) {
    auto ps = system([](ParticleSystem& p) { p.rateOverTime = 30, p.startLifetime = 0.51f; });
    countsAt(*ps, {10});
    EXPECT_TRUE(ps->isPlaying());
    ps->pause();
    countsAt(*ps, {30});
    EXPECT_EQ(ps->particleCount(), 10) << "paused: nothing ages, nothing is born";
    EXPECT_TRUE(ps->isPaused());
    ps->play();
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped()) << "alive particles live on";
    // The ten are 0 to 9 frames old when stopped. Ten frames later those aged 10 to 15 are still
    // within 15.3 frames, so 6 remain; after 16 frames the youngest has gone too.
    EXPECT_EQ(countsAt(*ps, {10, 16}), (std::vector<int>{6, 0}));
    EXPECT_TRUE(ps->isStopped());
    ps->play();
    countsAt(*ps, {5});
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(countsAt(*ps, {1}), (std::vector<int>{1})) << "clear keeps emitting";
    // A particle is alive here, so unlike the plain stop above, passing true has to remove it for
    // isStopped to hold at once.
    ps->stop(true);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheForwardDirectionTheSameWayEveryRun) {
    auto run = [&] {
        engine.reset();
        auto ps = system([](ParticleSystem& p) { p.rateOverTime = 3, p.startSpeed = 2, p.startSize = 0.5f; });
        ps->transform().setPosition({1, 2, 3});
        ps->transform().setEulerAngles({0, 90, 0});  // forward is +x
        countsAt(*ps, {30});
        return ps->particles();
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Exact equality without a tolerance: after a reset the simulation must repeat itself
        // fully.
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_FLOAT_EQ(first[i].size, 0.5f);
        // Speed 2 along +x from x = 1 puts a particle aged 0.5 s at x = 2, while z keeps the
        // emitter's 3.
        EXPECT_NEAR(first[i].position.x, 1 + 2 * first[i].age, 1e-4);
        EXPECT_NEAR(first[i].position.z, 3, 1e-4);
    }
    EXPECT_GT(first[0].age, first[2].age) << "oldest first";
}

TEST_F(ParticleSystemTest, CopiesKeepTheSettingsButNotTheParticles) {
    auto ps = system([](ParticleSystem& p) { p.rateOverTime = 30, p.startSize = 3, p.bursts = {{0.2f, 4}}; });
    // The original emits first, so that an empty copy shows the particles were left behind.
    countsAt(*ps, {5});
    auto copied = std::dynamic_pointer_cast<SceneObject>(instantiate(ps->sceneObjectPtr()));
    auto other = copied->getComponent<ParticleSystem>();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->particleCount(), 0);
    EXPECT_FLOAT_EQ(other->startSize, 3);
    EXPECT_FLOAT_EQ(other->rateOverTime, 30);
    ASSERT_EQ(other->bursts.size(), 1u);
    EXPECT_EQ(other->bursts[0].count, 4);
}

}  // namespace
}  // namespace orn::engine
