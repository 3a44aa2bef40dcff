/*
 * Checks that a mesh keeps its triangle indices within its vertices, and that several meshes can
 * be combined into one. A refused set of triangles logs an error and changes nothing, so vertices
 * have to be set before the triangles that use them. Combining places each usable entry by its
 * matrix and shifts its indices past the vertices already taken in.
 */
#include "engine/render/mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>

#include "engine/render/combine_instance.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MeshTest : public EngineTest {
protected:
    static std::shared_ptr<Mesh> triangle(const std::string& name) {
        auto mesh = Mesh::create(name);
        mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        EXPECT_TRUE(mesh->setTriangles({0, 1, 2}));
        return mesh;
    }
    // Neither the mesh nor the sub-mesh index is checked here, so a test can build entries that
    // combining has to skip.
    static std::shared_ptr<CombineInstance> entry(std::shared_ptr<Mesh> mesh, glm::mat4 at, int subMesh = 0) {
        auto e = std::make_shared<CombineInstance>();
        e->mesh = std::move(mesh);
        e->transform = at;
        e->subMeshIndex = subMesh;
        return e;
    }
};

TEST_F(MeshTest, TrianglesMustFitTheVertices) {
    auto mesh = triangle("t");
    // Refused in turn for a count that is no multiple of three, for index 3 with vertices 0 to 2,
    // and for sub-mesh 1 while there is just sub-mesh 0.
    EXPECT_FALSE(mesh->setTriangles({0, 1}));
    EXPECT_FALSE(mesh->setTriangles({0, 1, 3}));
    EXPECT_FALSE(mesh->setTriangles({0, 1, 2}, 1));
    EXPECT_EQ(errors().size(), 3u);
    EXPECT_THAT(mesh->triangles(0), ElementsAre(0, 1, 2)) << "a refused set leaves the triangles";
    mesh->setSubMeshCount(2);
    EXPECT_TRUE(mesh->setTriangles({2, 1, 0}, 1));
    EXPECT_THAT(mesh->triangles(), ElementsAre(0, 1, 2, 2, 1, 0));
    // Vertex 2 is lost and both sub-meshes name it, so both end up empty.
    mesh->setVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_THAT(mesh->triangles(), IsEmpty()) << "triangles naming lost vertices go";
    // A mesh keeps at least one sub-mesh, so 0 becomes 1.
    mesh->setSubMeshCount(0);
    EXPECT_EQ(mesh->subMeshCount(), 1);
}

TEST_F(MeshTest, CombiningMovesEachEntryAndMergesOrKeepsSubMeshes) {
    auto a = triangle("a"), b = triangle("b");
    const auto moved = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0));
    // The second entry has no mesh and the last asks for sub-mesh 4, which b does not have. Both
    // are skipped, which leaves 3 + 3 = 6 vertices.
    std::vector<std::shared_ptr<CombineInstance>> entries = {entry(a, glm::mat4(1.0f)), entry(nullptr, moved),
                                                             entry(b, moved), entry(b, moved, 4)};
    auto merged = Mesh::create("merged");
    merged->combineMeshes(entries);
    ASSERT_EQ(merged->vertices().size(), 6u);
    // Vertex 4 is the second vertex of b: (1, 0, 0) moved by 10 along x.
    EXPECT_EQ(merged->vertices()[4], glm::vec3(11, 0, 0));
    EXPECT_EQ(merged->subMeshCount(), 1);
    EXPECT_THAT(merged->triangles(0), ElementsAre(0, 1, 2, 3, 4, 5));

    auto separate = Mesh::create("separate");
    separate->combineMeshes(entries, false);
    EXPECT_EQ(separate->subMeshCount(), 2);
    // Sub-meshes kept apart still share one vertex list, so b's indices start at 3 and not at 0.
    EXPECT_THAT(separate->triangles(1), ElementsAre(3, 4, 5));

    // Combining nothing replaces the earlier content and leaves one empty sub-mesh.
    separate->combineMeshes({});
    EXPECT_THAT(separate->vertices(), IsEmpty());
    EXPECT_EQ(separate->subMeshCount(), 1);
}

}  // namespace
}  // namespace orn::engine::testing
