#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace orn::ui {

// What a widget hands its panel to draw: quads of four vertices each (bottom left, top left,
// top right, bottom right), in the widget's own space, with texture coordinates and colours.
struct UIGeometry {
    std::vector<glm::vec3> verts;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> cols;

    void clear();
    bool hasVertices() const { return !verts.empty(); }
    int vertexCount() const { return static_cast<int>(verts.size()); }
    // rect and uv as (left, bottom, right, top).
    void addRect(const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& color);
    // Any four corners; the texture coordinates follow the points linearly over `rect`/`uv`.
    void addQuad(const std::array<glm::vec2, 4>& points, const glm::vec4& rect, const glm::vec4& uv,
                 const glm::vec4& color);
    // Every vertex's colour times the mix of `top` and `bottom` at its height between `bottomY` and `topY`.
    void applyGradient(float bottomY, float topY, const glm::vec4& top, const glm::vec4& bottom, std::size_t from = 0);
    // Appends another geometry moved by `offset` and recoloured (alpha multiplied) with `color`.
    void addCopy(const UIGeometry& source, const glm::vec2& offset, const glm::vec4& color);
};

// (x, y, width, height) as (left, bottom, right, top).
inline glm::vec4 edgesOf(const glm::vec4& r) { return {r.x, r.y, r.x + r.z, r.y + r.w}; }

}  // namespace orn::ui
