#include "engine/render/primitive.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

namespace orn::engine {

namespace {

constexpr int kSegments = 24;  // around the y axis
constexpr int kSphereRows = 17;
constexpr int kCapRows = 9;  // per half of the capsule, pole to equator

struct Geometry {
    std::vector<glm::vec3> vertices;
    std::vector<int32_t> triangles;

    int32_t add(const glm::vec3& v) {
        vertices.push_back(v);
        return static_cast<int32_t>(vertices.size() - 1);
    }
    void triangle(int32_t a, int32_t b, int32_t c) { triangles.insert(triangles.end(), {a, b, c}); }
};

bool isPole(const glm::vec2& ring) { return ring.x < 1e-6f; }

// A surface of revolution about y: each ring (radius, height) top to bottom is joined to the
// next one of the same strip; a ring of radius 0 is a pole, joined by one triangle per segment.
// Strips are kept apart so that a cap and a side meet at an edge of separate vertices.
void lathe(Geometry& g, const std::vector<std::vector<glm::vec2>>& strips) {
    for (const auto& rings : strips) {
        const int32_t first = static_cast<int32_t>(g.vertices.size());
        for (const auto& ring : rings)
            for (int s = 0; s <= kSegments; ++s) {
                const float angle = 2.0f * std::numbers::pi_v<float> * s / kSegments;
                g.add({ring.x * std::cos(angle), ring.y, ring.x * std::sin(angle)});
            }
        for (std::size_t r = 0; r + 1 < rings.size(); ++r)
            for (int s = 0; s < kSegments; ++s) {
                const int32_t a = first + static_cast<int32_t>(r) * (kSegments + 1) + s, b = a + kSegments + 1;
                if (!isPole(rings[r])) g.triangle(a, a + 1, b);
                if (!isPole(rings[r + 1])) g.triangle(isPole(rings[r]) ? a : a + 1, b + 1, b);
            }
    }
}

// Rings of a half sphere of `radius` from its pole down (or up) to its equator at height y0.
void addHemisphere(std::vector<glm::vec2>& rings, float radius, float y0, int count, bool top) {
    for (int i = 0; i < count; ++i) {
        const float polar = std::numbers::pi_v<float> / 2 * (top ? i : count - 1 - i) / (count - 1);
        rings.push_back({radius * std::sin(polar), y0 + (top ? 1 : -1) * radius * std::cos(polar)});
    }
}

Geometry sphere() {
    std::vector<glm::vec2> rings;
    for (int i = 0; i < kSphereRows; ++i) {
        const float polar = std::numbers::pi_v<float> * i / (kSphereRows - 1);
        rings.push_back({0.5f * std::sin(polar), 0.5f * std::cos(polar)});
    }
    Geometry g;
    lathe(g, {rings});
    return g;
}

Geometry capsule() {
    std::vector<glm::vec2> rings;
    addHemisphere(rings, 0.5f, 0.5f, kCapRows, true);
    addHemisphere(rings, 0.5f, -0.5f, kCapRows, false);
    Geometry g;
    lathe(g, {rings});
    return g;
}

Geometry cylinder() {
    Geometry g;
    lathe(g, {{{0, 1}, {0.5f, 1}}, {{0.5f, 1}, {0.5f, -1}}, {{0.5f, -1}, {0, -1}}});
    return g;
}

Geometry cube() {
    Geometry g;
    const std::array<glm::vec3, 6> normals = {glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                              glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
    for (const auto& n : normals) {
        // u across the face, v = u x n: corners in this order turn clockwise seen from outside.
        const glm::vec3 u = n.x != 0 ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        const glm::vec3 v = glm::cross(u, n);
        const glm::vec3 c = n * 0.5f;
        const int32_t first = g.add(c + (-u - v) * 0.5f);
        g.add(c + (-u + v) * 0.5f);
        g.add(c + (u + v) * 0.5f);
        g.add(c + (u - v) * 0.5f);
        g.triangle(first, first + 1, first + 2);
        g.triangle(first, first + 2, first + 3);
    }
    return g;
}

// 10 x 10 cells of 1, in x and z facing +y.
Geometry plane() {
    constexpr int cells = 10;
    constexpr float size = 10;
    Geometry g;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) g.add({size * (float(i) / cells - 0.5f), 0, size * (float(j) / cells - 0.5f)});
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int32_t p00 = j * (cells + 1) + i, p10 = p00 + 1, p01 = p00 + cells + 1, p11 = p01 + 1;
            g.triangle(p00, p01, p11);
            g.triangle(p00, p11, p10);
        }
    return g;
}

Geometry quad() {
    Geometry g;
    g.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    g.triangles = {0, 2, 3, 0, 3, 1};
    return g;
}

struct Shape {
    const char* name;
    Geometry (*build)();
};
constexpr std::array<Shape, 6> kShapes = {{{"Sphere", sphere},
                                           {"Capsule", capsule},
                                           {"Cylinder", cylinder},
                                           {"Cube", cube},
                                           {"Plane", plane},
                                           {"Quad", quad}}};

std::size_t indexOf(PrimitiveType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= kShapes.size())
        throw std::invalid_argument("no primitive type " + std::to_string(static_cast<int>(type)) +
                                    " (Sphere 0, Capsule 1, Cylinder 2, Cube 3, Plane 4, Quad 5)");
    return index;
}

}  // namespace

std::shared_ptr<Mesh> primitiveMesh(PrimitiveType type) {
    static std::array<std::weak_ptr<Mesh>, kShapes.size()> made;
    const std::size_t index = indexOf(type);
    auto& cached = made[index];
    if (auto mesh = cached.lock(); Object::exists(mesh)) return mesh;
    Geometry g = kShapes[index].build();
    auto mesh = Mesh::create(kShapes[index].name);
    mesh->setVertices(std::move(g.vertices));
    mesh->setTriangles(std::move(g.triangles));
    cached = mesh;
    return mesh;
}

std::shared_ptr<SceneObject> createPrimitive(PrimitiveType type) {
    auto mesh = primitiveMesh(type);
    auto object = SceneObject::create(mesh->name());
    object->addComponent<MeshFilter>()->setSharedMesh(mesh);
    object->addComponent<MeshRenderer>();
    return object;
}

}  // namespace orn::engine
