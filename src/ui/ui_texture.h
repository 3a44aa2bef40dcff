#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/texture.h"
#include "ui/ui_basic_sprite.h"

namespace orn::ui {

// A whole texture (or the part uvRect names) as a picture widget.
class UITexture : public UIBasicSprite {
public:
    std::string_view typeName() const override { return "UITexture"; }
    bool isKindOf(std::string_view type) const override { return type == "UITexture" || UIBasicSprite::isKindOf(type); }

    std::shared_ptr<engine::Texture> mainTexture;
    glm::vec4 textureRect{0, 0, 1, 1};

    glm::vec4 uvRect() const override { return textureRect; }
    std::string materialKey() const override { return mainTexture ? mainTexture->name() : std::string(); }
};

}  // namespace orn::ui
