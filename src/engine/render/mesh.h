#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/bounds.h"
#include "engine/scene/object.h"

namespace orn::engine {

struct CombineInstance;

// Geometry: vertex positions and, per sub-mesh, triangles as triples of vertex indices.
// A mesh always has at least one sub-mesh.
class Mesh : public Object {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    explicit Mesh(ConstructionKey, std::string name) : Object(std::move(name)) {}

    // Already in the object table.
    static std::shared_ptr<Mesh> create(std::string name = "");

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    // Drops the triangles that no longer fit the new vertices (logged).
    void setVertices(std::vector<glm::vec3> vertices);

    // The smallest box holding every vertex; empty at the origin for a mesh without any.
    Bounds bounds() const;

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // At least 1; new sub-meshes are empty, dropped ones lose their triangles.
    void setSubMeshCount(int count);
    // Empty for a sub-mesh that does not exist.
    const std::vector<int32_t>& triangles(int subMesh) const;
    // Every sub-mesh's triangles, in sub-mesh order.
    std::vector<int32_t> triangles() const;
    // Refused (logged, false) for a missing sub-mesh, a count that is not a multiple of 3
    // or an index outside the vertices.
    bool setTriangles(std::vector<int32_t> indices, int subMesh = 0);

    // Replaces this mesh with the entries' geometry, each entry's vertices moved by its
    // matrix: one sub-mesh for all with mergeSubMeshes, else one per entry. Entries
    // without a mesh or with a missing sub-mesh are left out (logged).
    void combineMeshes(const std::vector<std::shared_ptr<CombineInstance>>& entries, bool mergeSubMeshes = true);

    std::shared_ptr<Object> copy() const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<std::vector<int32_t>> subMeshes_ = {{}};
};

}  // namespace orn::engine
