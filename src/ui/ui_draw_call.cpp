/*
 * Creates named draw calls and reads texture and shader from their base material, giving null when
 * there is none.
 */
#include "ui/ui_draw_call.h"

#include "engine/render/material.h"
#include "ui/ui_materials.h"
#include "ui/ui_panel.h"

namespace orn::ui {

std::shared_ptr<UIDrawCall> UIDrawCall::create(std::string name) {
    auto call = std::make_shared<UIDrawCall>(Key{}, std::move(name));
    adopt(call);
    return call;
}

const UIDrawCall& UIDrawCall::current() const {
    // The result is dropped: the call matters only for what the panel does in it. Without a panel
    // nothing happens first.
    if (panel) panel->drawCalls();
    return *this;
}

std::shared_ptr<engine::Texture> UIDrawCall::mainTexture() const {
    return baseMaterial ? baseMaterial->texture(kMainTextureProperty) : nullptr;
}

std::shared_ptr<engine::Shader> UIDrawCall::shader() const { return baseMaterial ? baseMaterial->shader() : nullptr; }

}  // namespace orn::ui
