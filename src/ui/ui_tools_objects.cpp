// The tool functions that build, activate, re-layer, re-order and place UI objects.

#include <algorithm>
#include <limits>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "ui/ui_camera.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"
#include "ui/ui_tools.h"
#include "ui/ui_widget.h"

namespace orn::ui {

namespace {

using engine::SceneObject;
using engine::Transform;

// Visits an object before its own children and never visits the starting one. The child count is
// read again on each step and the recursion follows the visit, so a visitor may change flags or
// layers but must not remove or reorder children.
void eachBelow(const Transform& at, const std::function<void(SceneObject&)>& visit) {
    for (int i = 0; i < at.childCount(); ++i) {
        Transform& child = *at.child(i);
        visit(child.sceneObject());
        eachBelow(child, visit);
    }
}

// The object's and its descendants' widgets (the active ones unless considerInactive).
std::vector<UIWidget*> widgetsOf(SceneObject& object, bool considerInactive) {
    std::vector<UIWidget*> found;
    auto take = [&](SceneObject& o) {
        if (!considerInactive && !o.activeInHierarchy()) return;
        // The raw pointer does not keep the widget alive, so the list is for immediate use.
        if (auto w = o.getComponent<UIWidget>()) found.push_back(w.get());
    };
    take(object);
    eachBelow(object.transform(), take);
    return found;
}

}  // namespace

// Switching off ignores compatibilityMode: the objects below keep their own flags.
void UITools::SetActive(SceneObject& object, bool state, bool compatibilityMode) {
    object.setActive(state);
    if (state && compatibilityMode) SetActiveChildren(object, true);
}

// Reaches every depth below the object, not just its direct children, and leaves the object's own
// flag alone.
void UITools::SetActiveChildren(SceneObject& object, bool state) {
    eachBelow(object.transform(), [state](SceneObject& o) { o.setActive(state); });
}

void UITools::SetActiveSelf(SceneObject& object, bool state) {
    // Compares the object's own flag, so one that is on under an inactive parent counts as already
    // on.
    if (object.activeSelf() != state) object.setActive(state);
}

void UITools::SetLayer(SceneObject& object, int layer) {
    object.setLayer(layer);
    SetChildLayer(object.transform(), layer);
}

void UITools::SetChildLayer(Transform& transform, int layer) {
    eachBelow(transform, [layer](SceneObject& o) { o.setLayer(layer); });
}

// top trails one step behind t, so when t runs out without meeting a UIRoot, top holds the
// transform that has no parent.
std::shared_ptr<SceneObject> UITools::GetRoot(SceneObject& object) {
    Transform* top = &object.transform();
    for (Transform* t = top; t; t = t->parent()) {
        if (t->sceneObject().getComponent<UIRoot>()) return t->sceneObject().sharedAs<SceneObject>();
        top = t;
    }
    return top->sceneObject().sharedAs<SceneObject>();
}

std::string UITools::GetHierarchy(const SceneObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->sceneObject().name() + "/" + path;
    return path;
}

int UITools::AdjustDepth(SceneObject& object, int adjustment) {
    // A panel on the object takes precedence and the widgets below keep their depths, because
    // raycastDepth already ranks them by the panel's depth.
    if (auto panel = object.getComponent<UIPanel>()) {
        panel->depth += adjustment;
        return 1;
    }
    // Inactive widgets move too, so that they keep their place among the others when shown later.
    auto widgets = widgetsOf(object, true);
    for (UIWidget* w : widgets) w->setDepth(w->depth() + adjustment);
    return widgets.empty() ? 0 : 2;
}

// Adds far more than the usual spread of depths, then lets the renumbering close the gap: of
// widgets at 0, 1, 2 and 3, the one at 1 goes to 1001 and ends at 3, while the others become 0, 1
// and 2. The answer of AdjustDepth decides whether panels or widgets are renumbered.
void UITools::BringForward(SceneObject& object) {
    const int moved = AdjustDepth(object, 1000);
    if (moved == 1) NormalizePanelDepths();
    if (moved == 2) NormalizeDepths();
}

// The mirror of BringForward: a widget at 3 goes to -997 and is renumbered to 0.
void UITools::PushBack(SceneObject& object) {
    const int moved = AdjustDepth(object, -1000);
    if (moved == 1) NormalizePanelDepths();
    if (moved == 2) NormalizeDepths();
}

int UITools::CalculateRaycastDepth(const SceneObject& object) {
    if (auto w = object.getComponent<UIWidget>()) return w->raycastDepth();
    // The cast only satisfies the helper's signature; nothing is changed here. Inactive widgets
    // below are left out, though the object's own widget answers even when inactive.
    auto widgets = widgetsOf(const_cast<SceneObject&>(object), false);
    if (widgets.empty()) return 0;
    int lowest = std::numeric_limits<int>::max();
    for (UIWidget* w : widgets) lowest = std::min(lowest, w->raycastDepth());
    return lowest;
}

void UITools::AddWidgetCollider(SceneObject& object, bool considerInactive) {
    if (!considerInactive && !object.activeInHierarchy()) return;
    if (auto w = object.getComponent<UIWidget>()) w->addCollider();
}

void UITools::UpdateWidgetCollider(SceneObject& object, bool considerInactive) {
    if (!considerInactive && !object.activeInHierarchy()) return;
    if (auto w = object.getComponent<UIWidget>(); w && w->hasBoxCollider()) w->ResizeCollider();
}

std::shared_ptr<UIPanel> UITools::CreateUI(Transform* trans, bool advanced3D, int layer) {
    // The layer becomes a bit of the 32-bit culling mask below, hence the range 0 to 31.
    if (layer < 0 || layer > 31) throw std::invalid_argument("CreateUI: no layer " + std::to_string(layer));
    std::shared_ptr<SceneObject> root;
    for (UIRoot* r : UIRoot::list())
        if (r->sceneObject().layer() == layer) {
            root = r->sceneObjectPtr();
            break;
        }
    if (!root) {
        root = SceneObject::create("UI Root");
        root->setLayer(layer);
        root->addComponent<UIRoot>();
    }
    bool hasCamera = false;
    // Only objects below the root are searched, and one UICamera at any depth is enough to keep a
    // second from being made.
    eachBelow(root->transform(), [&](SceneObject& o) { hasCamera = hasCamera || o.getComponent<UICamera>(); });
    if (!hasCamera) {
        auto cameraObject = AddChild(*root);
        cameraObject->setName("Camera");
        auto camera = cameraObject->addComponent<engine::Camera>();
        // One bit per layer: layer 5 gives the mask 32.
        camera->cullingMask = 1 << layer;
        camera->orthographic = !advanced3D;
        camera->orthographicSize = 1;
        // The orthographic range starts behind the camera, so widgets at the camera's own z are
        // still drawn. The perspective one starts ahead of it, which is why that camera is moved
        // off the root's plane.
        camera->nearClipPlane = advanced3D ? 0.1f : -10;
        camera->farClipPlane = advanced3D ? 4 : 10;
        if (advanced3D) cameraObject->transform().setLocalPosition({0, 0, -700});
        cameraObject->addComponent<UICamera>();
    }
    auto panel = root->getComponent<UIPanel>();
    if (!panel) panel = root->addComponent<UIPanel>();
    if (trans) {
        trans->setParent(&root->transform(), false);
        // The whole subtree changes layer, since a camera made above sees no other.
        SetLayer(trans->sceneObject(), layer);
    }
    return panel;
}

std::shared_ptr<UISprite> UITools::AddSprite(SceneObject& go, const std::shared_ptr<UIAtlas>& atlas,
                                             const std::string& spriteName) {
    // Taken before the sprite exists; otherwise the new widget would count itself, and the first
    // sprite under an empty object would get 1 instead of 0.
    const int depth = CalculateNextDepth(go);
    auto object = AddChild(go);
    object->setName("Sprite");
    auto sprite = object->addComponent<UISprite>();
    sprite->atlas = atlas;
    sprite->spriteName = spriteName;
    sprite->setDepth(depth);
    // Read once the atlas and the sprite name are set. One side other than zero is enough to make
    // the sprite sliced.
    const glm::vec4 border = sprite->border();
    if (border != glm::vec4(0)) sprite->type = SpriteType::Sliced;
    return sprite;
}

void UITools::FitOnScreen(const engine::Camera& camera, Transform& t, const Transform* content, glm::vec3 position,
                          bool considerInactive) {
    // The move comes first because the corners below are measured where the widgets would stand.
    // Without widgets the transform simply stays here.
    t.setPosition(position);
    auto widgets = widgetsOf((content ? *content : t).sceneObject(), considerInactive);
    if (widgets.empty()) return;
    // Starts inverted, so that the first corner sets both ends; lowest() is the most negative
    // float, while min() would be a tiny positive one.
    glm::vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
    for (UIWidget* w : widgets)
        for (const glm::vec3& corner : w->worldCorners()) {
            const glm::vec3 p = camera.worldToScreenPoint(corner);
            low = glm::min(low, glm::vec2(p));
            high = glm::max(high, glm::vec2(p));
        }
    const glm::vec4 view = camera.pixelRect();
    // For a view from 0 to 100, a span of 90 to 120 gets -20 and ends at 70 to 100. A span of -10
    // to 140 first gets -40, which would put its low side at -50, so it gets 10 and starts at 0.
    auto shiftInto = [](float lo, float hi, float from, float to) {
        float d = 0;
        if (hi > to) d = to - hi;
        if (lo + d < from) d = from - lo;  // wider than the view: its low side wins
        return d;
    };
    const glm::vec2 shift{shiftInto(low.x, high.x, view.x, view.x + view.z),
                          shiftInto(low.y, high.y, view.y, view.y + view.w)};
    if (shift == glm::vec2(0, 0)) return;
    const glm::vec3 at = camera.worldToScreenPoint(position);
    // The shift is in pixels, so it is turned into a world offset as the difference of two points
    // at the same screen depth, that of the wanted position.
    t.setPosition(position + camera.screenToWorldPoint(at + glm::vec3(shift, 0)) - camera.screenToWorldPoint(at));
}

}  // namespace orn::ui
