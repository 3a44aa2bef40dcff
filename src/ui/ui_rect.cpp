/*
 * Places UI rectangles by their anchors and reports where their sides lie in a chosen space.
 * UpdateAnchors measures each anchor target through sidesOf, works out the four edges in the
 * parent's space and hands them to the virtual SetRect, so the derived class decides how position
 * and size are kept. Side midpoints travel in the order left, top, right, bottom and are picked by
 * index, so that order must stay the same wherever they are built or read. The lifecycle hooks
 * apply the anchors according to updateAnchors, while SetAnchor and SetScreenRect apply them at
 * once.
 */
#include "ui/ui_rect.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "ui/ui_camera.h"
#include "ui/ui_root.h"
#include "ui/ui_tools.h"

namespace orn::ui {

namespace {

std::array<glm::vec3, 4> toSpace(std::array<glm::vec3, 4> points, const engine::Transform* relativeTo) {
    if (relativeTo)
        for (auto& p : points) p = relativeTo->inverseTransformPoint(p);
    return points;
}

// The depth is measured along the camera's forward axis, because a perspective view gets wider
// with distance and the sides must fit the plane the anchored rectangle lies in.
std::array<glm::vec3, 4> cameraSides(const engine::Camera& camera, const engine::Transform* relativeTo, bool safe) {
    // The view's midpoints on the plane of relativeTo (the camera's own plane without one).
    const float depth =
        relativeTo ? glm::dot(relativeTo->position() - camera.transform().position(), camera.transform().forward())
                   : 0.0f;
    const glm::vec3 viewport[4] = {{0, 0.5f, depth}, {0.5f, 1, depth}, {1, 0.5f, depth}, {0.5f, 0, depth}};
    std::array<glm::vec3, 4> sides;
    for (int i = 0; i < 4; ++i) sides[i] = camera.viewportToWorldPoint(viewport[i]);
    sides = toSpace(sides, relativeTo);
    // Narrowing comes after the conversion, so it works on sides in relativeTo's space;
    // world-space requests keep the full view.
    if (relativeTo && safe) UITools::narrowToSafeArea(sides);
    return sides;
}

}  // namespace

std::array<glm::vec3, 4> sidesOf(const engine::Transform& target, const engine::Transform* relativeTo, bool safeArea) {
    const engine::SceneObject& object = target.sceneObject();
    // A rectangle takes precedence over a camera on the same object, and safeArea then has no
    // effect.
    if (auto rect = object.getComponent<UIRect>()) return rect->GetSides(relativeTo);
    if (auto camera = object.getComponent<engine::Camera>()) return cameraSides(*camera, relativeTo, safeArea);
    const glm::vec3 p = target.position();
    // All four sides coincide, so the target's span is zero: an anchor's fraction changes nothing
    // and only its pixel offset counts.
    return toSpace({p, p, p, p}, relativeTo);
}

// Recomputed up the hierarchy on each call: alpha 0.5 under 0.5 under 1 gives 0.25.
float UIRect::finalAlpha() const {
    UIRect* above = parentRect();
    return above ? alpha() * above->finalAlpha() : alpha();
}

UIRect* UIRect::parentRect() const {
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (auto rect = t->sceneObject().getComponent<UIRect>()) return rect.get();
    return nullptr;
}

UIRoot* UIRect::root() const {
    for (engine::Transform* t = &transform(); t; t = t->parent())
        if (auto found = t->sceneObject().getComponent<UIRoot>()) return found.get();
    return nullptr;
}

std::shared_ptr<engine::Camera> UIRect::anchorCamera() const {
    for (const AnchorPoint* a : {&leftAnchor, &bottomAnchor, &rightAnchor, &topAnchor})
        if (auto target = a->target.lock())
            if (auto camera = target->sceneObject().getComponent<engine::Camera>()) return camera;
    return nullptr;
}

void UIRect::SetScreenRect(int left, int top, int width, int height) {
    auto camera = anchorCamera();
    if (!camera)
        if (UICamera* ui = UICamera::first()) camera = ui->cachedCamera();
    // Thrown before any anchor is touched, so the earlier anchoring survives.
    if (!camera) throw std::runtime_error("SetScreenRect: no camera to anchor to");
    // Offsets are in the tree's virtual pixels.
    const UIRoot* top_ = root();
    const float scale = top_ ? top_->pixelSizeAdjustment() : 1.0f;
    auto px = [scale](int v) { return static_cast<int>(std::lround(static_cast<float>(v) * scale)); };
    // The vertical input counts down from the screen's top, so both vertical sides hang from
    // fraction 1 with negated offsets. With scale 1, top 10 and height 50 give offsets -60 and
    // -10, a rectangle 50 high.
    SetAnchor(camera->sceneObject().transformPtr(), 0, px(left), 1, -px(top + height), 0, px(left + width), 1,
              -px(top));
    UpdateAnchors();
}

void UIRect::SetAnchor(const std::shared_ptr<engine::Transform>& target, int left, int bottom, int right, int top) {
    SetAnchor(target, 0, left, 0, bottom, 1, right, 1, top);
}

void UIRect::SetAnchor(const std::shared_ptr<engine::Transform>& target, float leftRelative, int left,
                       float bottomRelative, int bottom, float rightRelative, int right, float topRelative, int top) {
    leftAnchor.set(target, leftRelative, left);
    bottomAnchor.set(target, bottomRelative, bottom);
    rightAnchor.set(target, rightRelative, right);
    topAnchor.set(target, topRelative, top);
    UpdateAnchors();
}

// The rectangle stays where it is, since UpdateAnchors returns early without a target.
void UIRect::ResetAnchors() { leftAnchor = rightAnchor = bottomAnchor = topAnchor = AnchorPoint{}; }

void UIRect::UpdateAnchors() {
    if (!isAnchored()) return;
    engine::Transform* parent = transform().parent();
    const std::array<glm::vec3, 4> own = GetSides(parent);
    // Starting from the present edges leaves a side without a live target in place, so anchoring
    // one side alone stretches the rectangle.
    float left = own[0].x, right = own[2].x, bottom = own[3].y, top = own[1].y;
    auto along = [&](const AnchorPoint& anchor, bool horizontal, float& side) {
        auto target = anchor.target.lock();
        if (!target || target.get() == &transform()) return;
        const std::array<glm::vec3, 4> sides = sidesOf(*target, parent, IsSizeSafe);
        const float from = horizontal ? sides[0].x : sides[3].y;
        const float to = horizontal ? sides[2].x : sides[1].y;
        // For a target spanning -100 to 100, fraction 0.5 and offset 10 put the side at 10.
        side = from + (to - from) * anchor.relative + static_cast<float>(anchor.absolute);
    };
    along(leftAnchor, true, left);
    along(rightAnchor, true, right);
    along(bottomAnchor, false, bottom);
    along(topAnchor, false, top);
    SetRect(left, bottom, right - left, top - bottom);
}

std::array<glm::vec3, 4> UIRect::worldCorners() const {
    std::array<glm::vec3, 4> corners = localCorners();
    for (auto& c : corners) c = transform().transformPoint(c);
    return corners;
}

std::array<glm::vec3, 4> UIRect::GetSides(const engine::Transform* relativeTo) const {
    const std::array<glm::vec3, 4> c = worldCorners();
    std::array<glm::vec3, 4> sides = {(c[0] + c[1]) * 0.5f, (c[1] + c[2]) * 0.5f, (c[2] + c[3]) * 0.5f,
                                      (c[3] + c[0]) * 0.5f};
    return toSpace(sides, relativeTo);
}

void UIRect::onEnable() {
    if (updateAnchors == AnchorUpdate::OnEnable) UpdateAnchors();
}

void UIRect::start() {
    if (updateAnchors == AnchorUpdate::OnStart) UpdateAnchors();
}

// A derived class overriding this has to call it, or OnUpdate anchors stop following their
// targets.
void UIRect::update() {
    if (updateAnchors == AnchorUpdate::OnUpdate) UpdateAnchors();
}

}  // namespace orn::ui
