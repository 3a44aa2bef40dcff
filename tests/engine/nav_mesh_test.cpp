/*
 * Checks the walkable surface: adding triangles, finding the nearest point on them, and reading
 * them back. The surface is reached through static calls, so the tests share it and count on
 * starting from just the two pieces the fixture adds. A search considers the areas whose bit is
 * set in the mask and gives no result if the nearest point lies beyond the distance.
 */
#include "engine/nav/nav_mesh.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::ElementsAre;

class NavMeshTest : public EngineTest {
protected:
    // A floor square (area 0) from (0,0,0) to (10,0,10), and a raised triangle (area 3)
    // at height 5 over x 20..30.
    void SetUp() override {
        EngineTest::SetUp();
        // Two triangles share the diagonal from corner 0 to corner 2, so the square needs four
        // vertices and six indices.
        ASSERT_TRUE(NavMesh::addTriangles({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, {0, 1, 2, 0, 2, 3}, 0));
        ASSERT_TRUE(NavMesh::addTriangles({{20, 5, 0}, {30, 5, 0}, {20, 5, 10}}, {0, 1, 2}, 3));
    }
};

TEST_F(NavMeshTest, SamplesTheNearestPointWithinTheDistance) {
    struct Case {
        const char* what;
        glm::vec3 source;
        float maxDistance;
        // One bit for each area: 1 << 3 selects area 3 alone.
        int32_t mask;
        bool found;
        glm::vec3 expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The corner case lies sqrt(9 + 16) = 5 away with a limit of 5, so the limit itself still
    // counts. From (14, 3, 2) the floor is 5 away and the raised triangle about 6.3, so the floor
    // wins until the mask leaves it out. From x = 1000 the raised tip at x = 30 is nearer than the
    // floor's edge at x = 10.
    const Case cases[] = {
        {"above the floor", {3, 2, 4}, 5, NavMesh::AllAreas, true, {3, 0, 4}},
        {"on the floor", {3, 0, 4}, 0.001f, NavMesh::AllAreas, true, {3, 0, 4}},
        {"beyond the distance", {3, 2, 4}, 1.9f, NavMesh::AllAreas, false, {}},
        {"off an edge", {-2, 0, 5}, 3, NavMesh::AllAreas, true, {0, 0, 5}},
        {"off a corner", {-3, 0, -4}, 5, NavMesh::AllAreas, true, {0, 0, 0}},
        {"the nearer of two areas", {14, 3, 2}, 10, NavMesh::AllAreas, true, {10, 0, 2}},
        {"only the raised area", {14, 3, 2}, 10, 1 << 3, true, {20, 5, 2}},
        {"an area with no triangles", {3, 0, 4}, 10, 1 << 1, false, {}},
        {"a negative distance", {3, 0, 4}, -1, NavMesh::AllAreas, false, {}},
        {"a distance that is no number", {3, 0, 4}, std::nanf(""), NavMesh::AllAreas, false, {}},
        {"an infinite distance", {1000, 0, 5}, inf, NavMesh::AllAreas, true, {30, 5, 0}},
    };
    for (const Case& c : cases) {
        auto hit = NavMesh::samplePosition(c.source, c.maxDistance, c.mask);
        ASSERT_EQ(hit.has_value(), c.found) << c.what;
        // The cases that expect no hit have no position to compare.
        if (!hit) continue;
        EXPECT_NEAR(glm::distance(hit->position, c.expected), 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(hit->distance, glm::distance(c.source, c.expected), 1e-4f) << c.what;
    }
    // The hit reports its area as a mask bit, 8 for area 3, so it can be tested against a search
    // mask directly.
    EXPECT_EQ(NavMesh::samplePosition({25, 6, 1}, 2, NavMesh::AllAreas)->mask, 1 << 3);
}

TEST_F(NavMeshTest, RefusesBadTrianglesAndTriangulatesWhatItHas) {
    // Refused in turn for two indices, for an index past the one vertex, for a negative index, and
    // for area 32, which has no bit in a 32-bit mask.
    EXPECT_FALSE(NavMesh::addTriangles({{0, 0, 0}}, {0, 0}, 0));
    EXPECT_FALSE(NavMesh::addTriangles({{0, 0, 0}}, {0, 0, 1}, 0));
    EXPECT_FALSE(NavMesh::addTriangles({{0, 0, 0}}, {0, 0, -1}, 0));
    EXPECT_FALSE(NavMesh::addTriangles({{0, 0, 0}}, {0, 0, 0}, 32));
    EXPECT_EQ(errors().size(), 4u);

    auto t = NavMesh::calculateTriangulation();
    // The floor's 4 vertices and the raised triangle's 3; the refused calls left nothing behind.
    EXPECT_EQ(t.vertices.size(), 7u);
    // Pieces are joined into one list, so the raised triangle's 0, 1, 2 become 4, 5, 6. Areas are
    // listed per triangle, hence three of them.
    EXPECT_THAT(t.indices, ElementsAre(0, 1, 2, 0, 2, 3, 4, 5, 6));
    EXPECT_THAT(t.areas, ElementsAre(0, 0, 3));
    NavMesh::clear();
    EXPECT_FALSE(NavMesh::samplePosition({3, 0, 4}, 100, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, ADegenerateTriangleSamplesAsItsEdges) {
    NavMesh::clear();
    // The three points lie on one line, so the triangle has no area and no normal to project
    // along. The nearest point has to come from its edges: (1.5, 0, 0), straight below the source.
    ASSERT_TRUE(NavMesh::addTriangles({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}, 0));
    auto hit = NavMesh::samplePosition({1.5f, 1, 0}, 5, NavMesh::AllAreas);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(glm::distance(hit->position, glm::vec3(1.5f, 0, 0)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace orn::engine::testing
