/*
 * Checks the built-in shapes against one table of expected names, counts and sizes.
 * createPrimitive is tested for the scene object it assembles, and primitiveMesh for the mesh
 * behind it. Further tests cover which way the triangles face and the sharing of a mesh until it
 * is destroyed.
 */
#include "engine/render/primitive.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using Primitives = EngineTest;

struct Shape {
    PrimitiveType type;
    const char* name;
    std::size_t vertices;
    // Whole triangles; the mesh lists three indices for each.
    std::size_t triangles;
    glm::vec3 size;
    bool closed;  // a convex solid: every face turns outward
};

// The cube has 4 vertices for each face, 6 * 4 = 24, rather than 8 shared corners. The plane's
// counts fit a grid of 10 by 10 cells: 11 * 11 vertices and 10 * 10 * 2 triangles.
const Shape shapes[] = {
    {PrimitiveType::Sphere, "Sphere", 425, 720, {1, 1, 1}, true},
    {PrimitiveType::Capsule, "Capsule", 450, 768, {1, 2, 1}, true},
    {PrimitiveType::Cylinder, "Cylinder", 150, 96, {1, 2, 1}, true},
    {PrimitiveType::Cube, "Cube", 24, 12, {1, 1, 1}, true},
    {PrimitiveType::Plane, "Plane", 121, 200, {10, 0, 10}, false},
    {PrimitiveType::Quad, "Quad", 4, 2, {1, 1, 0}, false},
};

TEST_F(Primitives, EachShapeHasItsMeshOfTheEngineSizeCentredOnTheOrigin) {
    for (const Shape& s : shapes) {
        auto object = createPrimitive(s.type);
        EXPECT_EQ(object->name(), s.name);
        auto filter = object->getComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh()) << s.name;
        EXPECT_TRUE(object->getComponent<MeshRenderer>()) << s.name;
        const Mesh& mesh = *filter->sharedMesh();
        EXPECT_EQ(mesh.name(), s.name);
        EXPECT_EQ(mesh.vertices().size(), s.vertices) << s.name;
        EXPECT_EQ(mesh.triangles().size(), 3 * s.triangles) << s.name;
        const Bounds b = mesh.bounds();
        EXPECT_LT(glm::distance(b.center, glm::vec3(0)), 1e-5f) << s.name;
        EXPECT_LT(glm::distance(b.size(), s.size), 1e-5f) << s.name;
    }
}

TEST_F(Primitives, TrianglesTurnClockwiseSeenFromOutside) {
    for (const Shape& s : shapes) {
        auto mesh = primitiveMesh(s.type);
        const auto& v = mesh->vertices();
        const auto t = mesh->triangles();
        int inward = 0, degenerate = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const glm::vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
            // Points outward for the expected winding: (0,0,0), (0,0,1), (1,0,0) on the plane
            // gives (0,1,0). Its length is twice the triangle's area.
            const glm::vec3 normal = glm::cross(b - a, c - a);
            if (glm::length(normal) < 1e-7f) ++degenerate;
            // In a convex solid around the origin, the triangle's centre is itself an outward
            // direction. The flat shapes have no inside, so the plane must face +y and the quad
            // -z.
            const glm::vec3 outside = s.closed                         ? (a + b + c) / 3.0f
                                      : s.type == PrimitiveType::Plane ? glm::vec3(0, 1, 0)
                                                                       : glm::vec3(0, 0, -1);
            if (glm::dot(normal, outside) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << s.name;
        EXPECT_EQ(degenerate, 0) << s.name;
    }
}

TEST_F(Primitives, MeshesAreSharedUntilDestroyedAndUnknownTypesRefused) {
    auto first = primitiveMesh(PrimitiveType::Cube);
    EXPECT_EQ(primitiveMesh(PrimitiveType::Cube), first);
    destroyImmediate(first);
    auto again = primitiveMesh(PrimitiveType::Cube);
    EXPECT_NE(again, first);
    EXPECT_TRUE(Object::exists(again));
    // The count must be the same after both throws, so a refused type leaves no half-made object
    // behind.
    const auto before = Object::liveCount();
    EXPECT_THROW(createPrimitive(static_cast<PrimitiveType>(6)), std::invalid_argument);
    EXPECT_THROW(createPrimitive(static_cast<PrimitiveType>(-1)), std::invalid_argument);
    EXPECT_EQ(Object::liveCount(), before) << "nothing made for an unknown type";
}

}  // namespace
}  // namespace orn::engine::testing
