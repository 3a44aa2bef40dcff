#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/ui_atlas.h"
#include "ui/ui_basic_sprite.h"

namespace orn::ui {

// A picture from an atlas, by sprite name.
class UISprite : public UIBasicSprite {
public:
    std::string_view typeName() const override { return "UISprite"; }
    bool isKindOf(std::string_view type) const override { return type == "UISprite" || UIBasicSprite::isKindOf(type); }

    std::shared_ptr<UIAtlas> atlas;
    std::string spriteName;

    // The atlas's sprite of that name, or null.
    const UISpriteData* GetAtlasSprite() const;
    bool isValid() const { return GetAtlasSprite() != nullptr; }
    glm::vec4 uvRect() const override;
    glm::vec4 border() const override;
    glm::vec2 pictureSize() const override;
    // The atlas's material; a sprite has none of its own.
    std::shared_ptr<engine::Material> material() const override { return atlas ? atlas->material() : nullptr; }
    void setMaterial(std::shared_ptr<engine::Material>) override {}
    // The widget becomes the sprite's size.
    void MakePixelPerfect() override;
};

}  // namespace orn::ui
