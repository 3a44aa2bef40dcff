#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/bounds.h"
#include "ui/ui_geometry.h"
#include "ui/ui_rect.h"

namespace orn::engine {
class BoxCollider;
class Material;
class Shader;
class Texture;
}  // namespace orn::engine

namespace orn::ui {

class UIDrawCall;
class UIPanel;

// The nine points a widget's position can stand for.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// The pivot's place as fractions of the size: (0, 0) bottom left, (1, 1) top right.
glm::vec2 pivotFraction(Pivot pivot);

enum class AspectRatioSource { Free, BasedOnWidth, BasedOnHeight };

// Something drawn in a panel: a size in pixels about a pivot, a depth that orders it among the
// panel's widgets, a colour, and optionally a box collider kept the size of the widget so the
// UI camera can hit it.
class UIWidget : public UIRect {
public:
    std::string_view typeName() const override { return "UIWidget"; }
    bool isKindOf(std::string_view type) const override { return type == "UIWidget" || UIRect::isKindOf(type); }

    int width() const { return width_; }
    int height() const { return height_; }
    // Below the minimum the minimum; with a kept aspect ratio the other side follows.
    void setWidth(int value);
    void setHeight(int value);
    void SetDimensions(int w, int h);
    virtual int minWidth() const { return 2; }
    virtual int minHeight() const { return 2; }

    Pivot pivot() const { return pivot_; }
    // Keeps the corners where they are: the position moves to the new pivot point.
    void setPivot(Pivot value);
    void setRawPivot(Pivot value) { pivot_ = value; }
    glm::vec2 pivotOffset() const { return pivotFraction(pivot_); }

    int depth() const { return depth_; }
    void setDepth(int value) { depth_ = value; }
    // The depth the UI camera's hit test and the draw order compare: the panel's depth first.
    int raycastDepth() const;

    glm::vec4 color() const { return color_; }
    void setColor(const glm::vec4& value) { color_ = value; }
    float alpha() const override { return color_.a; }
    void setAlpha(float value) override { color_.a = value; }

    AspectRatioSource keepAspectRatio = AspectRatioSource::Free;
    float aspectRatio = 1;
    bool autoResizeBoxCollider = false;
    bool hideIfOffScreen = false;
    std::function<void()> onChange;  // the size or position changed through this widget
    // Asked by the UI camera's hit test with the world point where the ray meets the widget:
    // false lets the point through to whatever lies below. Unset, every point on the collider hits.
    std::function<bool(const glm::vec3&)> hitCheck;

    std::array<glm::vec3, 4> localCorners() const override;
    glm::vec2 localSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    glm::vec3 localCenter() const;
    glm::vec3 worldCenter() const;
    // (left, bottom, right, top) in the widget's own space.
    glm::vec4 drawingDimensions() const;
    void SetRect(float x, float y, float width, float height) override;

    // Shown: alpha above nothing, active and enabled, in a panel.
    bool isVisible() const;
    // The panel drawing it: the one it was added to, else the nearest at or above it; none
    // once taken out of its panel.
    UIPanel* panel() const;
    // Takes it out of its panel's draw list (UIPanel::RemoveWidget).
    void RemoveFromPanel();
    // Drawing. The quads the widget draws, in its own space (none for a bare widget), then
    // onPostFill's changes; what the panel batches them by (the material) and with.
    virtual void OnFill(UIGeometry& out) const;
    // Off: OnFill is skipped and only onPostFill makes the geometry.
    bool fillGeometry = true;
    UIGeometry geometry() const;
    bool hasVertices() const { return geometry().hasVertices(); }
    std::function<void(UIWidget&, UIGeometry&)> onPostFill;
    // The part of the widget that is drawn, as fractions (left, bottom, right, top) of its rectangle.
    glm::vec4 drawRegion{0, 0, 1, 1};
    virtual std::shared_ptr<engine::Material> material() const { return material_; }
    virtual void setMaterial(std::shared_ptr<engine::Material> value) { material_ = std::move(value); }
    virtual std::shared_ptr<engine::Texture> mainTexture() const;
    virtual std::shared_ptr<engine::Texture> alphaTexture() const { return nullptr; }
    std::shared_ptr<engine::Shader> shader() const;
    // What neighbours must share to batch: the material's id (0 for none).
    int32_t materialKey() const;
    // The panel's call that draws this widget, or null.
    std::shared_ptr<UIDrawCall> drawCall() const;
    // The colour vertices get: the colour with the final alpha.
    glm::vec4 drawColor() const;
    // Left, bottom, right, top pixels a sliced picture keeps; none for a bare widget.
    virtual glm::vec4 border() const { return {0, 0, 0, 0}; }
    virtual void setBorder(const glm::vec4&) {}
    // Drops what the widget keeps laid out, so that it is made again when next asked for.
    virtual void MarkAsChanged() {}
    // Whether being shown changed since the last call: shown when both are true.
    bool UpdateVisibility(bool visibleByAlpha, bool visibleByPanel);
    // Whether the widget moved, turned or scaled since the last call.
    bool UpdateTransform();
    // The box around its corners, in its own space or in the space of `relativeTo`.
    engine::Bounds CalculateBounds(const engine::Transform* relativeTo = nullptr) const;
    // The panel drawing it (putting it back in the one above it when it was taken out); without
    // one a panel is added to its topmost parent (or itself).
    UIPanel* CreatePanel();
    // Moves the widget to its panel's layer.
    void CheckLayer();
    // Whole pixels: the position rounded, an odd size about a centred pivot made even.
    virtual void MakePixelPerfect();
    // Draw order between widgets: by panel depth, then depth (PanelCompareFunc: depth, then material).
    static int FullCompareFunc(const UIWidget* left, const UIWidget* right);
    static int PanelCompareFunc(const UIWidget* left, const UIWidget* right);
    // Called with the material whenever the widget's draw call is rebuilt.
    std::function<void(const std::shared_ptr<engine::Material>&)> onRender;

    // The box collider on the widget's scene object, or null.
    std::shared_ptr<engine::BoxCollider> collider() const;
    bool hasBoxCollider() const { return collider() != nullptr; }
    // Adds a box collider the size of the widget (or resizes the one there).
    void addCollider();
    void ResizeCollider();

protected:
    void update() override;
    // Drops the callbacks, which may hold script functions.
    void tearDown() override;

private:
    friend class UIPanel;
    void changed();

    int width_ = 100;
    int height_ = 100;
    Pivot pivot_ = Pivot::Center;
    int depth_ = 0;
    glm::vec4 color_{1, 1, 1, 1};
    std::shared_ptr<engine::Material> material_;
    bool shown_ = false;
    glm::mat4 lastWorld_{0};
    std::weak_ptr<UIPanel> addedTo_;  // the panel it was added to, over the hierarchy's
    bool takenOut_ = false;
};

}  // namespace orn::ui
