/*
 * Looks up a texture override, answering nullptr for an unset name, a value of another kind or a
 * texture no longer live.
 */
#include "engine/render/material_property_block.h"

#include "engine/render/texture.h"

namespace orn::engine {

std::shared_ptr<Texture> MaterialPropertyBlock::getTexture(const std::string& name) const {
    auto it = values_.find(name);
    const auto* held = it == values_.end() ? nullptr : std::get_if<std::shared_ptr<Texture>>(&it->second);
    return held && Object::exists(*held) ? *held : nullptr;
}

}  // namespace orn::engine
