/*
 * Helpers over the scene tree, the screen and the panels: safe-area sizes, camera corners and
 * sides, depth renumbering, child creation and lists of the atlases in use. The tree queries share
 * one recursive walk that visits descendants but not the starting object, so a caller that wants
 * the start adds it itself. The safe-area figures are worked out on first use and kept in static
 * state until reset() clears them. The depth functions close gaps in the numbers while keeping the
 * drawing order.
 */
#include "ui/ui_tools.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/screen.h"
#include "ui/font_metrics.h"
#include "ui/ui_panel.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace orn::ui {

namespace {

// Depth first, each child before its own children; `at` itself is not visited.
void walk(const engine::Transform& at, const std::function<void(engine::SceneObject&)>& visit) {
    for (int i = 0; i < at.childCount(); ++i) {
        engine::Transform& child = *at.child(i);
        visit(child.sceneObject());
        walk(child, visit);
    }
}

// Keeps the order in which names were first met; the linear search suits short lists.
void addOnce(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

}  // namespace

glm::vec2 UITools::screenSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

glm::vec2 UITools::screenSizeSafe() {
    if (!realScreenSize) realScreenSize = screenSize();
    const glm::vec2 screen = screenSize();
    // A positive fourth element marks the figures as filled in, so the cutout is not asked for
    // again until reset().
    if (screenPhoneSize[3] <= 0) {
        std::vector<int32_t> cutout = cutoutRect ? cutoutRect() : std::vector<int32_t>{};
        if (cutout.size() > 3 && cutout[3] > 0) {
            // All six elements are copied below, so a shorter list would be read past its end.
            if (cutout.size() < 6) throw std::runtime_error("the cutout rectangle has fewer than six elements");
            std::copy_n(cutout.begin(), 6, screenPhoneSize.begin());
        } else {
            // Without a cutout the safe and full sizes are the same, which makes both ratios below
            // 1 and the safe area the whole screen.
            screenPhoneSize[2] = screenPhoneSize[4] = static_cast<int32_t>(screen.x);
            screenPhoneSize[3] = screenPhoneSize[5] = static_cast<int32_t>(screen.y);
        }
    }
    // Elements 4 and 5 are the divisors below, so a zero there falls back to the full screen.
    if (screenPhoneSize[3] < 1 || screenPhoneSize[4] == 0 || screenPhoneSize[5] == 0) return screen;
    // With 2200 in element 2 and 2400 in element 4, a screen 2400 wide has a safe width of 2200.
    return {screen.x * static_cast<float>(screenPhoneSize[2]) / static_cast<float>(screenPhoneSize[4]),
            screen.y * static_cast<float>(screenPhoneSize[3]) / static_cast<float>(screenPhoneSize[5])};
}

// Expects the order of GetSides: left, top, right, bottom. Scaling about the origin moves opposite
// sides alike: a ratio of 0.9 turns x of -600 and 600 into -540 and 540.
void UITools::narrowToSafeArea(std::array<glm::vec3, 4>& sides) {
    const glm::vec2 safe = screenSizeSafe(), screen = screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    const float sx = safe.x / screen.x, sy = safe.y / screen.y;
    sides[0].x *= sx;
    sides[2].x *= sx;
    sides[1].y *= sy;
    sides[3].y *= sy;
}

float UITools::GetEffectScreenScaleRatio() {
    const glm::vec2 s = screenSize();
    const float r = s.x / s.y;
    // A 1136 by 640 screen gives 1; one with a ratio of 2.4 takes the first branch and gives 1.2.
    return r > 2.0f ? r * 0.5f : r * 640.0f / 1136.0f;
}

int32_t UITools::GetStringLength(const std::optional<std::string>& text) {
    if (!text) return 0;
    int32_t units = 0;
    // Counts UTF-16 units, not characters: one above 0xFFFF takes a surrogate pair, so a letter
    // and an emoji beyond that limit make 3.
    for (char32_t c : decodeUtf8(*text)) units += c > 0xFFFF ? 2 : 1;
    return units;
}

std::array<glm::vec3, 4> UITools::GetWorldCorners(const engine::Camera& camera, float depth,
                                                  const engine::Transform* relativeTo) {
    // Bottom-left, top-left, top-right, bottom-right; viewport coordinates run from 0 to 1 from
    // the bottom left.
    const glm::vec3 viewport[4] = {{0, 0, depth}, {0, 1, depth}, {1, 1, depth}, {1, 0, depth}};
    std::array<glm::vec3, 4> corners;
    for (int i = 0; i < 4; ++i) {
        corners[i] = camera.viewportToWorldPoint(viewport[i]);
        if (relativeTo) corners[i] = relativeTo->inverseTransformPoint(corners[i]);
    }
    return corners;
}

std::array<glm::vec3, 4> UITools::GetSides(const engine::Camera& camera, float depth,
                                           const engine::Transform* relativeTo, bool isSizeSafe) {
    // Middles of the left, top, right and bottom edges; narrowToSafeArea relies on this order.
    const glm::vec3 viewport[4] = {{0, 0.5f, depth}, {0.5f, 1, depth}, {1, 0.5f, depth}, {0.5f, 0, depth}};
    std::array<glm::vec3, 4> sides;
    for (int i = 0; i < 4; ++i) {
        sides[i] = camera.viewportToWorldPoint(viewport[i]);
        if (relativeTo) sides[i] = relativeTo->inverseTransformPoint(sides[i]);
    }
    // World-space sides are returned unnarrowed even when isSizeSafe is set, as the scaling needs
    // an origin to work about.
    if (relativeTo && isSizeSafe) narrowToSafeArea(sides);
    return sides;
}

int UITools::CalculateNextDepth(const engine::SceneObject& object) {
    // With no widget found this stays -1, so the next depth is 0.
    int deepest = -1;
    auto consider = [&](engine::SceneObject& o) {
        for (const auto& c : o.components())
            if (auto* w = dynamic_cast<UIWidget*>(c.get())) deepest = std::max(deepest, w->depth());
    };
    // The walk leaves out its starting object, so that one is looked at first.
    consider(const_cast<engine::SceneObject&>(object));
    walk(object.transform(), consider);
    return deepest + 1;
}

// The list is taken by value, so sorting doesn't reorder the caller's. The sort is stable, which
// keeps widgets of equal depth in their given order.
void UITools::NormalizeWidgetDepths(std::vector<UIWidget*> widgets) {
    std::stable_sort(widgets.begin(), widgets.end(), [](UIWidget* a, UIWidget* b) { return a->depth() < b->depth(); });
    int next = 0, last = 0;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        // Read before setDepth overwrites it, since the next widget is compared with the old
        // depth: 3, 3, 7, 10 become 0, 0, 1, 2.
        const int was = widgets[i]->depth();
        if (i > 0 && was != last) ++next;  // equal depths stay equal
        last = was;
        widgets[i]->setDepth(next);
    }
}

void UITools::NormalizeDepths() {
    for (UIPanel* panel : UIPanel::ordered()) NormalizeWidgetDepths(panel->widgets());
}

void UITools::NormalizePanelDepths() {
    // Numbers follow the order of this list, with no sort here; neighbours of equal depth share a
    // number.
    std::vector<UIPanel*> panels = UIPanel::ordered();
    int next = 0, last = 0;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const int was = panels[i]->depth;
        if (i > 0 && was != last) ++next;
        last = was;
        panels[i]->depth = next;
    }
}

std::shared_ptr<engine::SceneObject> UITools::AddChild(engine::SceneObject& parent, const engine::SceneObject* prefab) {
    std::shared_ptr<engine::SceneObject> child =
        prefab ? std::dynamic_pointer_cast<engine::SceneObject>(
                     engine::instantiate(const_cast<engine::SceneObject&>(*prefab).sharedAs<engine::Object>()))
               : engine::SceneObject::create("New Game Object");
    // Null when the instantiated copy is not a scene object.
    if (!child) return nullptr;
    // Parented first, so that the position and scale set next are relative to the new parent. The
    // rotation is not reset here.
    child->transform().setParent(&parent.transform(), false);
    child->transform().setLocalPosition({0, 0, 0});
    child->transform().setLocalScale({1, 1, 1});
    child->setLayer(parent.layer());
    return child;
}

void UITools::SetActive(engine::SceneObject& object, bool state) { object.setActive(state); }

// Climbs from the child to the root, so an object counts as its own child.
bool UITools::IsChild(const engine::Transform& parent, const engine::Transform& child) {
    for (const engine::Transform* t = &child; t; t = t->parent())
        if (t == &parent) return true;
    return false;
}

// The parent comes first, then its descendants in walk order; a null or destroyed parent gives an
// empty list.
std::vector<std::shared_ptr<engine::SceneObject>> UITools::GetChildByParent(const engine::SceneObject* parent) {
    std::vector<std::shared_ptr<engine::SceneObject>> listed;
    if (!parent || parent->destroyed()) return listed;
    listed.push_back(const_cast<engine::SceneObject*>(parent)->sharedAs<engine::SceneObject>());
    walk(parent->transform(), [&](engine::SceneObject& o) { listed.push_back(o.sharedAs<engine::SceneObject>()); });
    return listed;
}

// Looks at descendants only, so a sprite on the parent itself is not counted; sprites without an
// atlas are skipped.
std::vector<std::string> UITools::GetAtlasNumByParent(const engine::SceneObject* parent) {
    std::vector<std::string> names;
    if (!parent || parent->destroyed()) return names;
    walk(parent->transform(), [&](engine::SceneObject& o) {
        if (auto sprite = o.getComponent<UISprite>(); sprite && sprite->atlas) addOnce(names, sprite->atlas->name());
    });
    return names;
}

std::map<std::string, std::vector<std::string>> UITools::GetPictures(const engine::SceneObject* parent) {
    std::map<std::string, std::vector<std::string>> pictures;
    if (!parent || parent->destroyed()) return pictures;
    walk(parent->transform(), [&](engine::SceneObject& o) {
        // Indexing creates the atlas's entry at its first sprite, so an atlas appears only with at
        // least one name.
        if (auto sprite = o.getComponent<UISprite>(); sprite && sprite->atlas)
            addOnce(pictures[sprite->atlas->name()], sprite->spriteName);
    });
    return pictures;
}

void UITools::GetUseAtlasNum() {
    auto root = engine::SceneObject::find("UI Root");
    if (!root) return;
    // Logs one line per direct child of the root; a sprite sitting on that child itself is left
    // out, as GetAtlasNumByParent starts below it.
    for (int i = 0; i < root->transform().childCount(); ++i) {
        engine::SceneObject& child = root->transform().child(i)->sceneObject();
        std::vector<std::string> atlases = GetAtlasNumByParent(&child);
        std::string line = child.name() + ": 图集列表 = ";
        for (const auto& a : atlases) line += a + ",";
        line += " ， 图集数量 = " + std::to_string(atlases.size());
        engine::Log::info(line);
    }
}

void UITools::GetPictureDetail() {
    auto root = engine::SceneObject::find("UI Root");
    if (!root) return;
    for (int i = 0; i < root->transform().childCount(); ++i) {
        engine::SceneObject& child = root->transform().child(i)->sceneObject();
        std::string line = child.name() + ": 图片使用列表 = ";
        // Atlases come sorted by name from the map, their sprites in the order the walk met them.
        for (const auto& [atlas, sprites] : GetPictures(&child)) {
            line += atlas + ":";
            for (const auto& s : sprites) line += s + ",";
            line += "\n";
        }
        engine::Log::info(line);
    }
}

// Zeroing screenPhoneSize makes the next screenSizeSafe() ask for the cutout again; the cutoutRect
// callback itself is left in place.
void UITools::reset() {
    uiFixString.clear();
    screenPhoneSize = {};
    realScreenSize.reset();
    clipboard.clear();
    soundVolume = 1;
}

}  // namespace orn::ui
