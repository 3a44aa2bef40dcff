/*
 * Keeps a table from component type names to the functions that make them, filled with the
 * built-in types at first use. make() looks a name up, and add() extends the same table.
 */
#include "engine/component_types.h"

#include <map>

#include "engine/animation.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/mesh_collider.h"
#include "engine/mesh_filter.h"
#include "engine/renderer.h"
#include "engine/script_behaviour.h"

namespace orn::engine {

namespace {

// Gives each type the one signature the table can store, with the result widened to Component.
template <class T>
std::shared_ptr<Component> makeOne() {
    return std::make_shared<T>();
}

std::map<std::string, ComponentTypes::Factory, std::less<>>& factories() {
    // A function-local static, so add() works even during static initialisation; std::less<> lets
    // find() take a string_view without building a string.
    static std::map<std::string, ComponentTypes::Factory, std::less<>> byName = {
        {"Animation", makeOne<Animation>},
        {"Animator", makeOne<Animator>},
        {"Camera", makeOne<Camera>},
        {"MeshCollider", makeOne<MeshCollider>},
        {"MeshFilter", makeOne<MeshFilter>},
        {"MeshRenderer", makeOne<MeshRenderer>},
        {"ScriptBehaviour", makeOne<ScriptBehaviour>},
    };
    return byName;
}

}  // namespace

void ComponentTypes::add(std::string name, Factory make) {
    // Replaces the maker of a name already present, built-in ones included.
    factories().insert_or_assign(std::move(name), std::move(make));
}

std::shared_ptr<Component> ComponentTypes::make(std::string_view name) {
    auto found = factories().find(name);
    // An unknown name gives nullptr, not an error.
    return found == factories().end() ? nullptr : found->second();
}

}  // namespace orn::engine
