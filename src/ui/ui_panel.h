#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui/ui_rect.h"

namespace orn::ui {

class UIDrawCall;
class UIWidget;

enum class Clipping { None, TextureMask, SoftClip, ConstrainButDontClip };
enum class RenderQueue { Automatic, StartAt, Explicit };

// Gathers the widgets below it (down to the next panel) and orders them for drawing: by depth,
// then by material so that neighbours batch, creation order breaking ties. It has its own
// depth among panels, an alpha over its widgets, and may clip them to a region with soft edges.
class UIPanel : public UIRect {
public:
    std::string_view typeName() const override { return "UIPanel"; }
    bool isKindOf(std::string_view type) const override { return type == "UIPanel" || UIRect::isKindOf(type); }

    int depth = 0;
    int sortingOrder = 0;
    Clipping clipping = Clipping::None;
    glm::vec4 baseClipRegion{0, 0, 300, 200};  // centre x, y and size, in the panel's space
    glm::vec2 clipSoftness{4, 4};
    glm::vec2 clipOffset{0, 0};
    RenderQueue renderQueue = RenderQueue::Automatic;
    int startingRenderQueue = 3000;

    bool canBeAnchored() const override { return clipping != Clipping::None; }
    std::array<glm::vec3, 4> localCorners() const override;
    void SetRect(float x, float y, float width, float height) override;

    // The widgets this panel draws, in draw order.
    std::vector<UIWidget*> widgets() const;
    // Its visible widgets batched into draws, rebuilt from the widgets as they are now.
    const std::vector<std::shared_ptr<UIDrawCall>>& drawCalls() const;
    // The draw call drawing `widget`, or null.
    std::shared_ptr<UIDrawCall> FindDrawCall(const UIWidget& widget) const;
    // Clipping: the region in world space (bottom-left and top-right corners), or none.
    std::optional<std::array<glm::vec3, 2>> worldClipRegion() const;
    // Alpha 1 inside the region, falling to 0 over the soft edge; 1 without clipping.
    float clipAlphaAt(const glm::vec3& world) const;

    // Every panel in the scene in draw order: depth, then sorting order, then creation order.
    static std::vector<UIPanel*> ordered();

protected:
    void tearDown() override;

private:
    mutable std::vector<std::shared_ptr<UIDrawCall>> drawCalls_;
};

}  // namespace orn::ui
