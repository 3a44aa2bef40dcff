/*
 * Shows a texture as a widget, either through the material shared by texture or through one set on
 * this widget, which takes precedence. The shared material is looked up from the current texture
 * on each call.
 */
#include "ui/ui_texture.h"

#include <cmath>

#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "ui/ui_materials.h"

namespace orn::ui {

glm::vec2 UITexture::pictureSize() const {
    if (!texture) return {0, 0};
    return {texture->width() * textureRect.z, texture->height() * textureRect.w};
}

std::shared_ptr<engine::Material> UITexture::material() const {
    if (auto own = UIWidget::material()) return own;
    return sharedUIMaterial(texture);
}

std::shared_ptr<engine::Texture> UITexture::mainTexture() const {
    auto own = UIWidget::material();
    // A material of its own without the main texture property can't name a texture, so the
    // widget's is used.
    return own && own->hasProperty(kMainTextureProperty) ? UIWidget::mainTexture() : texture;
}

void UITexture::setShader(std::shared_ptr<engine::Shader> shader) {
    auto own = makeUIMaterial(sceneObject().name(), texture);
    // A null shader keeps the one makeUIMaterial chose.
    if (shader) own->setShader(std::move(shader));
    setMaterial(std::move(own));
}

void UITexture::MakePixelPerfect() {
    const glm::vec2 size = pictureSize();
    // Also keeps the division below from dividing by zero; with a fixed aspect, a 200 by 50
    // picture at height 100 becomes 400 wide.
    if (size.x <= 0 || size.y <= 0) return;
    if (fixedAspect)
        SetDimensions(static_cast<int>(std::lround(height() * size.x / size.y)), height());
    else
        SetDimensions(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
}

}  // namespace orn::ui
