// Lua glue: the UI toolkit's rectangles, widgets, panels, labels and pictures as facades.

#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_facade_ui.h"
#include "scriptapi/lua_facade_ui_drawing.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"

namespace orn::scriptapi::glue {

namespace {

using engine::SceneObject;
using engine::Transform;
using ui::UIBasicSprite;
using ui::UILabel;
using ui::UIPanel;
using ui::UIRect;
using ui::UISprite;
using ui::UITexture;
using ui::UIWidget;
using TransformPtr = std::shared_ptr<Transform>;

// Copies the four points, in the order the rectangle gives them, into the list form that scripts
// receive. Being a copy, it can be changed by a script without moving the rectangle.
std::vector<glm::vec3> cornerList(const std::array<glm::vec3, 4>& points) { return {points.begin(), points.end()}; }

// A fresh scene object carrying a component of class C, below parent when one is given.
template <class C>
std::shared_ptr<C> uiComponentOn(const char* name) {
    // The component is what goes back, not its scene object, so a script that calls a facade's
    // constructor gets the widget, panel, label or picture directly. The name passed in is given
    // to the new object.
    return SceneObject::create(name)->addComponent<C>();
}

// Describes the members that widgets and panels share; their facades name UIRectEx as parent.
// There is no constructor here, so scripts meet a rectangle through one of the more specific
// facades.
void registerUIRectFacade(lua_State* L) {
    FacadeBuilder<UIRect> b(L, "UIRectEx", "ScriptBehaviourEx");
    // Members with a getter alone are read-only to scripts. The SetAnchor form in this chain takes
    // a relative and an absolute value for each side, in the order left, bottom, right, top. That
    // order has to match between the name list, the lambda and the call, because the values are
    // plain numbers and a swapped pair would still compile.
    b.property("alpha", &UIRect::alpha, &UIRect::setAlpha)
        .property("finalAlpha", &UIRect::finalAlpha)
        .method("CalculateFinalAlpha", &UIRect::CalculateFinalAlpha)
        .field(
            "IsSizeSafe", [](const UIRect& r) { return r.IsSizeSafe; }, [](UIRect& r, bool v) { r.IsSizeSafe = v; })
        .field(
            "updateAnchors", [](const UIRect& r) { return r.updateAnchors; },
            [](UIRect& r, ui::AnchorUpdate v) { r.updateAnchors = v; })
        .property("cachedSceneObject", [](const UIRect& r) { return r.sceneObjectPtr(); })
        .property("cachedTransform", [](const UIRect& r) { return r.sceneObject().transformPtr(); })
        .property("isFullyAnchored", &UIRect::isFullyAnchored)
        .property("isAnchoredHorizontally", &UIRect::isAnchoredHorizontally)
        .property("isAnchoredVertically", &UIRect::isAnchoredVertically)
        .property("isAnchored", &UIRect::isAnchored)
        .property("canBeAnchored", &UIRect::canBeAnchored)
        .property("parent",
                  [](const UIRect& r) -> std::shared_ptr<UIRect> {
                      // The parent comes as a borrowed pointer, null for a rectangle without one.
                      // It is exchanged for a shared pointer so that the script's handle takes
                      // part in ownership, and null is tested first because sharedAs is called on
                      // the object itself.
                      UIRect* p = r.parentRect();
                      return p ? p->sharedAs<UIRect>() : nullptr;
                  })
        .property("localCorners", [](const UIRect& r) { return cornerList(r.localCorners()); })
        .property("worldCorners", [](const UIRect& r) { return cornerList(r.worldCorners()); })
        .method("GetSides", {"relativeTo"},
                [](const UIRect& r, const TransformPtr& t) { return cornerList(r.GetSides(t.get())); })
        .method(
            "SetAnchor",
            {"t", "leftRelative", "left", "bottomRelative", "bottom", "rightRelative", "right", "topRelative", "top"},
            [](UIRect& r, const TransformPtr& t, float lr, int l, float br, int bo, float rr, int ri, float tr,
               int to) { r.SetAnchor(t, lr, l, br, bo, rr, ri, tr, to); })
        .method("ResetAnchors", &UIRect::ResetAnchors)
        .method("UpdateAnchors", &UIRect::UpdateAnchors)
        .method("ResetAndUpdateAnchors", &UIRect::ResetAndUpdateAnchors)
        .method("SetRect", {"x", "y", "width", "height"}, &UIRect::SetRect);
    // Adds the anchors, the root and the shorter SetAnchor forms to the same builder, next to the
    // nine-argument form above.
    describeUIRectMembers(b);
}

// Describes the size, depth, colour and pivot of a widget. Most writes go through setters so that
// the widget can react; the entries made with field store straight into the member and run no
// other code.
void registerUIWidgetFacade(lua_State* L) {
    FacadeBuilder<UIWidget> b(L, "UIWidgetEx", "UIRectEx");
    // The properties pivot and rawPivot read the same value and differ only in the setter they
    // call, so a script that writes either sees the change in both. Colours are wrapped in Color
    // on the way out and unwrapped through its v member on the way in, which lets the script layer
    // tell a colour from an ordinary vector.
    b.constructor({}, [] { return uiComponentOn<UIWidget>("UIWidget"); })
        .property("width", &UIWidget::width, &UIWidget::setWidth)
        .property("height", &UIWidget::height, &UIWidget::setHeight)
        .property("depth", &UIWidget::depth, &UIWidget::setDepth)
        .property("raycastDepth", &UIWidget::raycastDepth)
        .property(
            "color", [](const UIWidget& w) { return Color{w.color()}; }, [](UIWidget& w, Color c) { w.setColor(c.v); })
        .property("pivot", &UIWidget::pivot, &UIWidget::setPivot)
        .property("rawPivot", &UIWidget::pivot, &UIWidget::setRawPivot)
        .property("pivotOffset", &UIWidget::pivotOffset)
        .property("isVisible", &UIWidget::isVisible)
        .property("localSize", &UIWidget::localSize)
        .property("localCenter", &UIWidget::localCenter)
        .property("worldCenter", &UIWidget::worldCenter)
        .property("drawingDimensions", &UIWidget::drawingDimensions)
        .property("minWidth", &UIWidget::minWidth)
        .property("minHeight", &UIWidget::minHeight)
        .property("hasBoxCollider", &UIWidget::hasBoxCollider)
        .property("panel",
                  [](const UIWidget& w) -> std::shared_ptr<UIPanel> {
                      // A widget may have no panel, in which case the script gets null. Otherwise
                      // the borrowed pointer is exchanged for a shared one.
                      UIPanel* p = w.panel();
                      return p ? p->sharedAs<UIPanel>() : nullptr;
                  })
        .field(
            "autoResizeBoxCollider", [](const UIWidget& w) { return w.autoResizeBoxCollider; },
            [](UIWidget& w, bool v) { w.autoResizeBoxCollider = v; })
        .field(
            "hideIfOffScreen", [](const UIWidget& w) { return w.hideIfOffScreen; },
            [](UIWidget& w, bool v) { w.hideIfOffScreen = v; })
        .field(
            "keepAspectRatio", [](const UIWidget& w) { return w.keepAspectRatio; },
            [](UIWidget& w, ui::AspectRatioSource v) { w.keepAspectRatio = v; })
        .field(
            "aspectRatio", [](const UIWidget& w) { return w.aspectRatio; },
            [](UIWidget& w, float v) { w.aspectRatio = v; })
        .method("SetDimensions", {"w", "h"}, &UIWidget::SetDimensions)
        .method("ResizeCollider", &UIWidget::ResizeCollider)
        .method("AddCollider", &UIWidget::addCollider);
    // Comes after the chain and uses the same builder, so the drawing members become part of
    // UIWidgetEx and are not a facade of their own. The panel, label and picture functions end in
    // the same way.
    addWidgetDrawingMembers(b);
}

// Describes panels, which derive from the rectangle and not from the widget, so widget members
// such as width or pivot are not added here.
void registerUIPanelFacade(lua_State* L) {
    FacadeBuilder<UIPanel> b(L, "UIPanelEx", "UIRectEx");
    // The clip region and clip offset are written through setters, while depth, sorting order,
    // clipping mode, softness and render queue are stored directly. The property hasClipping does
    // not look at the clipping mode itself: it is true when worldClipRegion() yields a region.
    b.constructor({}, [] { return uiComponentOn<UIPanel>("UIPanel"); })
        .field(
            "depth", [](const UIPanel& p) { return p.depth; }, [](UIPanel& p, int v) { p.depth = v; })
        .field(
            "sortingOrder", [](const UIPanel& p) { return p.sortingOrder; },
            [](UIPanel& p, int v) { p.sortingOrder = v; })
        .field(
            "clipping", [](const UIPanel& p) { return p.clipping; }, [](UIPanel& p, ui::Clipping v) { p.clipping = v; })
        .property("baseClipRegion", &UIPanel::baseClipRegion, &UIPanel::setBaseClipRegion)
        .property(
            "clipSoftness", [](const UIPanel& p) { return p.clipSoftness; },
            [](UIPanel& p, glm::vec2 v) { p.clipSoftness = v; })
        .property("clipOffset", &UIPanel::clipOffset, &UIPanel::setClipOffset)
        .field(
            "renderQueue", [](const UIPanel& p) { return p.renderQueue; },
            [](UIPanel& p, ui::RenderQueue v) { p.renderQueue = v; })
        .field(
            "startingRenderQueue", [](const UIPanel& p) { return p.startingRenderQueue; },
            [](UIPanel& p, int v) { p.startingRenderQueue = v; })
        .property("hasClipping", [](const UIPanel& p) { return p.worldClipRegion().has_value(); })
        .property("widgets",
                  [](const UIPanel& p) {
                      // Builds a new list of shared pointers from the panel's borrowed ones.
                      // Changing that list does not change the panel; AddWidget and RemoveWidget
                      // do. The entries are used without a test, so the panel must not hold null
                      // ones.
                      std::vector<std::shared_ptr<UIWidget>> all;
                      for (UIWidget* w : p.widgets()) all.push_back(w->sharedAs<UIWidget>());
                      return all;
                  })
        .property("drawCallCount", [](const UIPanel& p) { return static_cast<int>(p.drawCalls().size()); })
        .method("AddWidget", {"w"},
                [](UIPanel& p, const std::shared_ptr<UIWidget>& w) {
                    // A null widget is ignored, here and in RemoveWidget, because the panel takes
                    // a reference.
                    if (w) p.AddWidget(*w);
                })
        .method("RemoveWidget", {"w"},
                [](UIPanel& p, const std::shared_ptr<UIWidget>& w) {
                    if (w) p.RemoveWidget(*w);
                })
        .staticProperty(
            "list",
            [] {
                // The static list follows the order given by UIPanel::ordered(). Each read makes a
                // new copy, so a script that wants another list has to assign the whole of it
                // back; editing the copy alone has no effect.
                std::vector<std::shared_ptr<UIPanel>> all;
                for (UIPanel* p : UIPanel::ordered()) all.push_back(p->sharedAs<UIPanel>());
                return all;
            },
            [](const std::vector<std::shared_ptr<UIPanel>>& panels) {
                // The shared pointers are turned into weak ones, so the stored list does not keep
                // a panel alive once its other owners let go. A null entry is not filtered out: it
                // becomes an empty weak pointer.
                UIPanel::setList(std::vector<std::weak_ptr<UIPanel>>(panels.begin(), panels.end()));
            });
    addPanelDrawingMembers(b);
}

// Describes labels, adding text, font, spacing and effect members on top of the widget's.
void registerUILabelFacade(lua_State* L) {
    FacadeBuilder<UILabel> b(L, "UILabelEx", "UIWidgetEx");
    // Text, font size and overflow method go through setters. Alignment, spacing, line count,
    // effect and gradient values are stored directly, so nothing in this layer announces such a
    // change to the label. The values finalFontSize, processedText and printedSize are results and
    // can only be read. Assigned text arrives by value and is moved on, which saves a second copy
    // of a long string.
    b.constructor({}, [] { return uiComponentOn<UILabel>("UILabel"); })
        .property("text", &UILabel::text, [](UILabel& l, std::string t) { l.setText(std::move(t)); })
        .property("fontSize", &UILabel::fontSize, &UILabel::setFontSize)
        .property("finalFontSize", &UILabel::finalFontSize)
        .property("overflowMethod", &UILabel::overflowMethod, &UILabel::setOverflowMethod)
        .field(
            "alignment", [](const UILabel& l) { return l.alignment; },
            [](UILabel& l, ui::TextAlignment v) { l.alignment = v; })
        .field(
            "spacingX", [](const UILabel& l) { return l.spacingX; }, [](UILabel& l, int v) { l.spacingX = v; })
        .field(
            "spacingY", [](const UILabel& l) { return l.spacingY; }, [](UILabel& l, int v) { l.spacingY = v; })
        .field(
            "maxLineCount", [](const UILabel& l) { return l.maxLineCount; },
            [](UILabel& l, int v) { l.maxLineCount = v; })
        .field(
            "effectStyle", [](const UILabel& l) { return l.effectStyle; },
            [](UILabel& l, ui::TextEffect v) { l.effectStyle = v; })
        .property(
            "effectColor", [](const UILabel& l) { return Color{l.effectColor}; },
            [](UILabel& l, Color c) { l.effectColor = c.v; })
        .property(
            "effectDistance", [](const UILabel& l) { return l.effectDistance; },
            [](UILabel& l, glm::vec2 v) { l.effectDistance = v; })
        .field(
            "applyGradient", [](const UILabel& l) { return l.applyGradient; },
            [](UILabel& l, bool v) { l.applyGradient = v; })
        .property(
            "gradientTop", [](const UILabel& l) { return Color{l.gradientTop}; },
            [](UILabel& l, Color c) { l.gradientTop = c.v; })
        .property(
            "gradientBottom", [](const UILabel& l) { return Color{l.gradientBottom}; },
            [](UILabel& l, Color c) { l.gradientBottom = c.v; })
        .property("processedText", &UILabel::processedText)
        .property("printedSize", &UILabel::printedSize);
    addLabelDrawingMembers(b);
}

// Registers three facades: the shared picture base and the two kinds built on it. The base goes
// first because the other two name UIBasicSpriteEx as their parent. It has no constructor; scripts
// create a UISprite or a UITexture.
void registerUIPictureFacades(lua_State* L) {
    FacadeBuilder<UIBasicSprite> basic(L, "UIBasicSpriteEx", "UIWidgetEx");
    // The fill amount is the one value here that is written through a setter. The property
    // hasBorder compares all four border values with zero at once, so a single non-zero side is
    // enough: 0, 0, 4, 0 counts as a border.
    basic
        .field(
            "type", [](const UIBasicSprite& s) { return s.type; },
            [](UIBasicSprite& s, ui::SpriteType v) { s.type = v; })
        .field(
            "fillDirection", [](const UIBasicSprite& s) { return s.fillDirection; },
            [](UIBasicSprite& s, ui::FillDirection v) { s.fillDirection = v; })
        .property("fillAmount", &UIBasicSprite::fillAmount, &UIBasicSprite::setFillAmount)
        .field(
            "invert", [](const UIBasicSprite& s) { return s.invert; }, [](UIBasicSprite& s, bool v) { s.invert = v; })
        .property("hasBorder", [](const UIBasicSprite& s) { return s.border() != glm::vec4(0); });
    addBasicSpriteDrawingMembers(basic);

    FacadeBuilder<UISprite> sprite(L, "UISpriteEx", "UIBasicSpriteEx");
    // Atlas and sprite name are stored separately and without any lookup in these setters, so a
    // script may assign them in either order. The border is read-only.
    sprite.constructor({}, [] { return uiComponentOn<UISprite>("UISprite"); })
        .property(
            "atlas", [](const UISprite& s) { return s.atlas; },
            [](UISprite& s, std::shared_ptr<ui::UIAtlas> a) { s.atlas = std::move(a); })
        .property(
            "spriteName", [](const UISprite& s) { return s.spriteName; },
            [](UISprite& s, std::string n) { s.spriteName = std::move(n); })
        .property("isValid", &UISprite::isValid)
        .property("border", &UISprite::border)
        .method("MakePixelPerfect", &UISprite::MakePixelPerfect);
    addSpriteDrawingMembers(sprite);

    FacadeBuilder<UITexture> texture(L, "UITextureEx", "UIBasicSpriteEx");
    // Reading mainTexture asks the mainTexture() method, while writing stores into the texture
    // member. The uvRect pair wraps textureRect in Rect and unwraps it again, so that scripts see
    // a rectangle and not a bare four-value vector.
    texture.constructor({}, [] { return uiComponentOn<UITexture>("UITexture"); })
        .property(
            "mainTexture", [](const UITexture& t) { return t.mainTexture(); },
            [](UITexture& t, std::shared_ptr<engine::Texture> tex) { t.texture = std::move(tex); })
        .property(
            "uvRect", [](const UITexture& t) { return Rect{t.textureRect}; },
            [](UITexture& t, Rect r) { t.textureRect = r.v; });
    addTextureDrawingMembers(texture);
}

}  // namespace

// Registers the whole family on one Lua state. Parents come before the facades that name them:
// UIRectEx before widgets and panels, UIWidgetEx before labels and pictures. Keep that order when
// adding one. ScriptBehaviourEx, the parent of UIRectEx, is not registered by this function.
void registerUIWidgetFacades(lua_State* L) {
    registerUIRectFacade(L);
    registerUIWidgetFacade(L);
    registerUIPanelFacade(L);
    registerUILabelFacade(L);
    registerUIPictureFacades(L);
    registerUIDrawCallFacade(L);
}

}  // namespace orn::scriptapi::glue
