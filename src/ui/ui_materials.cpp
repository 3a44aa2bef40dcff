/*
 * Makes the UI shader and the materials that use it, and shares one material per texture so that
 * widgets showing the same texture can be drawn together.
 */
#include "ui/ui_materials.h"

#include <map>

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace orn::ui {

std::shared_ptr<engine::Shader> uiShader() {
    if (auto found = engine::Shader::find(kUIShaderName)) return found;
    auto shader = engine::Shader::create(kUIShaderName, {"Base"});
    shader->setTag("Queue", "Transparent");
    shader->setTag("RenderType", "Transparent");
    return shader;
}

std::shared_ptr<engine::Material> makeUIMaterial(std::string name, std::shared_ptr<engine::Texture> texture) {
    auto material = engine::Material::create(std::move(name), uiShader());
    if (texture) material->setTexture(kMainTextureProperty, std::move(texture));
    return material;
}

std::shared_ptr<engine::Material> sharedUIMaterial(const std::shared_ptr<engine::Texture>& texture) {
    // Weak pointers let a material go once no widget holds it; its slot stays and is refilled on
    // the next request.
    static std::map<int32_t, std::weak_ptr<engine::Material>> byTexture;  // main thread only
    if (!texture) return nullptr;
    auto& slot = byTexture[texture->instanceId()];
    auto material = slot.lock();
    // A material may have been destroyed while still referenced, or given another texture since,
    // so both are checked before reuse.
    if (!engine::Object::exists(material) || material->texture(kMainTextureProperty) != texture) {
        material = makeUIMaterial(texture->name(), texture);
        slot = material;
    }
    return material;
}

}  // namespace orn::ui
