/*
 * Attaches a mesh, or none, to a scene object by shared pointer, so several filters can refer to
 * the same geometry.
 */
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace orn::engine {

// Holds the mesh that its scene object's renderer draws.
class MeshFilter : public Component {
public:
    std::string_view typeName() const override { return "MeshFilter"; }

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    std::shared_ptr<Object> copy() const override {
        auto filter = std::make_shared<MeshFilter>();
        // Shares the mesh instead of cloning it: a later change to its vertices shows through both
        // filters.
        filter->mesh_ = mesh_;
        return filter;
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace orn::engine
