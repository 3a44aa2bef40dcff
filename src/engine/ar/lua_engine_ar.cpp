// Lua glue of the AR plane tracking; no logic here.

#include <optional>
#include <tuple>

#include "engine/ar/ar_plane_tracking.h"
#include "engine/lua_engine.h"
#include "lua/static_class_builder.h"
#include "lua/vector_stack.h"

namespace orn::engine::glue {

namespace {

ArPlaneAnchor planeOf(const std::string& identifier, glm::vec3 center, glm::vec2 extent,
                      std::optional<glm::quat> rotation) {
    // An omitted rotation is the identity (glm takes w first), which makes a level plane facing
    // up. The values follow the field order of ArPlaneAnchor, where rotation comes before extent,
    // unlike in the parameters.
    return {identifier, center, rotation.value_or(glm::quat(1, 0, 0, 0)), extent};
}

}  // namespace

void registerAr(lua_State* L) {
    lua::StaticClassBuilder(L, "Engine", "ArPlaneTracking")
        .staticMethod("AddPlane",
                      [](const std::string& id, glm::vec3 center, glm::vec2 extent, std::optional<glm::quat> rotation) {
                          return ArPlaneTracking::addPlane(planeOf(id, center, extent, rotation));
                      })
        .staticMethod("UpdatePlane",
                      [](const std::string& id, glm::vec3 center, glm::vec2 extent, std::optional<glm::quat> rotation) {
                          // The whole plane is replaced, so an omitted rotation turns it level
                          // again instead of keeping the old one.
                          return ArPlaneTracking::updatePlane(planeOf(id, center, extent, rotation));
                      })
        .staticMethod("RemovePlane", &ArPlaneTracking::removePlane)
        .staticProperty("planeCount", [] { return static_cast<int>(ArPlaneTracking::planes().size()); })
        // The nearest hit's position, rotation and plane identifier; nil when the point meets no plane.
        .staticMethod("HitTest", [](glm::vec2 screenPoint) {
            const auto hits = ArPlaneTracking::hitTest(screenPoint);
            // Both returns must have the same tuple type for the lambda to compile, hence three
            // typed empty optionals here.
            if (hits.empty())
                return std::make_tuple(std::optional<glm::vec3>(), std::optional<glm::quat>(),
                                       std::optional<std::string>());
            // The hits come sorted by distance, so the front one is the nearest.
            const auto& hit = hits.front();
            return std::make_tuple(std::optional(hit.position), std::optional(hit.rotation),
                                   std::optional(hit.anchorIdentifier));
        });
}

}  // namespace orn::engine::glue
