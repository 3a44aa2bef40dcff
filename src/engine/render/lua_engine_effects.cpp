// Lua glue of the engine's particle systems and line renderers; no logic here.

#include <optional>

#include "engine/lua_engine.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "lua/class_builder.h"
#include "lua/quad_stack.h"
#include "lua/vector_stack.h"

namespace orn::engine::glue {

// Registers both classes in the Engine table. The quoted names are what scripts write, so changing
// one breaks the scripts that use it. Lambdas stand in where an argument is optional or a value
// has to change type on its way.
void registerEffects(lua_State* L) {
    using System = ParticleSystem;
    // The settings are bound as fields, straight to the data members, while the playing state is
    // bound as properties with a getter alone. Stop without an argument passes false for clear.
    // Scripts reach the bursts through AddBurst, ClearBursts and burstCount, not as a list.
    lua::ClassBuilder<System>(L, "Engine", "ParticleSystem")
        .base<Behaviour>()
        .field("duration", &System::duration)
        .field("loop", &System::loop)
        .field("playOnAwake", &System::playOnAwake)
        .field("startLifetime", &System::startLifetime)
        .field("startSpeed", &System::startSpeed)
        .field("startSize", &System::startSize)
        .field("simulationSpeed", &System::simulationSpeed)
        .field("rateOverTime", &System::rateOverTime)
        .field("maxParticles", &System::maxParticles)
        .method("AddBurst",
                [](System& s, float time, int count) {
                    // The burst is appended as given: time and count are not checked here, and a
                    // second burst at the same time is kept beside the first.
                    s.bursts.push_back({time, count});
                })
        .method("ClearBursts", [](System& s) { s.bursts.clear(); })
        .property("burstCount", [](const System& s) { return static_cast<int>(s.bursts.size()); })
        .method("Play", &System::play)
        .method("Stop", [](System& s, std::optional<bool> clear) { s.stop(clear.value_or(false)); })
        .method("Pause", &System::pause)
        .method("Clear", &System::clear)
        .method("Simulate", &System::simulate)
        .property("isPlaying", &System::isPlaying)
        .property("isPaused", &System::isPaused)
        .property("isStopped", &System::isStopped)
        .property("isEmitting", &System::isEmitting)
        .property("particleCount", &System::particleCount)
        .property("time", &System::time);
    // Indices pass through unchanged, so they count from 0: with two points, GetPosition(1) is the
    // last and GetPosition(2) is refused. SetPositions replaces the whole list and with it
    // positionCount. Colours are stored as plain vectors and wrapped in lua::Color on the way out,
    // unwrapped on the way in.
    lua::ClassBuilder<LineRenderer>(L, "Engine", "LineRenderer")
        .base<Renderer>()
        .property("positionCount", &LineRenderer::positionCount, &LineRenderer::setPositionCount)
        .method("GetPosition", &LineRenderer::position)
        .method("SetPosition", &LineRenderer::setPosition)
        .method("SetPositions",
                [](LineRenderer& r, std::vector<glm::vec3> points) { r.setPositions(std::move(points)); })
        .method("GetWorldPosition", &LineRenderer::worldPosition)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .property(
            "startColor", [](const LineRenderer& r) { return lua::Color{r.startColor}; },
            [](LineRenderer& r, lua::Color c) { r.startColor = c.v; })
        .property(
            "endColor", [](const LineRenderer& r) { return lua::Color{r.endColor}; },
            [](LineRenderer& r, lua::Color c) { r.endColor = c.v; })
        .method("GetWidthAt", &LineRenderer::widthAt)
        .method("GetColorAt", [](const LineRenderer& r, int index) { return lua::Color{r.colorAt(index)}; });
}

}  // namespace orn::engine::glue
