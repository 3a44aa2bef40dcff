/*
 * Builds and changes lists of quad corners with their texture coordinates and colours. The three
 * lists grow together, one entry each per vertex, and the code that reads them relies on equal
 * lengths.
 */
#include "ui/ui_geometry.h"

#include <algorithm>

namespace orn::ui {

void UIGeometry::clear() {
    verts.clear();
    uvs.clear();
    cols.clear();
}

void UIGeometry::addRect(const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& color) {
    addQuad(
        {glm::vec2(rect.x, rect.y), glm::vec2(rect.x, rect.w), glm::vec2(rect.z, rect.w), glm::vec2(rect.z, rect.y)},
        rect, uv, color);
}

void UIGeometry::addQuad(const std::array<glm::vec2, 4>& points, const glm::vec4& rect, const glm::vec4& uv,
                         const glm::vec4& color) {
    const float w = rect.z - rect.x, h = rect.w - rect.y;
    for (const glm::vec2& p : points) {
        // The point's share of the way across rect picks the same share of uv: x 15 in a rect from
        // 10 to 20 lands halfway. A flat rect uses the left or bottom edge instead of dividing by
        // zero.
        const float fx = w != 0 ? (p.x - rect.x) / w : 0, fy = h != 0 ? (p.y - rect.y) / h : 0;
        verts.emplace_back(p, 0);
        uvs.emplace_back(uv.x + fx * (uv.z - uv.x), uv.y + fy * (uv.w - uv.y));
        cols.push_back(color);
    }
}

void UIGeometry::applyGradient(float bottomY, float topY, const glm::vec4& top, const glm::vec4& bottom,
                               std::size_t from) {
    const float span = topY - bottomY;
    for (std::size_t i = from; i < verts.size(); ++i) {
        // Heights outside the span take the nearer end's colour; a zero span takes the top colour.
        const float t = span != 0 ? std::clamp((verts[i].y - bottomY) / span, 0.0f, 1.0f) : 1.0f;
        cols[i] *= bottom + (top - bottom) * t;
    }
}

void UIGeometry::addCopy(const UIGeometry& source, const glm::vec2& offset, const glm::vec4& color) {
    for (std::size_t i = 0; i < source.verts.size(); ++i) {
        verts.push_back(source.verts[i] + glm::vec3(offset, 0));
        uvs.push_back(source.uvs[i]);
        // Only the source's alpha survives: 0.5 copied with alpha 0.5 gives 0.25.
        cols.emplace_back(color.r, color.g, color.b, color.a * source.cols[i].a);
    }
}

}  // namespace orn::ui
