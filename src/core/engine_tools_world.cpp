// OrnEngineTools: the navigation mesh, mesh combining and the system's figures.

#include <algorithm>
#include <limits>

#include "core/app.h"
#include "core/engine_tools.h"
#include "core/log.h"
#include "core/script_references.h"
#include "engine/local_time.h"
#include "engine/memory_stats.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/transform.h"

namespace orn {

namespace {

uint32_t saturated(uint64_t bytes) {
    // A plain cast would wrap: 5368709120 bytes (5 GiB) would read as 1073741824 (1 GiB). With the
    // limit applied first it reads as 4294967295.
    return static_cast<uint32_t>(std::min<uint64_t>(bytes, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

glm::vec3 OrnEngineTools::sampleNavMeshPosition(const glm::vec3& pos, float maxDis, int32_t mask) {
    auto hit = engine::NavMesh::samplePosition(pos, maxDis, mask);
    // The result alone doesn't tell a miss from a hit that lies exactly at pos.
    return hit ? hit->position : pos;
}

std::shared_ptr<engine::MeshCollider> OrnEngineTools::navMeshToMeshCollider() {
    // Each call makes another holder object; one from an earlier call is neither reused nor
    // removed.
    auto holder = engine::SceneObject::create("navMesh");
    const auto triangulation = engine::NavMesh::calculateTriangulation();
    auto mesh = engine::Mesh::create();
    // The indices refer to these vertices, so the vertices go in first.
    mesh->setVertices(triangulation.vertices);
    mesh->setTriangles(triangulation.indices, 0);
    // The filter and the collider below are given the same mesh, not one each.
    holder->addComponent<engine::MeshFilter>()->setSharedMesh(mesh);
    auto collider = holder->addComponent<engine::MeshCollider>();
    collider->setSharedMesh(mesh);
    return collider;
}

std::vector<OrnEngineTools::CombineInstancePtr>& OrnEngineTools::s_staticCombineInstance() {
    // Built on the first call and returned by reference, so begin, add and end all work on this
    // one list. Two combinations can't be gathered side by side.
    static std::vector<CombineInstancePtr> entries;
    return entries;
}

// Drops entries left over from a run that never reached endCombineMesh().
void OrnEngineTools::beginCombineMesh() { s_staticCombineInstance().clear(); }

void OrnEngineTools::addCombineMesh(const std::shared_ptr<engine::Mesh>& mesh, const TransformPtr& trans) {
    if (!trans) {
        OrnLog::LogError("addCombineMesh: no transform for the entry", OrnLog::LogType::Object);
        return;
    }
    auto entry = std::make_shared<engine::CombineInstance>();
    entry->mesh = mesh;
    // The matrix is read now, so moving trans afterwards doesn't change the entry.
    entry->transform = trans->localToWorldMatrix();
    s_staticCombineInstance().push_back(std::move(entry));
}

std::vector<OrnEngineTools::CombineInstancePtr> OrnEngineTools::endCombineMesh() {
    // Moves the list out and leaves an empty one, so a second call without new entries returns
    // nothing.
    return std::exchange(s_staticCombineInstance(), {});
}

// Each of these three calls takes its own reading, so the figures need not add up exactly if
// memory changes in between.
uint32_t OrnEngineTools::getTotalAllocatedMemory() { return saturated(engine::MemoryStats::current().allocated); }
uint32_t OrnEngineTools::getTotalReservedMemory() { return saturated(engine::MemoryStats::current().reserved); }
uint32_t OrnEngineTools::getTotalUnusedReservedMemory() {
    return saturated(engine::MemoryStats::current().unusedReserved);
}

// Present-day tick counts are above 6e17, far beyond 2^53 (about 9e15), where a double stops
// holding every integer. As text they keep all their digits.
std::string OrnEngineTools::getSystemTimeString() { return std::to_string(engine::localTimeTicks()); }

void OrnEngineTools::gc() {
    // Comes first so that memory freed by the collection can go back to the system in the same
    // call. With no script manager only the release below runs.
    if (auto scripts = OrnApp::scripts()) scripts->collectGarbage();
    engine::MemoryStats::releaseFreeMemory();
}

}  // namespace orn
