#include "ui/ui_basic_sprite.h"

#include <algorithm>
#include <cmath>

namespace orn::ui {

void UIBasicSprite::setFillAmount(float value) {
    fillAmount_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

glm::vec4 UIBasicSprite::drawnRect() const {
    glm::vec4 d = drawingDimensions();
    if (type != SpriteType::Filled) return d;
    if (fillDirection == FillDirection::Horizontal) {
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

int UIBasicSprite::minWidth() const {
    if (type != SpriteType::Sliced && type != SpriteType::Advanced) return UIWidget::minWidth();
    const glm::vec4 b = border();
    return std::max(UIWidget::minWidth(), static_cast<int>(std::lround(b.x + b.z)));
}

int UIBasicSprite::minHeight() const {
    if (type != SpriteType::Sliced && type != SpriteType::Advanced) return UIWidget::minHeight();
    const glm::vec4 b = border();
    return std::max(UIWidget::minHeight(), static_cast<int>(std::lround(b.y + b.w)));
}

}  // namespace orn::ui
