#pragma once

#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_facade_ui.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"

namespace orn::scriptapi::glue {

// The drawing members of the widget facades, added to their builders.
void addWidgetDrawingMembers(FacadeBuilder<ui::UIWidget>& b);
void addPanelDrawingMembers(FacadeBuilder<ui::UIPanel>& b);
void addLabelDrawingMembers(FacadeBuilder<ui::UILabel>& b);
void addBasicSpriteDrawingMembers(FacadeBuilder<ui::UIBasicSprite>& b);
void addSpriteDrawingMembers(FacadeBuilder<ui::UISprite>& b);
void addTextureDrawingMembers(FacadeBuilder<ui::UITexture>& b);
// UIDrawCallEx: what a panel's draw call answers.
void registerUIDrawCallFacade(lua_State* L);

}  // namespace orn::scriptapi::glue
