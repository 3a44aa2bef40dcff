/*
 * Registers a factory for each toolkit component under its type name and clears the toolkit's
 * static state, partly here and partly through the reset functions of its classes.
 */
#include "ui/ui_components.h"

#include <memory>

#include "engine/scene/component_types.h"
#include "ui/ui_camera.h"
#include "ui/ui_event_listener.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"
#include "ui/ui_tools.h"

namespace orn::ui {

namespace {
template <class T>
void addType(const char* name) {
    // The factory captures nothing and makes a new default-constructed component on each call, so
    // T needs a default constructor.
    engine::ComponentTypes::add(name, [] { return std::make_shared<T>(); });
}
}  // namespace

void registerComponentTypes() {
    addType<UIWidget>("UIWidget");
    addType<UIPanel>("UIPanel");
    addType<UILabel>("UILabel");
    addType<UISprite>("UISprite");
    addType<UITexture>("UITexture");
    addType<UIRoot>("UIRoot");
    addType<UICamera>("UICamera");
    addType<UIEventListener>("UIEventListener");
}

void resetToolkit() {
    UIEventListener::OnAnyUIClick = nullptr;
    UIEventListener::OnAnyUIPress = nullptr;
    UICamera::reset();
    UITools::reset();
}

}  // namespace orn::ui
