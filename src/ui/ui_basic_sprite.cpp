/*
 * Turns a picture widget's settings into quads. OnFill works out the target rectangle, texture
 * edges and colour, then picks the builder for the sprite type. Straight fills take their geometry
 * from drawnRect and drawnUV, which cut widget and picture by the same fraction.
 */
#include "ui/ui_basic_sprite.h"

#include <algorithm>
#include <cmath>

#include "ui/ui_sprite_fill.h"

namespace orn::ui {

void UIBasicSprite::setFillAmount(float value) {
    // NaN would pass through clamp unchanged, so non-finite values, infinity included, become 0.
    fillAmount_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

glm::vec4 UIBasicSprite::drawnRect() const {
    glm::vec4 d = drawingDimensions();
    if (type != SpriteType::Filled) return d;
    if (fillDirection == FillDirection::Horizontal) {
        // d holds edges, so the width is z - x. For edges 0 and 200 and a fill of 0.25, w is 50:
        // the part runs from 0 to 50, or from 150 to 200 when inverted.
        const float w = (d.z - d.x) * fillAmount_;
        if (invert)
            d.x = d.z - w;
        else
            d.z = d.x + w;
    } else if (fillDirection == FillDirection::Vertical) {
        const float h = (d.w - d.y) * fillAmount_;
        if (invert)
            d.y = d.w - h;
        else
            d.w = d.y + h;
    }
    return d;
}

glm::vec4 UIBasicSprite::drawnUV() const {
    glm::vec4 uv = uvRect();
    if (type != SpriteType::Filled) return uv;
    if (fillDirection == FillDirection::Horizontal) {
        // Here z is a width, not an edge. With x 0.5, width 0.4 and a fill of 0.25, w is 0.1, and
        // inverting moves x to 0.8. Using the same fraction as drawnRect crops the picture instead
        // of squeezing it.
        const float w = uv.z * fillAmount_;
        if (invert) uv.x += uv.z - w;
        uv.z = w;
    } else if (fillDirection == FillDirection::Vertical) {
        const float h = uv.w * fillAmount_;
        if (invert) uv.y += uv.w - h;
        uv.w = h;
    }
    return uv;
}

void UIBasicSprite::OnFill(UIGeometry& out) const {
    const glm::vec4 whole = drawingDimensions();
    // drawRegion holds fractions of the widget's edges: (0, 0, 0.5, 1) keeps the left half.
    const glm::vec4 rect{whole.x + (whole.z - whole.x) * drawRegion.x, whole.y + (whole.w - whole.y) * drawRegion.y,
                         whole.x + (whole.z - whole.x) * drawRegion.z, whole.y + (whole.w - whole.y) * drawRegion.w};
    // With edges instead of a size, a flip is just a swap of opposite sides; the vertices stay
    // where they are.
    glm::vec4 uv = edgesOf(uvRect());
    if (flip == Flip::Horizontally || flip == Flip::Both) std::swap(uv.x, uv.z);
    if (flip == Flip::Vertically || flip == Flip::Both) std::swap(uv.y, uv.w);
    const glm::vec4 color = drawColor();
    const glm::vec2 picture = pictureSize() * pixelSize();
    // Marks where this widget's vertices begin, as the buffer may already hold others.
    const std::size_t first = out.verts.size();
    switch (type) {
        case SpriteType::Simple:
            out.addRect(rect, uv, color);
            break;
        case SpriteType::Sliced:
            fillSliced(out, rect, uv, border() * pixelSize(), picture, color);
            break;
        case SpriteType::Advanced: {
            auto shown = [](AdvancedType t) { return t != AdvancedType::Invisible; };
            fillSliced(out, rect, uv, border() * pixelSize(), picture, color,
                       {shown(leftType), shown(bottomType), shown(rightType), shown(topType), shown(centerType)});
            break;
        }
        case SpriteType::Tiled:
            fillTiled(out, rect, uv, picture, color);
            break;
        case SpriteType::Filled:
            if (fillDirection == FillDirection::Horizontal || fillDirection == FillDirection::Vertical) {
                // A fill of 0 adds no quad at all, instead of one without area.
                if (fillAmount_ > 0) out.addRect(drawnRect(), edgesOf(drawnUV()), color);
            } else {
                // Number of quarter turns a full radial fill spans.
                const int quarters = fillDirection == FillDirection::Radial90    ? 1
                                     : fillDirection == FillDirection::Radial180 ? 2
                                                                                 : 4;
                fillRadial(out, rect, uv, quarters, fillAmount_, invert, color);
            }
            break;
    }
    // Runs after the switch because it recolours finished vertices, starting at first. The ramp
    // spans the bottom and top of the region's rectangle.
    if (applyGradient) out.applyGradient(rect.y, rect.w, gradientTop, gradientBottom, first);
}

// The widget must hold both side borders, or they would overlap: borders of 10 and 12 need at
// least 22. The sum is rounded once, not each side, and the base class minimum still applies.
int UIBasicSprite::minWidth() const {
    if (type != SpriteType::Sliced && type != SpriteType::Advanced) return UIWidget::minWidth();
    const glm::vec4 b = border();
    return std::max(UIWidget::minWidth(), static_cast<int>(std::lround(b.x + b.z)));
}

int UIBasicSprite::minHeight() const {
    if (type != SpriteType::Sliced && type != SpriteType::Advanced) return UIWidget::minHeight();
    const glm::vec4 b = border();
    // y and w are the bottom and top borders.
    return std::max(UIWidget::minHeight(), static_cast<int>(std::lround(b.y + b.w)));
}

}  // namespace orn::ui
