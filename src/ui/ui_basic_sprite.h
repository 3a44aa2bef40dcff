#pragma once

#include <string_view>

#include <glm/vec4.hpp>

#include "ui/ui_widget.h"

namespace orn::ui {

enum class SpriteType { Simple, Sliced, Tiled, Filled, Advanced };
enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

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

    // The picture's rectangle in texture coordinates (x, y, width, height in 0..1).
    virtual glm::vec4 uvRect() const { return {0, 0, 1, 1}; }
    // Left, bottom, right, top pixels a sliced picture keeps.
    virtual glm::vec4 border() const { return {0, 0, 0, 0}; }

    // The part of the widget (left, bottom, right, top, in its own space) and of the picture
    // (x, y, width, height in texture coordinates) that is drawn: all of both unless filled
    // along a straight direction; a radial fill draws its whole rectangle with fillAmount of it shown.
    glm::vec4 drawnRect() const;
    glm::vec4 drawnUV() const;

    int minWidth() const override;
    int minHeight() const override;

private:
    float fillAmount_ = 1;
};

}  // namespace orn::ui
