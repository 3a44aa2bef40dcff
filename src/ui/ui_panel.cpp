#include "ui/ui_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "ui/ui_draw_call.h"
#include "ui/ui_widget.h"

namespace orn::ui {

namespace {

void collect(const engine::Transform& at, const UIPanel& owner, std::vector<UIWidget*>& out) {
    for (const auto& component : at.sceneObject().components())
        if (auto* widget = dynamic_cast<UIWidget*>(component.get()); widget && !widget->destroyed())
            out.push_back(widget);
    for (int i = 0; i < at.childCount(); ++i) {
        const engine::Transform& child = *at.child(i);
        if (child.sceneObject().getComponent<UIPanel>()) continue;  // another panel draws those
        collect(child, owner, out);
    }
}

}  // namespace

std::array<glm::vec3, 4> UIPanel::localCorners() const {
    if (clipping == Clipping::None) {
        const glm::vec3 p(0);
        return {p, p, p, p};
    }
    const float cx = baseClipRegion.x + clipOffset.x, cy = baseClipRegion.y + clipOffset.y;
    const float hw = baseClipRegion.z / 2, hh = baseClipRegion.w / 2;
    return {glm::vec3(cx - hw, cy - hh, 0), glm::vec3(cx - hw, cy + hh, 0), glm::vec3(cx + hw, cy + hh, 0),
            glm::vec3(cx + hw, cy - hh, 0)};
}

void UIPanel::SetRect(float x, float y, float width, float height) {
    if (clipping == Clipping::None) return;  // a panel without a region has no rectangle to move
    baseClipRegion = {x + width / 2 - clipOffset.x, y + height / 2 - clipOffset.y, width, height};
}

std::vector<UIWidget*> UIPanel::widgets() const {
    std::vector<UIWidget*> found;
    collect(transform(), *this, found);
    std::stable_sort(found.begin(), found.end(), [](const UIWidget* a, const UIWidget* b) {
        if (a->depth() != b->depth()) return a->depth() < b->depth();
        return a->materialKey() < b->materialKey();
    });
    return found;
}

const std::vector<std::shared_ptr<UIDrawCall>>& UIPanel::drawCalls() const {
    std::size_t used = 0;
    int queue = startingRenderQueue;
    const bool clips = clipping == Clipping::SoftClip || clipping == Clipping::TextureMask;
    const engine::Transform& space = transform();
    int32_t lastKey = -1;
    for (UIWidget* widget : widgets()) {
        if (!widget->isVisible()) continue;
        const int32_t key = widget->materialKey();
        if (used == 0 || key != lastKey) {
            if (used == drawCalls_.size()) drawCalls_.push_back(UIDrawCall::create("UIDrawCall"));
            UIDrawCall& call = *drawCalls_[used++];
            call.baseMaterial = widget->material();
            call.widgets.clear();
            call.geometry.clear();
            call.panel = const_cast<UIPanel*>(this);
            call.renderQueue = renderQueue == RenderQueue::Explicit ? startingRenderQueue : queue++;
            call.sortingOrder = sortingOrder;
            call.depthStart = widget->depth();
            call.clipRegion = clips ? std::optional<glm::vec4>(glm::vec4(baseClipRegion.x + clipOffset.x,
                                                                         baseClipRegion.y + clipOffset.y,
                                                                         baseClipRegion.z, baseClipRegion.w))
                                    : std::nullopt;
            call.clipSoftness = clips ? clipSoftness : glm::vec2(0);
            lastKey = key;
        }
        UIDrawCall& call = *drawCalls_[used - 1];
        call.widgets.push_back(widget);
        call.depthEnd = widget->depth();
        const UIGeometry own = widget->geometry();
        for (std::size_t i = 0; i < own.verts.size(); ++i) {
            call.geometry.verts.push_back(
                space.inverseTransformPoint(widget->transform().transformPoint(own.verts[i])));
            call.geometry.uvs.push_back(own.uvs[i]);
            call.geometry.cols.push_back(own.cols[i]);
        }
        if (widget->onRender) widget->onRender(call.baseMaterial);
    }
    // Calls no longer needed leave the object table.
    for (std::size_t i = used; i < drawCalls_.size(); ++i) engine::destroyImmediate(drawCalls_[i]);
    drawCalls_.resize(used);
    return drawCalls_;
}

std::shared_ptr<UIDrawCall> UIPanel::FindDrawCall(const UIWidget& widget) const {
    for (const auto& call : drawCalls())
        if (std::find(call->widgets.begin(), call->widgets.end(), &widget) != call->widgets.end()) return call;
    return nullptr;
}

void UIPanel::tearDown() {
    for (const auto& call : drawCalls_) engine::destroyImmediate(call);
    drawCalls_.clear();
    UIRect::tearDown();
}

std::optional<std::array<glm::vec3, 2>> UIPanel::worldClipRegion() const {
    if (clipping != Clipping::SoftClip && clipping != Clipping::TextureMask) return std::nullopt;
    const std::array<glm::vec3, 4> corners = worldCorners();
    return std::array<glm::vec3, 2>{corners[0], corners[2]};
}

float UIPanel::clipAlphaAt(const glm::vec3& world) const {
    if (clipping != Clipping::SoftClip && clipping != Clipping::TextureMask) return 1;
    const glm::vec3 local = transform().inverseTransformPoint(world);
    const std::array<glm::vec3, 4> c = localCorners();
    auto edge = [](float v, float low, float high, float soft) {
        if (v < low || v > high) return 0.0f;
        if (soft <= 0) return 1.0f;
        return std::min(1.0f, std::min(v - low, high - v) / soft);
    };
    return edge(local.x, c[0].x, c[2].x, clipSoftness.x) * edge(local.y, c[0].y, c[2].y, clipSoftness.y);
}

std::vector<UIPanel*> UIPanel::ordered() {
    std::vector<UIPanel*> panels;
    engine::Engine::instance().forEachSceneObject([&](engine::SceneObject& object) {
        for (const auto& component : object.components())
            if (auto* panel = dynamic_cast<UIPanel*>(component.get()); panel && !panel->destroyed())
                panels.push_back(panel);
    });
    std::stable_sort(panels.begin(), panels.end(), [](const UIPanel* a, const UIPanel* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->sortingOrder < b->sortingOrder;
    });
    return panels;
}

}  // namespace orn::ui
