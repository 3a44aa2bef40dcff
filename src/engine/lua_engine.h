#pragma once
// Registers the engine's script surface: the module "Engine" (Application, Time, Input,
// Debug and the scene object classes) and the root class OrnHost.HostObject. The module
// "OrnHost" holds the classes scripts meet only as the type of a value (interfaces and
// helpers), so they take no global names.

struct lua_State;

namespace orn::engine {
void registerEngineClasses(lua_State* L);

// The groups kept in their own glue files (lua_engine_meshes.cpp, lua_engine_animation.cpp, ...).
namespace glue {
void registerMeshes(lua_State* L);
void registerAnimation(lua_State* L);
// Compute buffers for materials (lua_engine_compute_buffer.cpp).
void registerComputeBuffer(lua_State* L);
// Render textures, cube maps and command buffers (lua_engine_camera.cpp).
void registerCameraTargets(lua_State* L);
// Colliders, rigid bodies and the physics queries (lua_engine_physics.cpp).
void registerPhysics(lua_State* L);
// Particle systems and line renderers (lua_engine_effects.cpp).
void registerEffects(lua_State* L);
// The AR plane tracking (lua_engine_ar.cpp).
void registerAr(lua_State* L);
}  // namespace glue
// Bundles and the objects they hold (lua_engine_assets.cpp).
void registerEngineAssetClasses(lua_State* L);
}  // namespace orn::engine
