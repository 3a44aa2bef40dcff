/*
 * Keeps a widget's size, pivot and depth and derives its corners, collider, geometry and draw
 * order from them. The drawing rectangle comes from the size and the pivot fraction, and the
 * corners, centre, bounds and collider all build on it. Size setters clamp to the minimum and end
 * in changed(), which refits the collider before telling onChange. The owning panel is looked up
 * on each request rather than stored as a result, so depth comparisons, visibility and draw calls
 * follow changes in the hierarchy.
 */
#include "ui/ui_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "ui/ui_draw_call.h"
#include "ui/ui_materials.h"
#include "ui/ui_panel.h"

namespace orn::ui {

glm::vec2 pivotFraction(Pivot pivot) {
    switch (pivot) {
        case Pivot::TopLeft:
            return {0, 1};
        case Pivot::Top:
            return {0.5f, 1};
        case Pivot::TopRight:
            return {1, 1};
        case Pivot::Left:
            return {0, 0.5f};
        case Pivot::Center:
            return {0.5f, 0.5f};
        case Pivot::Right:
            return {1, 0.5f};
        case Pivot::BottomLeft:
            return {0, 0};
        case Pivot::Bottom:
            return {0.5f, 0};
        case Pivot::BottomRight:
            return {1, 0};
    }
    // Reached only by a value outside the enum, which is treated as centred.
    return {0.5f, 0.5f};
}

void UIWidget::setWidth(int value) {
    width_ = std::max(value, minWidth());
    // The ratio is width over height and uses the clamped width: 100 at a ratio of 2 gives a
    // height of 50. The test for a ratio above 0 guards the division.
    if (keepAspectRatio == AspectRatioSource::BasedOnWidth && aspectRatio > 0)
        height_ = std::max(static_cast<int>(std::lround(width_ / aspectRatio)), minHeight());
    changed();
}

void UIWidget::setHeight(int value) {
    height_ = std::max(value, minHeight());
    if (keepAspectRatio == AspectRatioSource::BasedOnHeight)
        width_ = std::max(static_cast<int>(std::lround(height_ * aspectRatio)), minWidth());
    changed();
}

// Takes both sides as given, apart from the minimums, and does not apply keepAspectRatio.
void UIWidget::SetDimensions(int w, int h) {
    width_ = std::max(w, minWidth());
    height_ = std::max(h, minHeight());
    changed();
}

// Measures the bottom left corner in world space under both pivots and moves by the difference, so
// rotation and scale are accounted for. For an unscaled widget 100 wide, going from Center to Left
// shifts that corner from -50 to 0, so the position moves by -50.
void UIWidget::setPivot(Pivot value) {
    const std::array<glm::vec3, 4> before = worldCorners();
    pivot_ = value;
    const std::array<glm::vec3, 4> after = worldCorners();
    transform().setPosition(transform().position() + (before[0] - after[0]));
}

int UIWidget::raycastDepth() const {
    const UIPanel* p = panel();
    // Panel depth 2 and widget depth 5 give 2005. Widget depths need to stay within 0 to 999 for
    // panels to rank strictly before widgets.
    return (p ? p->depth * 1000 : 0) + depth_;
}

std::array<glm::vec3, 4> UIWidget::localCorners() const {
    const glm::vec4 d = drawingDimensions();
    // The order is bottom left, top left, top right, bottom right; setPivot relies on the first.
    return {glm::vec3(d.x, d.y, 0), glm::vec3(d.x, d.w, 0), glm::vec3(d.z, d.w, 0), glm::vec3(d.z, d.y, 0)};
}

glm::vec4 UIWidget::drawingDimensions() const {
    const glm::vec2 p = pivotOffset();
    // A centred widget of 100 by 40 gives (-50, -20, 50, 20).
    const float left = -p.x * static_cast<float>(width_), bottom = -p.y * static_cast<float>(height_);
    return {left, bottom, left + static_cast<float>(width_), bottom + static_cast<float>(height_)};
}

glm::vec3 UIWidget::localCenter() const {
    const glm::vec4 d = drawingDimensions();
    return {(d.x + d.z) / 2, (d.y + d.w) / 2, 0};
}

glm::vec3 UIWidget::worldCenter() const { return transform().transformPoint(localCenter()); }

// x and y are the bottom left corner in the parent's space, while the position is the pivot point:
// x 10 and width 100 about a centred pivot give a local x of 60. The local z is kept.
void UIWidget::SetRect(float x, float y, float w, float h) {
    const glm::vec2 p = pivotOffset();
    width_ = std::max(static_cast<int>(std::lround(w)), minWidth());
    height_ = std::max(static_cast<int>(std::lround(h)), minHeight());
    glm::vec3 local = transform().localPosition();
    local.x = std::round(x + p.x * w);
    local.y = std::round(y + p.y * h);
    transform().setLocalPosition(local);
    changed();
}

bool UIWidget::isVisible() const { return finalAlpha() > 0.001f && isActiveAndEnabled() && panel() != nullptr; }

UIPanel* UIWidget::panel() const {
    // Being taken out outranks everything, then comes a living panel the widget was added to, then
    // the hierarchy. The pointer returned does not keep the panel alive.
    if (takenOut_) return nullptr;
    if (auto added = addedTo_.lock(); added && !added->destroyed()) return added.get();
    return UIPanel::Find(&transform());
}

void UIWidget::RemoveFromPanel() {
    if (UIPanel* p = panel()) p->RemoveWidget(*this);
}

std::shared_ptr<engine::BoxCollider> UIWidget::collider() const {
    return sceneObject().getComponent<engine::BoxCollider>();
}

void UIWidget::addCollider() {
    if (!collider()) sceneObject().addComponent<engine::BoxCollider>();
    ResizeCollider();
}

void UIWidget::ResizeCollider() {
    auto box = collider();
    if (!box) return;
    const glm::vec3 c = localCenter();
    // Only x and y follow the widget; the collider's depth and z offset stay as they were set.
    box->center = {c.x, c.y, box->center.z};
    box->size = {static_cast<float>(width_), static_cast<float>(height_), box->size.z};
}

void UIWidget::OnFill(UIGeometry&) const {}

// Built anew on each call, and hasVertices goes through here too, so callers that need the quads
// as well should ask once and keep the result.
UIGeometry UIWidget::geometry() const {
    UIGeometry out;
    if (fillGeometry) OnFill(out);
    if (onPostFill) onPostFill(const_cast<UIWidget&>(*this), out);
    return out;
}

std::shared_ptr<engine::Texture> UIWidget::mainTexture() const {
    auto m = material();
    return m ? m->texture(kMainTextureProperty) : nullptr;
}

std::shared_ptr<engine::Shader> UIWidget::shader() const {
    auto m = material();
    return m ? m->shader() : nullptr;
}

int32_t UIWidget::materialKey() const {
    auto m = material();
    return m ? m->instanceId() : 0;
}

std::shared_ptr<UIDrawCall> UIWidget::drawCall() const {
    UIPanel* p = panel();
    return p ? p->FindDrawCall(*this) : nullptr;
}

glm::vec4 UIWidget::drawColor() const { return {color_.r, color_.g, color_.b, finalAlpha()}; }

bool UIWidget::UpdateVisibility(bool visibleByAlpha, bool visibleByPanel) {
    const bool shown = visibleByAlpha && visibleByPanel;
    const bool changed = shown != shown_;
    // Starts as false, so a first call that finds the widget shown reports a change.
    shown_ = shown;
    return changed;
}

bool UIWidget::UpdateTransform() {
    const glm::mat4 world = transform().localToWorldMatrix();
    // An exact comparison. The stored matrix starts as all zeros, which no ordinary transform
    // yields, so the first call reports a move.
    const bool moved = world != lastWorld_;
    lastWorld_ = world;
    return moved;
}

engine::Bounds UIWidget::CalculateBounds(const engine::Transform* relativeTo) const {
    const std::array<glm::vec3, 4> corners = localCorners();
    auto inSpace = [&](const glm::vec3& p) {
        return relativeTo ? relativeTo->inverseTransformPoint(transform().transformPoint(p)) : p;
    };
    // Starts as a point on the first corner, so the box does not take in the origin unless the
    // widget does.
    engine::Bounds box{inSpace(corners[0]), glm::vec3(0)};
    for (const glm::vec3& c : corners) box.encapsulate(inSpace(c));
    return box;
}

UIPanel* UIWidget::CreatePanel() {
    // Must come before the lookup, because panel() answers null for as long as the flag is set.
    takenOut_ = false;
    if (UIPanel* found = panel()) return found;
    engine::Transform* top = &transform();
    while (top->parent()) top = top->parent();
    return top->sceneObject().addComponent<UIPanel>().get();
}

void UIWidget::CheckLayer() {
    if (UIPanel* p = panel(); p && p->sceneObject().layer() != sceneObject().layer())
        sceneObject().setLayer(p->sceneObject().layer());
}

void UIWidget::MakePixelPerfect() {
    glm::vec3 local = transform().localPosition();
    local = {std::round(local.x), std::round(local.y), std::round(local.z)};
    transform().setLocalPosition(local);
    const glm::vec2 p = pivotOffset();
    int w = width_, h = height_;
    // An odd size about a centred pivot puts edges on half pixels: 101 wide gives -50.5 and 50.5,
    // so it becomes 102 with edges at -51 and 51.
    if (p.x == 0.5f && (w & 1)) ++w;
    if (p.y == 0.5f && (h & 1)) ++h;
    SetDimensions(w, h);
}

int UIWidget::FullCompareFunc(const UIWidget* left, const UIWidget* right) {
    // Null sorts before any widget, and two nulls are equal.
    if (!left || !right) return left ? 1 : right ? -1 : 0;
    const UIPanel *a = left->panel(), *b = right->panel();
    const int da = a ? a->depth : 0, db = b ? b->depth : 0;
    if (da != db) return da < db ? -1 : 1;
    return PanelCompareFunc(left, right);
}

int UIWidget::PanelCompareFunc(const UIWidget* left, const UIWidget* right) {
    if (!left || !right) return left ? 1 : right ? -1 : 0;
    if (left->depth_ != right->depth_) return left->depth_ < right->depth_ ? -1 : 1;
    // At equal depth, widgets with the same material end up side by side, which is what lets them
    // batch.
    const int32_t ma = left->materialKey(), mb = right->materialKey();
    return ma == mb ? 0 : ma < mb ? -1 : 1;
}

void UIWidget::tearDown() {
    onChange = nullptr;
    onPostFill = nullptr;
    onRender = nullptr;
    hitCheck = nullptr;
    UIRect::tearDown();
}

void UIWidget::changed() {
    // The collider is refitted first, so that onChange already finds it at the new size.
    if (autoResizeBoxCollider) ResizeCollider();
    if (onChange) onChange();
}

void UIWidget::update() {
    UIRect::update();
    // Repeated on each update because pivot changes do not go through changed().
    if (autoResizeBoxCollider) ResizeCollider();
}

}  // namespace orn::ui
