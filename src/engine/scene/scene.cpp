/*
 * Describes a scene as a value worked out anew on each call.
 */
#include "engine/scene/scene.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace orn::engine {

Scene Scene::active() {
    const Engine& engine = Engine::instance();
    int index = engine.loadedSceneIndex();
    // Adding 1 keeps the handle off 0, which means no scene: a load count of 0 gives handle 1.
    return {engine.sceneLoadCount() + 1, index, "Scene" + std::to_string(index)};
}

Scene Scene::of(const SceneObject& object) {
    if (object.survivesSceneChange()) return {-1, -1, "DontDestroyOnLoad"};
    return active();
}

}  // namespace orn::engine
