/*
 * Turns a rectangle and its texture coordinates into quads added to a UIGeometry, as a three by
 * three grid, as repeated tiles or as a radial sweep. The grid and the tiles work out texture
 * coordinates for each piece. The sweep clips quarters of the rectangle as polygons and hands
 * addQuad the corners with the full rectangle and coordinates. Nothing is kept between calls.
 */
#include "ui/ui_sprite_fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace orn::ui {

namespace {

constexpr float kDegree = 3.14159265358979f / 180;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Keeps the part of a convex polygon on the left of the line through `origin` along `dir`.
std::vector<glm::vec2> clipLeftOf(const std::vector<glm::vec2>& polygon, glm::vec2 origin, glm::vec2 dir) {
    // Cross product of `dir` and the offset from `origin`: positive on the left and zero on the
    // line, so a corner at the origin itself is kept.
    auto side = [&](glm::vec2 p) { return dir.x * (p.y - origin.y) - dir.y * (p.x - origin.x); };
    std::vector<glm::vec2> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        // The ends lie on different sides, so sa - sb is never zero; sa = 3 and sb = -1 put the
        // crossing three quarters along the edge.
        if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    return out;
}

}  // namespace

void fillSliced(UIGeometry& out, const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& border,
                const glm::vec2& picture, const glm::vec4& color, const SlicedParts& keep) {
    // Texture coordinates per picture pixel: 100 pixels over u 0 to 0.5 give 0.005, so a border of
    // 10 ends at u 0.05.
    const float du = picture.x > 0 ? (uv.z - uv.x) / picture.x : 0, dv = picture.y > 0 ? (uv.w - uv.y) / picture.y : 0;
    const float x[4] = {rect.x, rect.x + border.x, rect.z - border.z, rect.z};
    const float y[4] = {rect.y, rect.y + border.y, rect.w - border.w, rect.w};
    const float u[4] = {uv.x, uv.x + border.x * du, uv.z - border.z * du, uv.z};
    const float v[4] = {uv.y, uv.y + border.y * dv, uv.w - border.w * dv, uv.w};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Borders wider together than the rectangle make the middle run backwards, which drops
            // it: width 10 with borders of 8 gives x = 0, 8, 2, 10.
            if (x[col + 1] <= x[col] || y[row + 1] <= y[row]) continue;
            const bool centreColumn = col == 1, centreRow = row == 1;
            const bool kept = (centreColumn && centreRow) ? keep.centre
                              : col == 0 && centreRow     ? keep.left
                              : col == 2 && centreRow     ? keep.right
                              : row == 0 && centreColumn  ? keep.bottom
                              : row == 2 && centreColumn  ? keep.top
                                                          : true;  // the corners always show
            if (!kept) continue;
            out.addRect({x[col], y[row], x[col + 1], y[row + 1]}, {u[col], v[row], u[col + 1], v[row + 1]}, color);
        }
}

void fillTiled(UIGeometry& out, const glm::vec4& rect, const glm::vec4& uv, const glm::vec2& picture,
               const glm::vec4& color) {
    const float width = rect.z - rect.x, height = rect.w - rect.y;
    if (picture.x <= 0 || picture.y <= 0 || width <= 0 || height <= 0) return;
    glm::vec2 tile = picture;
    const float count = std::ceil(width / tile.x) * std::ceil(height / tile.y);
    // Ten-pixel tiles over 1000 by 1000 count 10000, so they grow to about 15.64 pixels, 64 each
    // way; the extra 0.1% keeps rounding from adding another row.
    if (count > kMaxTiles) tile *= std::sqrt(count / kMaxTiles) * 1.001f;
    for (float y0 = rect.y; y0 < rect.w; y0 += tile.y) {
        const float y1 = std::min(y0 + tile.y, rect.w);
        for (float x0 = rect.x; x0 < rect.z; x0 += tile.x) {
            const float x1 = std::min(x0 + tile.x, rect.z);
            out.addRect({x0, y0, x1, y1},
                        {uv.x, uv.y, lerp(uv.x, uv.z, (x1 - x0) / tile.x), lerp(uv.y, uv.w, (y1 - y0) / tile.y)},
                        color);
        }
    }
}

void fillRadial(UIGeometry& out, const glm::vec4& rect, const glm::vec4& uv, int quarterTurns, float amount,
                bool invert, const glm::vec4& color) {
    // Where each sweep turns about and the direction it starts in (degrees, counter-clockwise from +x).
    glm::vec2 centre;
    float start;
    if (quarterTurns == 1) {
        centre = {rect.x, rect.y};
        start = 90;
    } else if (quarterTurns == 2) {
        centre = {(rect.x + rect.z) / 2, rect.y};
        start = 180;
    } else {
        // Values other than 1 and 2 become a whole turn, since the loop below counts by this
        // number.
        quarterTurns = 4;
        centre = {(rect.x + rect.z) / 2, (rect.y + rect.w) / 2};
        start = 90;
    }
    float turn = -1;  // clockwise
    if (invert) {
        // Moves the start to the far end before reversing: a quarter turn then runs from 0 up to
        // 90 degrees instead of from 90 down to 0.
        start += turn * 90 * quarterTurns;
        turn = -turn;
    }
    const float swept = 90 * quarterTurns * std::clamp(amount, 0.0f, 1.0f);
    for (int quarter = 0; quarter < quarterTurns; ++quarter) {
        // A whole turn with amount 0.3 sweeps 108 degrees: the first quarter is full, the second
        // covers 90 to 108 and the third ends the loop.
        const float from = 90.0f * quarter, to = std::min(90.0f * (quarter + 1), swept);
        if (to <= from) break;
        const float a = start + turn * from, b = start + turn * to;
        const float low = std::min(a, b) * kDegree, high = std::max(a, b) * kDegree;
        // Taken from the full quarter, not the swept part, so it stays on a diagonal where the
        // signs of cosine and sine pick the quarter clearly.
        const float middle = (start + turn * (from + 45)) * kDegree;
        // The quarter of the rectangle this part of the sweep crosses: the centre is its corner.
        const glm::vec4 part{std::cos(middle) > 0 ? centre.x : rect.x, std::sin(middle) > 0 ? centre.y : rect.y,
                             std::cos(middle) > 0 ? rect.z : centre.x, std::sin(middle) > 0 ? rect.w : centre.y};
        if (part.z <= part.x || part.w <= part.y) continue;
        std::vector<glm::vec2> polygon{{part.x, part.y}, {part.x, part.w}, {part.z, part.w}, {part.z, part.y}};
        polygon = clipLeftOf(polygon, centre, {std::cos(low), std::sin(low)});
        // The reversed direction keeps the right side of the `high` line; with the cut before it,
        // the wedge between both angles remains.
        polygon = clipLeftOf(polygon, centre, {-std::cos(high), -std::sin(high)});
        std::vector<glm::vec2> corners;  // without repeats
        for (const glm::vec2& p : polygon)
            if (corners.empty() || glm::distance(corners.back(), p) > 1e-4f) corners.push_back(p);
        while (corners.size() > 1 && glm::distance(corners.front(), corners.back()) <= 1e-4f) corners.pop_back();
        // A fan of quads (a triangle repeats its last corner); one quad for any quarter in practice.
        for (std::size_t i = 1; i + 1 < corners.size(); i += 2)
            out.addQuad({corners[0], corners[i], corners[i + 1], corners[std::min(i + 2, corners.size() - 1)]}, rect,
                        uv, color);
    }
}

}  // namespace orn::ui
