#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui/ui_geometry.h"

namespace orn::ui {

// The quads of the picture types. Rectangles and texture coordinates are (left, bottom, right,
// top); borders are the picture's pixels kept at each side (left, bottom, right, top) and
// `picture` its size in pixels.

// Nine quads: the borders unstretched, the middle stretched; a part whose `keep` entry is
// false (left, bottom, right, top, centre) is left out, as are parts of no size.
struct SlicedParts {
    bool left = true, bottom = true, right = true, top = true, centre = true;
};
void fillSliced(UIGeometry& out, const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& border,
                const glm::vec2& picture, const glm::vec4& color, const SlicedParts& keep = {});
// The picture repeated at its own size from the bottom-left corner, the last row and column
// cut (with their texture coordinates) at the edges. At most kMaxTiles quads: a smaller
// picture is stretched to keep within that.
constexpr int kMaxTiles = 4096;
void fillTiled(UIGeometry& out, const glm::vec4& rect, const glm::vec4& uv, const glm::vec2& picture,
               const glm::vec4& color);
// The share `amount` of a radial sweep: a quarter turn about the bottom-left corner starting
// at the left edge, a half turn about the middle of the bottom edge starting at the left, or a
// whole turn about the centre starting at the top; clockwise, or with `invert` from the
// other end counter-clockwise. One quad per quarter the sweep reaches.
void fillRadial(UIGeometry& out, const glm::vec4& rect, const glm::vec4& uv, int quarterTurns, float amount,
                bool invert, const glm::vec4& color);

}  // namespace orn::ui
