/*
 * Stores an atlas's sprites in a vector searched by name and converts their pixel rectangles to
 * texture coordinates. addSprite keeps names unique and rectangles inside the texture, which the
 * lookups and uvRect build on.
 */
#include "ui/ui_atlas.h"

#include <algorithm>

#include "engine/render/material.h"
#include "ui/ui_materials.h"

namespace orn::ui {

// Sizes below 1 become 1, so uvRect does not divide by zero.
UIAtlas::UIAtlas(std::string name, int textureWidth, int textureHeight)
    : Object(std::move(name)), textureWidth_(std::max(textureWidth, 1)), textureHeight_(std::max(textureHeight, 1)) {}

std::shared_ptr<UIAtlas> UIAtlas::create(std::string name, int textureWidth, int textureHeight) {
    auto atlas = std::make_shared<UIAtlas>(std::move(name), textureWidth, textureHeight);
    adopt(atlas);
    return atlas;
}

bool UIAtlas::addSprite(const UISpriteData& sprite) {
    // Touching the far edge is allowed: in a texture 256 wide, x 200 with width 56 fits and width
    // 57 is refused.
    if (sprite.name.empty() || sprite.x < 0 || sprite.y < 0 || sprite.width <= 0 || sprite.height <= 0 ||
        sprite.x + sprite.width > textureWidth_ || sprite.y + sprite.height > textureHeight_)
        return false;
    auto same =
        std::find_if(sprites_.begin(), sprites_.end(), [&](const UISpriteData& s) { return s.name == sprite.name; });
    // Replacing in place keeps the sprite's position in spriteList.
    if (same != sprites_.end())
        *same = sprite;
    else
        sprites_.push_back(sprite);
    return true;
}

// The pointer leads into sprites_, so it must not be kept across an addSprite, which may
// reallocate.
const UISpriteData* UIAtlas::GetSprite(const std::string& name) const {
    auto found = std::find_if(sprites_.begin(), sprites_.end(), [&](const UISpriteData& s) { return s.name == name; });
    return found == sprites_.end() ? nullptr : &*found;
}

glm::vec4 UIAtlas::uvRect(const UISpriteData& s) const {
    const float w = static_cast<float>(textureWidth_), h = static_cast<float>(textureHeight_);
    // Sprites count y from the top, texture coordinates from the bottom: in a texture 100 high, y
    // 10 and height 20 give 1 - 30/100 = 0.7.
    return {s.x / w, 1.0f - (s.y + s.height) / h, s.width / w, s.height / h};
}

std::shared_ptr<engine::Material> UIAtlas::material() const {
    // Asks whether the object still exists, so a destroyed material is made anew as well as one
    // not yet made.
    if (!engine::Object::exists(material_)) material_ = makeUIMaterial(name(), nullptr);
    return material_;
}

}  // namespace orn::ui
