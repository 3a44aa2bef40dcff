#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"

namespace orn::engine {
class Mesh;
class SkinnedMeshRenderer;
class Texture;
}  // namespace orn::engine

namespace orn::scene {

class BoneCollector;

// One body part of a character: its skinned mesh, texture, colours and the names of the bones
// it is skinned to, put onto a skinned-mesh renderer of a skeleton by ApplyToRenderer.
class ResourceContainer : public engine::Behaviour {
public:
    using BoneTable = std::map<std::string, std::shared_ptr<engine::Transform>>;

    std::string_view typeName() const override { return "ResourceContainer"; }
    std::shared_ptr<engine::Object> copy() const override;
    static auto sceneFields() {
        using engine::SceneField;
        return std::tuple{
            SceneField{"skeleton", &ResourceContainer::skeleton}, SceneField{"ambient", &ResourceContainer::ambient},
            SceneField{"diffuse", &ResourceContainer::diffuse}, SceneField{"sky", &ResourceContainer::sky}};
    }

    // False without a renderer or a table. A skeleton name the table lacks is an error
    // (std::invalid_argument) and changes nothing.
    bool ApplyToRenderer(const std::shared_ptr<engine::SkinnedMeshRenderer>& smr, const BoneTable* dicSkeleton);
    bool ApplyToRenderer(const std::shared_ptr<engine::SkinnedMeshRenderer>& smr,
                         const std::shared_ptr<BoneCollector>& collector);

    std::shared_ptr<engine::Mesh> mesh;
    std::vector<std::string> skeleton;
    std::shared_ptr<engine::Texture> texture;
    glm::vec4 ambient{1.0f}, diffuse{1.0f}, sky{1.0f};
    std::optional<std::vector<std::shared_ptr<engine::Transform>>> bones;
};

}  // namespace orn::scene
