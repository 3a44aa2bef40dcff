/*
 * Keeps one table from class name to factory, through which components are made by name. It starts
 * with the engine's own classes, and add() extends it or replaces entries while the program runs.
 * add(), contains() and make() all go through factories(), so they see the same table.
 */
#include "engine/scene/component_types.h"

#include <map>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/script_behaviour.h"

namespace orn::engine {

namespace {

// Converts to a Component pointer on return, so each instantiation has the one signature that
// Factory can hold.
template <class T>
std::shared_ptr<Component> makeOne() {
    return std::make_shared<T>();
}

// The table is a local static, built on the first call, so code that registers a type during
// static initialization finds it ready. std::less<> lets find() and contains() take a string_view
// without building a std::string.
std::map<std::string, ComponentTypes::Factory, std::less<>>& factories() {
    static std::map<std::string, ComponentTypes::Factory, std::less<>> byName = {
        {"Animation", makeOne<Animation>},
        {"Animator", makeOne<Animator>},
        {"AudioSource", makeOne<AudioSource>},
        {"BoxCollider", makeOne<BoxCollider>},
        {"Camera", makeOne<Camera>},
        {"CapsuleCollider", makeOne<CapsuleCollider>},
        {"LineRenderer", makeOne<LineRenderer>},
        {"MeshCollider", makeOne<MeshCollider>},
        {"MeshFilter", makeOne<MeshFilter>},
        {"MeshRenderer", makeOne<MeshRenderer>},
        {"ParticleSystem", makeOne<ParticleSystem>},
        {"Rigidbody", makeOne<RigidBody>},
        {"ScriptBehaviour", makeOne<ScriptBehaviour>},
        {"SphereCollider", makeOne<SphereCollider>},
        {"SkinnedMeshRenderer", makeOne<SkinnedMeshRenderer>},
    };
    return byName;
}

}  // namespace

// Also replaces one of the engine's own entries when the name matches.
void ComponentTypes::add(std::string name, Factory make) {
    factories().insert_or_assign(std::move(name), std::move(make));
}

bool ComponentTypes::contains(std::string_view name) { return factories().contains(name); }

std::shared_ptr<Component> ComponentTypes::make(std::string_view name) {
    auto found = factories().find(name);
    return found == factories().end() ? nullptr : found->second();
}

}  // namespace orn::engine
