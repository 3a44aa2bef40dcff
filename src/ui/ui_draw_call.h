#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/object.h"
#include "ui/ui_geometry.h"

namespace orn::engine {
class Material;
class Shader;
class Texture;
}  // namespace orn::engine

namespace orn::ui {

class UIPanel;
class UIWidget;

// One draw of a panel: consecutive widgets that share a material, their geometry merged in
// the panel's space, the render queue it goes in and the panel's clipping. The panel keeps
// its calls from one rebuild to the next, so scripts hold the same ids while the count stays.
class UIDrawCall : public engine::Object {
    struct Key {
        explicit Key() = default;
    };

public:
    UIDrawCall(Key, std::string name) : Object(std::move(name)) {}
    // Already in the object table.
    static std::shared_ptr<UIDrawCall> create(std::string name);

    std::shared_ptr<engine::Material> baseMaterial;  // the widgets' own
    // As of the panel's last rebuild (empty once the call is released); see current().
    std::vector<UIWidget*> widgets;
    UIGeometry geometry;  // the panel's space
    int renderQueue = 0;
    int sortingOrder = 0;
    int depthStart = 0, depthEnd = 0;  // of the widgets it draws
    // (centre x, centre y, width, height) in the panel's space and the soft edge, when the panel clips.
    std::optional<glm::vec4> clipRegion;
    glm::vec2 clipSoftness{0, 0};
    UIPanel* panel = nullptr;

    // This call brought up to date by its panel (a call the rebuild releases ends up empty).
    const UIDrawCall& current() const;
    int vertexCount() const { return geometry.vertexCount(); }
    int triangleCount() const { return vertexCount() / 2; }
    std::shared_ptr<engine::Texture> mainTexture() const;
    std::shared_ptr<engine::Shader> shader() const;
};

}  // namespace orn::ui
