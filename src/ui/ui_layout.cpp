/*
 * Projects the widgets that the enabled panels would draw into screen pixels, as seen by the first
 * UI camera. The walk takes the panels in order, asks each for its draw calls and turns every
 * widget in them into one record, so the records come out in drawing order. The helpers project
 * rectangles and cut clip regions down to their overlap. Nothing is kept between calls, but asking
 * for draw calls rebuilds them, so the render and geometry callbacks of widgets and panels run
 * during a snapshot.
 */
#include "ui/ui_layout.h"

#include <algorithm>
#include <array>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "ui/ui_camera.h"
#include "ui/ui_draw_call.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"
#include "ui/ui_widget.h"

namespace orn::ui {

namespace {

const char* spriteTypeName(SpriteType type) {
    switch (type) {
        case SpriteType::Simple:
            return "Simple";
        case SpriteType::Sliced:
            return "Sliced";
        case SpriteType::Tiled:
            return "Tiled";
        case SpriteType::Filled:
            return "Filled";
        case SpriteType::Advanced:
            return "Advanced";
    }
    // Reached when the value matches no case above, since a switch does not stop an enum from
    // holding another number.
    return "Simple";
}

// `local` holds two opposite corners (x, y) and (z, w), while the result is a position and a size.
// Taking the smaller coordinate first keeps the size from going negative when a flip swaps the
// corners: x values of 300 and 100 give x = 100 and width 200.
glm::vec4 screenRectOf(const engine::Camera& camera, const engine::Transform& space, const glm::vec4& local) {
    const glm::vec3 a = camera.worldToScreenPoint(space.transformPoint({local.x, local.y, 0}));
    const glm::vec3 b = camera.worldToScreenPoint(space.transformPoint({local.z, local.w, 0}));
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

// An empty `a` means no limit so far, so `b` passes through. {0, 0, 100, 100} with {60, 20, 80,
// 50} gives {60, 20, 40, 50}. Rectangles that do not meet give a zero size rather than nullopt,
// which keeps "all hidden" apart from "not clipped".
std::optional<glm::vec4> intersect(const std::optional<glm::vec4>& a, const glm::vec4& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->z, b.x + b.z), y1 = std::min(a->y + a->w, b.y + b.w);
    return glm::vec4(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// What the widget's clipping panels (its own and those above) leave visible.
std::optional<glm::vec4> clipOf(const engine::Camera& camera, const UIWidget& widget) {
    std::optional<glm::vec4> clip;
    // The climb goes on past the first panel found, because a nested panel's widgets are also cut
    // by the regions of the panels around it.
    for (const engine::Transform* t = &widget.transform(); t; t = t->parent()) {
        auto panel = t->sceneObject().getComponent<UIPanel>();
        if (!panel) continue;
        if (auto region = panel->worldClipRegion()) {
            const glm::vec3 a = camera.worldToScreenPoint((*region)[0]), b = camera.worldToScreenPoint((*region)[1]);
            clip = intersect(clip, {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
        }
    }
    return clip;
}

}  // namespace

std::vector<WidgetLayout> layoutOfScreen() {
    std::vector<WidgetLayout> out;
    std::vector<UICamera*> cameras = UICamera::list();
    if (cameras.empty()) return out;
    auto camera = cameras.front()->cachedCamera();
    if (!camera) return out;
    for (UIPanel* panel : UIPanel::ordered()) {
        if (!panel->isActiveAndEnabled()) continue;
        for (const auto& call : panel->drawCalls()) {
            for (UIWidget* widget : call->widgets) {
                WidgetLayout item;
                item.instanceId = widget->instanceId();
                item.name = widget->sceneObject().name();
                item.kind = std::string(widget->typeName());
                item.color = widget->color();
                item.finalAlpha = widget->finalAlpha();
                item.depth = widget->depth();
                // The count before this record is added, so numbering starts at 0 and runs on
                // across panels.
                item.drawOrder = static_cast<int>(out.size());
                item.panel = panel->sceneObject().name();
                item.clipRect = clipOf(*camera, *widget);
                glm::vec4 drawn = widget->drawingDimensions();
                // These casts are separate tests, not a chain, so one widget can fill several
                // groups of fields. A picture replaces the default rectangle with the part it
                // really draws, which has to match its uvRect.
                if (auto* picture = dynamic_cast<UIBasicSprite*>(widget)) {
                    drawn = picture->drawnRect();
                    item.uvRect = picture->drawnUV();
                    item.spriteType = spriteTypeName(picture->type);
                    item.fillAmount = picture->fillAmount();
                }
                if (auto* sprite = dynamic_cast<UISprite*>(widget)) {
                    item.atlas = sprite->atlas ? sprite->atlas->name() : "";
                    item.sprite = sprite->spriteName;
                }
                if (auto* texture = dynamic_cast<UITexture*>(widget)) {
                    item.textureObject = texture->mainTexture();
                    item.texture = item.textureObject ? item.textureObject->name() : "";
                }
                if (auto* label = dynamic_cast<UILabel*>(widget)) {
                    item.text = label->processedText();
                    item.fontSize = label->finalFontSize();
                    item.textAlignment = label->horizontalAlignment();
                    item.effectColor = label->effectColor;
                    // The offsets are distances in the label's space, so each is projected as a
                    // point and the projected origin is taken off. Where one unit covers two
                    // pixels, (1, -1) becomes (2, -2).
                    const glm::vec3 origin = camera->worldToScreenPoint(widget->transform().position());
                    for (const glm::vec2& d : label->effectOffsets()) {
                        const glm::vec3 p =
                            camera->worldToScreenPoint(widget->transform().transformPoint(glm::vec3(d, 0)));
                        item.textEffectOffsets.emplace_back(p.x - origin.x, p.y - origin.y);
                    }
                }
                item.screenRect = screenRectOf(*camera, widget->transform(), drawn);
                // Fetched once, so that the vertices, texture coordinates and colours stored below
                // come from the same fill. The vertices are in the widget's own space, unlike
                // those in a draw call, which are in the panel's.
                const UIGeometry geometry = widget->geometry();
                for (const glm::vec3& v : geometry.verts) {
                    const glm::vec3 p = camera->worldToScreenPoint(widget->transform().transformPoint(v));
                    item.vertices.emplace_back(p.x, p.y);
                }
                item.uvs = geometry.uvs;
                item.colors = geometry.cols;
                out.push_back(std::move(item));
            }
        }
    }
    return out;
}

}  // namespace orn::ui
