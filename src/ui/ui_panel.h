#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui/ui_rect.h"

namespace orn::engine {
class Texture;
}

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
    // The clip region (centre x, y and size, in the panel's space) and the offset that scrolls
    // it; a change of either on a clipping panel calls onClipMove.
    const glm::vec4& baseClipRegion() const { return baseClipRegion_; }
    void setBaseClipRegion(const glm::vec4& value);
    const glm::vec2& clipOffset() const { return clipOffset_; }
    void setClipOffset(const glm::vec2& value);
    std::function<void(UIPanel&)> onClipMove;
    glm::vec2 clipSoftness{4, 4};
    RenderQueue renderQueue = RenderQueue::Automatic;
    int startingRenderQueue = 3000;

    bool canBeAnchored() const override { return clipping != Clipping::None; }
    std::array<glm::vec3, 4> localCorners() const override;
    void SetRect(float x, float y, float width, float height) override;

    // The widgets this panel draws, in draw order: those below it (down to the next panel) and
    // those added to it, less those taken out.
    std::vector<UIWidget*> widgets() const;
    // Draws `widget` from now on wherever it is in the hierarchy, until it is taken out or added
    // to another panel.
    void AddWidget(UIWidget& widget);
    // Stops drawing `widget` when this panel draws it, until it is added to a panel again or
    // asks for its panel with CreatePanel.
    void RemoveWidget(UIWidget& widget);
    // Its visible widgets batched into draws, rebuilt from the widgets as they are now.
    const std::vector<std::shared_ptr<UIDrawCall>>& drawCalls() const;
    // The draw call drawing `widget`, or null.
    std::shared_ptr<UIDrawCall> FindDrawCall(const UIWidget& widget) const;
    // Clipping: the region in world space (bottom-left and top-right corners), or none.
    std::optional<std::array<glm::vec3, 2>> worldClipRegion() const;
    // Alpha 1 inside the region, falling to 0 over the soft edge; 1 without clipping.
    float clipAlphaAt(const glm::vec3& world) const;

    // Every listed panel in draw order: depth, then sorting order, then creation order. A panel
    // joins the list as it is made; a game may replace the list, and a panel left out of it is
    // not drawn until the list takes it back.
    static std::vector<UIPanel*> ordered();
    static void setList(const std::vector<std::weak_ptr<UIPanel>>& replacement);
    static int CompareFunc(const UIPanel* left, const UIPanel* right);
    // One more than the deepest panel's depth.
    static int nextUnusedDepth();
    // The panel drawing what is below `t`: the nearest at or above it; else, with
    // createIfMissing, a new one on the topmost parent (on `layer` when it is 0 or more).
    static UIPanel* Find(engine::Transform* t, bool createIfMissing = false, int layer = -1);

    UIPanel* parentPanel() const;
    // The clipping panels from this one up.
    int clipCount() const;
    // The region it shows, (centre x, centre y, width, height) in its space: its clip region,
    // or the screen in virtual pixels without clipping.
    glm::vec4 finalClipRegion() const;
    glm::vec2 GetViewSize() const;
    glm::vec2 GetWindowSize() const;
    // Whether a point, or a quad of world corners, shows in the region (a quad touching it does).
    bool IsVisible(const glm::vec3& world) const;
    bool IsVisible(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) const;
    bool IsVisible(const UIWidget& widget) const;
    // The widget is drawn by this panel or clipped by it.
    bool Affects(const UIWidget& widget) const;
    // How far a rectangle (panel space) must move to be inside the region (to its centre when larger).
    glm::vec3 CalculateConstrainOffset(glm::vec2 min, glm::vec2 max) const;
    // Moves `target` by the offset that brings its widgets' bounds inside the region; false when already there.
    bool ConstrainTargetToBounds(engine::Transform& target) const;

    std::string sortingLayerName = "Default";
    // Called after the draw calls were rebuilt.
    std::function<void()> onGeometryUpdated;
    // The texture a TextureMask panel clips with, kept for renderers that take one.
    std::shared_ptr<engine::Texture> clipTexture;
    bool showInPanelTool = true;
    bool generateNormals = false;
    bool widgetsAreStatic = false;
    bool cullWhileDragging = true;
    bool alwaysOnScreen = false;
    bool anchorOffset = false;
    bool softBorderPadding = true;

protected:
    void attached() override;  // joins the list of panels
    void tearDown() override;  // also drops onGeometryUpdated, which may hold a script function

private:
    void clipMoved();

    glm::vec4 baseClipRegion_{0, 0, 300, 200};
    glm::vec2 clipOffset_{0, 0};
    std::vector<std::weak_ptr<UIWidget>> added_;
    mutable std::vector<std::shared_ptr<UIDrawCall>> drawCalls_;
    mutable bool rebuilding_ = false;  // a callback asking for the calls gets them as they are
};

}  // namespace orn::ui
