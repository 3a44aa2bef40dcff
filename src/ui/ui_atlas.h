#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/object.h"

namespace orn::engine {
class Material;
}

namespace orn::ui {

// One named picture of an atlas: its rectangle in the atlas texture (pixels from the
// top-left corner), the borders a sliced sprite keeps unstretched and the transparent
// padding trimmed around it.
struct UISpriteData {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
};

// A texture holding many sprites by name.
class UIAtlas : public engine::Object {
public:
    UIAtlas(std::string name, int textureWidth, int textureHeight);
    // An atlas already in the object table, so that scripts can tell atlases apart by id.
    static std::shared_ptr<UIAtlas> create(std::string name, int textureWidth, int textureHeight);

    int textureWidth() const { return textureWidth_; }
    int textureHeight() const { return textureHeight_; }
    const std::vector<UISpriteData>& spriteList() const { return sprites_; }

    // Adds or replaces the sprite of that name; false (nothing changed) for an empty name or a
    // rectangle outside the texture.
    bool addSprite(const UISpriteData& sprite);
    const UISpriteData* GetSprite(const std::string& name) const;
    // The sprite's rectangle in texture coordinates: (x, y, width, height) in 0..1 from the bottom left.
    glm::vec4 uvRect(const UISpriteData& sprite) const;
    // What its sprites draw with (the UI shader), named after the atlas; made on first use.
    std::shared_ptr<engine::Material> material() const;

private:
    mutable std::shared_ptr<engine::Material> material_;
    int textureWidth_;
    int textureHeight_;
    std::vector<UISpriteData> sprites_;
};

}  // namespace orn::ui
