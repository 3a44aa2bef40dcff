/*
 * Looks the sprite up by name in the atlas on every call, so a changed atlas or name takes effect
 * at the next one. Without an atlas or a match the getters return zeros and MakePixelPerfect
 * leaves the size alone.
 */
#include "ui/ui_sprite.h"

namespace orn::ui {

const UISpriteData* UISprite::GetAtlasSprite() const { return atlas ? atlas->GetSprite(spriteName) : nullptr; }

glm::vec4 UISprite::uvRect() const {
    const UISpriteData* sprite = GetAtlasSprite();
    return sprite ? atlas->uvRect(*sprite) : glm::vec4(0, 0, 0, 0);
}

glm::vec4 UISprite::border() const {
    const UISpriteData* s = GetAtlasSprite();
    return s ? glm::vec4(s->borderLeft, s->borderBottom, s->borderRight, s->borderTop) : glm::vec4(0);
}

glm::vec2 UISprite::pictureSize() const {
    const UISpriteData* s = GetAtlasSprite();
    return s ? glm::vec2(s->width, s->height) : glm::vec2(0);
}

void UISprite::MakePixelPerfect() {
    if (const UISpriteData* s = GetAtlasSprite())
        SetDimensions(s->width + s->paddingLeft + s->paddingRight, s->height + s->paddingTop + s->paddingBottom);
}

}  // namespace orn::ui
