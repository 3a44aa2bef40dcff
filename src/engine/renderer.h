#pragma once

#include <memory>
#include <set>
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
    // This renderer's own materials: a shared one is replaced by a copy of it the first time
    // they are asked for, so changing them changes no other renderer.
    const std::vector<std::shared_ptr<Material>>& materials() {
        for (std::size_t i = 0; i < materials_.size(); ++i)
            if (materials_[i] && !owned_.contains(materials_[i].get())) {
                materials_[i] = std::static_pointer_cast<Material>(materials_[i]->adoptedCopy());
                owned_.insert(materials_[i].get());
            }
        return materials_;
    }
    void setMaterials(std::vector<std::shared_ptr<Material>> materials) {
        materials_ = std::move(materials);
        owned_.clear();
        for (const auto& m : materials_) owned_.insert(m.get());
    }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

protected:
    // Copies what every renderer has onto a copy of a subclass.
    void copySettingsTo(Renderer& copy) const {
        copy.enabled_ = enabled_;
        copy.materials_ = materials_;
        copy.sortingOrder_ = sortingOrder_;
    }

private:
    bool enabled_ = true;
    std::vector<std::shared_ptr<Material>> materials_;
    std::set<const Material*> owned_;  // the entries of materials_ that are this renderer's own copies
    int sortingOrder_ = 0;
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
