#pragma once

#include <string_view>

#include <glm/vec4.hpp>

#include "ui/ui_widget.h"

namespace orn::ui {

enum class SpriteType { Simple, Sliced, Tiled, Filled, Advanced };
enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class Flip { Nothing, Horizontally, Vertically, Both };
// How an advanced sprite draws one of its nine parts.
enum class AdvancedType { Invisible, Sliced, Tiled };

// What a picture widget draws: a picture stretched over the widget (simple), kept at its
// borders and stretched between them (sliced), repeated (tiled), or shown in part (filled: a
// fraction along a direction, from the start or, inverted, from the end).
class UIBasicSprite : public UIWidget {
public:
    std::string_view typeName() const override { return "UIBasicSprite"; }
    bool isKindOf(std::string_view type) const override { return type == "UIBasicSprite" || UIWidget::isKindOf(type); }

    SpriteType type = SpriteType::Simple;
    FillDirection fillDirection = FillDirection::Radial360;
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float value);  // clamped to 0..1
    bool invert = false;
    Flip flip = Flip::Nothing;
    // Advanced sprites: sliced, but each border side and the centre may be left out or tiled.
    AdvancedType centerType = AdvancedType::Sliced;
    AdvancedType leftType = AdvancedType::Sliced;
    AdvancedType rightType = AdvancedType::Sliced;
    AdvancedType bottomType = AdvancedType::Sliced;
    AdvancedType topType = AdvancedType::Sliced;
    // A top-to-bottom colour ramp over the picture (multiplying the colour).
    bool applyGradient = false;
    glm::vec4 gradientTop{1, 1, 1, 1};
    glm::vec4 gradientBottom{0.7f, 0.7f, 0.7f, 1};

    // The picture's rectangle in texture coordinates (x, y, width, height in 0..1).
    virtual glm::vec4 uvRect() const { return {0, 0, 1, 1}; }
    // Left, bottom, right, top pixels a sliced picture keeps.
    // The picture's own size in pixels (what a tile repeats at); zero when there is none.
    virtual glm::vec2 pictureSize() const { return {0, 0}; }
    virtual float pixelSize() const { return 1; }
    virtual bool premultipliedAlpha() const { return false; }

    // The part of the widget (left, bottom, right, top, in its own space) and of the picture
    // (x, y, width, height in texture coordinates) that is drawn: all of both unless filled
    // along a straight direction; a radial fill draws its whole rectangle with fillAmount of it shown.
    glm::vec4 drawnRect() const;
    glm::vec4 drawnUV() const;

    int minWidth() const override;
    int minHeight() const override;

    // The quads of its type: one for simple and straight fills, up to nine for sliced, one
    // per tile, one per quarter a radial fill reaches.
    void OnFill(UIGeometry& out) const override;

private:
    float fillAmount_ = 1;
};

}  // namespace orn::ui
