#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/common.hpp>

#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "ui/ui_basic_sprite.h"

namespace orn::ui {

// A whole texture (or the part uvRect names) as a picture widget.
class UITexture : public UIBasicSprite {
public:
    std::string_view typeName() const override { return "UITexture"; }
    bool isKindOf(std::string_view type) const override { return type == "UITexture" || UIBasicSprite::isKindOf(type); }

    std::shared_ptr<engine::Texture> texture;  // what it shows
    glm::vec4 textureRect{0, 0, 1, 1};
    // Pixels kept unstretched at each side when sliced (left, bottom, right, top).
    glm::vec4 textureBorder{0, 0, 0, 0};
    // Keeps the width to the texture's aspect ratio (through the height).
    bool fixedAspect = false;

    glm::vec4 uvRect() const override { return textureRect; }
    glm::vec4 border() const override { return textureBorder; }
    void setBorder(const glm::vec4& value) override { textureBorder = glm::max(value, glm::vec4(0)); }
    // A texture of the picture's transparency, kept for renderers that take one.
    std::shared_ptr<engine::Texture> alphaTex;
    std::shared_ptr<engine::Texture> alphaTexture() const override { return alphaTex; }
    glm::vec2 pictureSize() const override;
    // Its own material when one is set, else the one every texture widget of the texture shares.
    std::shared_ptr<engine::Material> material() const override;
    std::shared_ptr<engine::Texture> mainTexture() const override;
    // A new material of that shader for this widget alone.
    void setShader(std::shared_ptr<engine::Shader> shader);
    void MakePixelPerfect() override;
};

}  // namespace orn::ui
