/*
 * Gathers the widgets that belong to a panel, sorts them by depth and material, and merges
 * neighbours with the same material into draw calls in the panel's space. The clip region, a
 * centre and size plus an offset, feeds the draw calls, the visibility tests and the code that
 * pulls content back into view. Panels enter a shared list of weak pointers when attached, and the
 * ordering and depth functions read that list. Draw call objects are kept and reused, but their
 * content is rebuilt on each request.
 */
#include "ui/ui_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/screen.h"
#include "ui/ui_camera.h"
#include "ui/ui_draw_call.h"
#include "ui/ui_widget.h"

namespace orn::ui {

namespace {

// Depth first, an object's own widgets before those of its children, which is the order that equal
// widgets keep after sorting. A panel on the starting object itself does not stop the walk; only
// children with a panel are skipped, along with everything below them.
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

// Built on first use, so it exists whenever the first panel attaches. The entries are weak and
// keep no panel alive.
std::vector<std::weak_ptr<UIPanel>>& listed() {
    static std::vector<std::weak_ptr<UIPanel>> panels;
    return panels;
}

}  // namespace

void UIPanel::attached() {
    UIRect::attached();
    listed().push_back(sharedAs<UIPanel>());
}

// Corners run bottom-left, top-left, top-right, bottom-right, so 0 and 2 are the opposite ones
// that other methods rely on. A region of (10, 20, 100, 50) with offset (5, 0) spans (-35, -5) to
// (65, 45).
std::array<glm::vec3, 4> UIPanel::localCorners() const {
    if (clipping == Clipping::None) {
        const glm::vec3 p(0);
        return {p, p, p, p};
    }
    const float cx = baseClipRegion_.x + clipOffset_.x, cy = baseClipRegion_.y + clipOffset_.y;
    const float hw = baseClipRegion_.z / 2, hh = baseClipRegion_.w / 2;
    return {glm::vec3(cx - hw, cy - hh, 0), glm::vec3(cx - hw, cy + hh, 0), glm::vec3(cx + hw, cy + hh, 0),
            glm::vec3(cx + hw, cy - hh, 0)};
}

// (x, y) is the bottom-left corner, while the region stores its centre without the clip offset.
// With an offset of (10, 0), SetRect(0, 0, 200, 100) stores the centre (90, 50), and adding the
// offset back puts the left edge at 0.
void UIPanel::SetRect(float x, float y, float width, float height) {
    if (clipping == Clipping::None) return;  // a panel without a region has no rectangle to move
    setBaseClipRegion({x + width / 2 - clipOffset_.x, y + height / 2 - clipOffset_.y, width, height});
}

void UIPanel::setBaseClipRegion(const glm::vec4& value) {
    // An unchanged value raises no event, so a clip handler may set the same region again without
    // calling itself forever.
    if (value == baseClipRegion_) return;
    baseClipRegion_ = value;
    clipMoved();
}

void UIPanel::setClipOffset(const glm::vec2& value) {
    if (value == clipOffset_) return;
    clipOffset_ = value;
    clipMoved();
}

void UIPanel::clipMoved() {
    if (clipping != Clipping::None && onClipMove) onClipMove(*this);
}

std::vector<UIWidget*> UIPanel::widgets() const {
    std::vector<UIWidget*> found;
    collect(transform(), *this, found);
    // The tree only suggests candidates: a widget below this panel may report another panel, or
    // none, and panel() decides.
    std::erase_if(found, [this](const UIWidget* w) { return w->panel() != this; });
    for (const auto& weak : added_)
        if (auto w = weak.lock();
            w && !w->destroyed() && w->panel() == this && std::find(found.begin(), found.end(), w.get()) == found.end())
            found.push_back(w.get());
    // Depth comes first because it decides what covers what. Within a depth, equal materials end
    // up side by side and can share a draw call; full ties keep the order they were found in.
    std::stable_sort(found.begin(), found.end(), [](const UIWidget* a, const UIWidget* b) {
        if (a->depth() != b->depth()) return a->depth() < b->depth();
        return a->materialKey() < b->materialKey();
    });
    return found;
}

void UIPanel::AddWidget(UIWidget& widget) {
    widget.takenOut_ = false;
    widget.addedTo_ = sharedAs<UIPanel>();
    // Removing an earlier entry before appending keeps the widget listed once, and clears out
    // entries whose widgets are gone.
    std::erase_if(added_, [&](const std::weak_ptr<UIWidget>& w) { return w.expired() || w.lock().get() == &widget; });
    added_.push_back(widget.sharedAs<UIWidget>());
}

void UIPanel::RemoveWidget(UIWidget& widget) {
    // A widget that now belongs to another panel is left alone, so a late call cannot take it away
    // from there.
    if (widget.panel() != this) return;
    widget.addedTo_.reset();
    widget.takenOut_ = true;
    std::erase_if(added_, [&](const std::weak_ptr<UIWidget>& w) { return w.expired() || w.lock().get() == &widget; });
}

const std::vector<std::shared_ptr<UIDrawCall>>& UIPanel::drawCalls() const {
    // Widget code and callbacks run during the rebuild and may ask for draw calls again. They get
    // the list as it stands instead of starting a second rebuild inside the first.
    if (rebuilding_) return drawCalls_;
    rebuilding_ = true;
    // Clears the flag on every way out, including an exception from a callback; otherwise the
    // panel would return its old list from then on.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{rebuilding_};
    std::size_t used = 0;
    int queue = startingRenderQueue;
    const bool clips = clipping == Clipping::SoftClip || clipping == Clipping::TextureMask;
    const engine::Transform& space = transform();
    int32_t lastKey = -1;
    for (UIWidget* widget : widgets()) {
        if (!widget->isVisible()) continue;
        const int32_t key = widget->materialKey();
        // Only neighbours are merged, since drawing order must follow depth: material keys 5, 5,
        // 7, 5 make three calls, not two. The test on `used` opens a call for the first widget
        // whatever its key is.
        if (used == 0 || key != lastKey) {
            if (used == drawCalls_.size()) drawCalls_.push_back(UIDrawCall::create("UIDrawCall"));
            UIDrawCall& call = *drawCalls_[used++];
            call.baseMaterial = widget->material();
            call.widgets.clear();
            call.geometry.clear();
            call.panel = const_cast<UIPanel*>(this);
            // In Explicit mode all the calls share one queue. Otherwise each takes the next
            // number, so three calls starting at 3000 get 3000, 3001 and 3002 and keep their
            // order.
            call.renderQueue = renderQueue == RenderQueue::Explicit ? startingRenderQueue : queue++;
            call.sortingOrder = sortingOrder;
            call.depthStart = widget->depth();
            call.clipRegion = clips ? std::optional<glm::vec4>(finalClipRegion()) : std::nullopt;
            call.clipSoftness = clips ? clipSoftness : glm::vec2(0);
            lastKey = key;
        }
        UIDrawCall& call = *drawCalls_[used - 1];
        call.widgets.push_back(widget);
        // Widgets arrive sorted by depth, so the last one written is the deepest in the call.
        call.depthEnd = widget->depth();
        const UIGeometry own = widget->geometry();
        // Vertices go through world space into the panel's space, so widgets with different
        // transforms can share one mesh. The other two arrays are read at the same index, so a
        // widget must fill all three to the same length.
        for (std::size_t i = 0; i < own.verts.size(); ++i) {
            call.geometry.verts.push_back(
                space.inverseTransformPoint(widget->transform().transformPoint(own.verts[i])));
            call.geometry.uvs.push_back(own.uvs[i]);
            call.geometry.cols.push_back(own.cols[i]);
        }
        if (widget->onRender) widget->onRender(call.baseMaterial);
    }
    // Calls no longer needed leave the object table.
    for (std::size_t i = used; i < drawCalls_.size(); ++i) {
        // Emptied first, so that anyone still holding the call finds no pointers to widgets or to
        // this panel.
        drawCalls_[i]->widgets.clear();
        drawCalls_[i]->panel = nullptr;
        engine::destroyImmediate(drawCalls_[i]);
    }
    drawCalls_.resize(used);
    // The flag is still set here, so a handler that asks for draw calls gets the finished list
    // without another rebuild.
    if (onGeometryUpdated) onGeometryUpdated();
    return drawCalls_;
}

// Searches a fresh rebuild, so a widget that is not visible has no draw call and gives null.
std::shared_ptr<UIDrawCall> UIPanel::FindDrawCall(const UIWidget& widget) const {
    for (const auto& call : drawCalls())
        if (std::find(call->widgets.begin(), call->widgets.end(), &widget) != call->widgets.end()) return call;
    return nullptr;
}

void UIPanel::tearDown() {
    for (const auto& call : drawCalls_) {
        call->widgets.clear();
        call->panel = nullptr;
        engine::destroyImmediate(call);
    }
    drawCalls_.clear();
    // Dropping the callbacks also releases whatever they captured.
    onGeometryUpdated = nullptr;
    onClipMove = nullptr;
    UIRect::tearDown();
}

std::optional<std::array<glm::vec3, 2>> UIPanel::worldClipRegion() const {
    // Only these two modes cut what is drawn. Any other mode reports no region here, even though
    // localCorners() still uses its rectangle.
    if (clipping != Clipping::SoftClip && clipping != Clipping::TextureMask) return std::nullopt;
    const std::array<glm::vec3, 4> corners = worldCorners();
    return std::array<glm::vec3, 2>{corners[0], corners[2]};
}

// Each axis fades from 0 at the edge to 1 at the softness distance inside, and the two are
// multiplied. Over a range of 0 to 100 with softness 20, a position of 5 gives 0.25; the same on
// both axes gives 0.0625. Zero softness is a hard edge and avoids the division.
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

// Null sorts before any panel. The instance id settles the last tie, so 0 means the same panel or
// two nulls; ordered() leaves such ties in list order instead.
int UIPanel::CompareFunc(const UIPanel* left, const UIPanel* right) {
    if (!left || !right) return left ? 1 : right ? -1 : 0;
    if (left->depth != right->depth) return left->depth < right->depth ? -1 : 1;
    if (left->sortingOrder != right->sortingOrder) return left->sortingOrder < right->sortingOrder ? -1 : 1;
    return left->instanceId() == right->instanceId() ? 0 : left->instanceId() < right->instanceId() ? -1 : 1;
}

int UIPanel::nextUnusedDepth() {
    // The lowest int marks "no panels", which gives 0. Depths of -3 and 4 give 5.
    int deepest = std::numeric_limits<int>::min();
    for (UIPanel* p : ordered()) deepest = std::max(deepest, p->depth);
    return deepest == std::numeric_limits<int>::min() ? 0 : deepest + 1;
}

// Looks at the object itself first, then upwards, so the nearest panel wins. When one has to be
// made it goes on the topmost object, where it covers the whole tree; a negative layer leaves that
// object's layer as it is.
UIPanel* UIPanel::Find(engine::Transform* t, bool createIfMissing, int layer) {
    if (!t) return nullptr;
    for (engine::Transform* at = t; at; at = at->parent())
        if (auto found = at->sceneObject().getComponent<UIPanel>()) return found.get();
    if (!createIfMissing) return nullptr;
    engine::Transform* top = t;
    while (top->parent()) top = top->parent();
    auto made = top->sceneObject().addComponent<UIPanel>();
    if (layer >= 0) top->sceneObject().setLayer(layer);
    return made.get();
}

UIPanel* UIPanel::parentPanel() const {
    // Starts above this object, since a search from here would find this panel itself.
    const engine::Transform* above = transform().parent();
    return above ? Find(const_cast<engine::Transform*>(above)) : nullptr;
}

int UIPanel::clipCount() const {
    int count = 0;
    for (const UIPanel* p = this; p; p = p->parentPanel())
        if (p->clipping == Clipping::SoftClip || p->clipping == Clipping::TextureMask) ++count;
    return count;
}

// The result is a centre and a size, not a corner. Without clipping it is the window, centred on
// the panel's origin.
glm::vec4 UIPanel::finalClipRegion() const {
    if (clipping != Clipping::None)
        return {baseClipRegion_.x + clipOffset_.x, baseClipRegion_.y + clipOffset_.y, baseClipRegion_.z,
                baseClipRegion_.w};
    const glm::vec2 window = GetWindowSize();
    return {0, 0, window.x, window.y};
}

glm::vec2 UIPanel::GetWindowSize() const {
    // The screen in the panel's units, through the UI camera: how many screen pixels one unit is.
    const glm::vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    const std::vector<UICamera*> cameras = UICamera::list();
    auto camera = cameras.empty() ? nullptr : cameras.front()->cachedCamera();
    if (!camera) return screen;
    // Two points one unit apart on both axes measure how many pixels a unit covers: at 2 pixels
    // per unit, a 1920 pixel screen is 960 units wide. If the points fall together on an axis, the
    // pixel size is used, which avoids dividing by zero.
    const glm::vec3 a = transform().transformPoint({0, 0, 0}), b = transform().transformPoint({1, 1, 0});
    const glm::vec3 sa = camera->worldToScreenPoint(a), sb = camera->worldToScreenPoint(b);
    const float px = std::abs(sb.x - sa.x), py = std::abs(sb.y - sa.y);
    return {px > 0 ? screen.x / px : screen.x, py > 0 ? screen.y / py : screen.y};
}

glm::vec2 UIPanel::GetViewSize() const {
    if (clipping != Clipping::None) return {baseClipRegion_.z, baseClipRegion_.w};
    return GetWindowSize();
}

bool UIPanel::IsVisible(const glm::vec3& world) const {
    if (clipping == Clipping::None) return true;
    const glm::vec3 local = transform().inverseTransformPoint(world);
    const glm::vec4 r = finalClipRegion();
    return std::abs(local.x - r.x) <= r.z / 2 && std::abs(local.y - r.y) <= r.w / 2;
}

// Compares the upright box around the four points with the region, and touching edges count as
// visible. A rotated shape can therefore pass when only its box reaches in.
bool UIPanel::IsVisible(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) const {
    if (clipping == Clipping::None) return true;
    const glm::vec4 r = finalClipRegion();
    // lowest() is needed because min() of a float is the smallest positive value, which would be
    // wrong for points with negative coordinates.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : {a, b, c, d}) {
        const glm::vec3 local = transform().inverseTransformPoint(p);
        lo = glm::min(lo, glm::vec2(local));
        hi = glm::max(hi, glm::vec2(local));
    }
    return hi.x >= r.x - r.z / 2 && lo.x <= r.x + r.z / 2 && hi.y >= r.y - r.w / 2 && lo.y <= r.y + r.w / 2;
}

bool UIPanel::IsVisible(const UIWidget& widget) const {
    const std::array<glm::vec3, 4> c = widget.worldCorners();
    return widget.isVisible() && IsVisible(c[0], c[1], c[2], c[3]);
}

bool UIPanel::Affects(const UIWidget& widget) const {
    // The walk starts at the widget's own panel, so both that panel and the ones around it count.
    for (const UIPanel* p = widget.panel(); p; p = p->parentPanel())
        if (p == this) return true;
    return false;
}

// Each axis is handled alone. With a region from -50 to 50, a box from 40 to 70 moves by -20. A
// box too large to fit is centred instead: 30 to 160 moves by -95.
glm::vec3 UIPanel::CalculateConstrainOffset(glm::vec2 min, glm::vec2 max) const {
    const glm::vec4 r = finalClipRegion();
    const glm::vec2 lo{r.x - r.z / 2, r.y - r.w / 2}, hi{r.x + r.z / 2, r.y + r.w / 2};
    glm::vec3 offset(0);
    for (int axis = 0; axis < 2; ++axis) {
        if (max[axis] - min[axis] > hi[axis] - lo[axis])
            offset[axis] = (lo[axis] + hi[axis]) / 2 - (min[axis] + max[axis]) / 2;
        else if (min[axis] < lo[axis])
            offset[axis] = lo[axis] - min[axis];
        else if (max[axis] > hi[axis])
            offset[axis] = hi[axis] - max[axis];
    }
    return offset;
}

bool UIPanel::ConstrainTargetToBounds(engine::Transform& target) const {
    bool any = false;
    engine::Bounds box;
    std::vector<UIWidget*> below;
    collect(target, *this, below);
    for (UIWidget* w : below) {
        const engine::Bounds b = w->CalculateBounds(&transform());
        // The first widget's bounds replace the default box, so that its initial contents do not
        // count as part of the target.
        if (!any) box = b;
        box.encapsulate(b.min());
        box.encapsulate(b.max());
        any = true;
    }
    if (!any) return false;
    const glm::vec3 offset = CalculateConstrainOffset(box.min(), box.max());
    // Tiny offsets from rounding count as already in place, so repeated calls settle and return
    // false.
    if (glm::length(offset) < 1e-4f) return false;
    // The offset is a displacement, so it is transformed as a vector; as a point it would also
    // pick up the panel's position.
    const glm::vec3 worldOffset = transform().transformVector(offset);
    target.setPosition(target.position() + worldOffset);
    return true;
}

// Lists disabled panels too, so callers that draw must check for that. The raw pointers own
// nothing and hold only while the panels live.
std::vector<UIPanel*> UIPanel::ordered() {
    std::erase_if(listed(), [](const std::weak_ptr<UIPanel>& p) { return p.expired(); });
    std::vector<UIPanel*> panels;
    for (const auto& weak : listed())
        if (auto panel = weak.lock(); panel && !panel->destroyed()) panels.push_back(panel.get());
    std::stable_sort(panels.begin(), panels.end(), [](const UIPanel* a, const UIPanel* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->sortingOrder < b->sortingOrder;
    });
    return panels;
}

void UIPanel::setList(const std::vector<std::weak_ptr<UIPanel>>& replacement) {
    listed().clear();
    // Expired entries all lock to null and so compare equal; at most one gets in, and ordered()
    // drops it later.
    for (const auto& panel : replacement)  // each panel once, in the order given
        if (std::none_of(listed().begin(), listed().end(),
                         [&](const std::weak_ptr<UIPanel>& p) { return p.lock() == panel.lock(); }))
            listed().push_back(panel);
}

}  // namespace orn::ui
