#pragma once

#include <string>

namespace orn::engine {

class SceneObject;

// Which scene a scene object lives in, as a plain value: the scene loaded by index, or the
// scene of the objects that survive scene changes (handle -1). The default value is no
// scene (handle 0, not valid).
struct Scene {
    int handle = 0;
    int buildIndex = -1;
    std::string name;

    bool isValid() const { return handle != 0; }
    // The scene now loaded (Engine::loadScene); its handle changes with every load.
    static Scene active();
    // The scene `object` lives in.
    static Scene of(const SceneObject& object);
    bool operator==(const Scene& other) const { return handle == other.handle; }
};

}  // namespace orn::engine
