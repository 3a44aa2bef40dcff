/*
 * Stores a mesh reference and an on/off flag for a scene object; it derives from Component rather
 * than Collider, so Collider's registration with the physics world does not apply to it.
 */
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace orn::engine {

// A collision shape made of a mesh's triangles.
class MeshCollider : public Component {
public:
    std::string_view typeName() const override { return "MeshCollider"; }

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    std::shared_ptr<Object> copy() const override {
        auto collider = std::make_shared<MeshCollider>();
        // The copy shares the mesh; only the pointer is duplicated.
        collider->mesh_ = mesh_;
        collider->enabled_ = enabled_;
        return collider;
    }

private:
    std::shared_ptr<Mesh> mesh_;
    bool enabled_ = true;
};

}  // namespace orn::engine
