#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/material.h"

namespace orn::engine {

// What draws a scene object. The headless engine draws nothing; renderers carry the
// settings that scripts and tools read and change.
class Renderer : public Component {
public:
    std::string_view typeName() const override { return "Renderer"; }
    bool isKindOf(std::string_view type) const override { return type == "Renderer" || Component::isKindOf(type); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The materials it draws with, shared with whoever else uses them.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }

protected:
    // Copies what every renderer has onto a copy of a subclass.
    void copySettingsTo(Renderer& copy) const {
        copy.enabled_ = enabled_;
        copy.materials_ = materials_;
    }

private:
    bool enabled_ = true;
    std::vector<std::shared_ptr<Material>> materials_;
};

// Draws the mesh of its scene object's MeshFilter.
class MeshRenderer : public Renderer {
public:
    std::string_view typeName() const override { return "MeshRenderer"; }
    std::shared_ptr<Object> copy() const override {
        auto renderer = std::make_shared<MeshRenderer>();
        copySettingsTo(*renderer);
        return renderer;
    }
};

}  // namespace orn::engine
