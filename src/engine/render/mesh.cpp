/*
 * Keeps a mesh's vertex positions and its per-sub-mesh index lists consistent with each other.
 * setTriangles checks new indices against the current vertices and setVertices checks the kept
 * indices against the new ones, so vertices have to be set before the triangles that name them.
 * combineMeshes rebuilds both lists at once from other meshes.
 */
#include "engine/render/mesh.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/render/combine_instance.h"
#include "engine/render/triangle_indices.h"

namespace orn::engine {

std::shared_ptr<Mesh> Mesh::create(std::string name) {
    auto mesh = std::make_shared<Mesh>(ConstructionKey{}, std::move(name));
    adopt(mesh);
    return mesh;
}

void Mesh::setVertices(std::vector<glm::vec3> vertices) {
    vertices_ = std::move(vertices);
    const auto count = static_cast<int32_t>(vertices_.size());
    for (auto& indices : subMeshes_) {
        // One index out of range empties the sub-mesh's whole list: with 3 vertices, {0,1,2} stays
        // but {0,1,2,1,2,3} goes. The emptied sub-mesh keeps its slot, so later ones keep their
        // numbers.
        if (std::ranges::all_of(indices, [count](int32_t i) { return i < count; })) continue;
        Log::warning(fmt::format("Mesh '{}': triangles dropped, they name vertices beyond the new {}", name(), count));
        indices.clear();
    }
}

Bounds Mesh::bounds() const {
    if (vertices_.empty()) return {};
    // Starting at the first vertex keeps the origin out of the box unless the mesh reaches it.
    Bounds box{vertices_.front(), glm::vec3(0.0f)};
    for (const auto& v : vertices_) box.encapsulate(v);
    return box;
}

void Mesh::setSubMeshCount(int count) { subMeshes_.resize(static_cast<std::size_t>(std::max(count, 1))); }

const std::vector<int32_t>& Mesh::triangles(int subMesh) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<int32_t> none;
    return subMesh >= 0 && subMesh < subMeshCount() ? subMeshes_[static_cast<std::size_t>(subMesh)] : none;
}

std::vector<int32_t> Mesh::triangles() const {
    std::vector<int32_t> all;
    for (const auto& indices : subMeshes_) all.insert(all.end(), indices.begin(), indices.end());
    return all;
}

bool Mesh::setTriangles(std::vector<int32_t> indices, int subMesh) {
    const std::string fault = subMesh < 0 || subMesh >= subMeshCount()
                                  ? fmt::format("it has no sub-mesh {}", subMesh)
                                  : triangleIndicesFault(indices, vertices_.size());
    if (!fault.empty()) {
        Log::error(fmt::format("Mesh '{}': triangles refused, {}", name(), fault));
        return false;
    }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    return true;
}

void Mesh::combineMeshes(const std::vector<std::shared_ptr<CombineInstance>>& entries, bool mergeSubMeshes) {
    // Built in locals and moved in at the end, so this mesh can itself be one of the entries.
    std::vector<glm::vec3> vertices;
    std::vector<std::vector<int32_t>> subMeshes;
    for (const auto& entry : entries) {
        const Mesh* source = entry && exists(entry->mesh.get()) ? entry->mesh.get() : nullptr;
        if (!source || entry->subMeshIndex < 0 || entry->subMeshIndex >= source->subMeshCount()) {
            Log::warning(fmt::format("Mesh '{}': a combine entry without a mesh or sub-mesh is left out", name()));
            continue;
        }
        // Indices shift by the vertices already gathered: after an entry with 4 vertices, the next
        // one's index 2 becomes 6. All of a source's vertices are copied, even for one sub-mesh,
        // so this single offset is enough.
        const auto base = static_cast<int32_t>(vertices.size());
        for (const glm::vec3& v : source->vertices_) vertices.emplace_back(entry->transform * glm::vec4(v, 1.0f));
        if (!mergeSubMeshes || subMeshes.empty()) subMeshes.emplace_back();
        for (int32_t index : source->triangles(entry->subMeshIndex)) subMeshes.back().push_back(base + index);
    }
    // Keeps the rule of at least one sub-mesh when no entry was usable.
    if (subMeshes.empty()) subMeshes.emplace_back();
    vertices_ = std::move(vertices);
    subMeshes_ = std::move(subMeshes);
}

std::shared_ptr<Object> Mesh::copy() const {
    auto mesh = std::make_shared<Mesh>(ConstructionKey{}, name());
    mesh->vertices_ = vertices_;
    mesh->subMeshes_ = subMeshes_;
    return mesh;
}

}  // namespace orn::engine
