#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace orn::engine {

class Object;

// What a clone's name carries after its original's name.
inline constexpr std::string_view kCloneSuffix = "(Clone)";

// A copy of original named after it with kCloneSuffix. A scene object is copied with its
// whole hierarchy (children keep their names) as a new root at original's world position
// and rotation, with every component whose class can be copied (Object::copy; the others
// are left out, logged); the clone's behaviours wake only once the whole copy is built.
// For a component, its scene object is cloned and the clone's counterpart returned. An
// asset is copied when its class can be. nullptr for null, destroyed or uncopyable objects.
std::shared_ptr<Object> instantiate(const std::shared_ptr<Object>& original);
// The same, with the clone's world position and rotation given.
std::shared_ptr<Object> instantiate(const std::shared_ptr<Object>& original, const glm::vec3& position,
                                    const glm::quat& rotation);

}  // namespace orn::engine
