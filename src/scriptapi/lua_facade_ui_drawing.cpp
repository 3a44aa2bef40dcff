// Lua glue: the drawing members of the UI widget facades (geometry, draw calls, materials,
// fonts, text look-ups) and the draw-call facade UIDrawCallEx.

#include "scriptapi/lua_facade_ui_drawing.h"

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "lua/object.h"
#include "lua/vector_stack.h"
#include "script/value_stack.h"
#include "ui/lua_sprite_data_stack.h"
#include "ui/ui_draw_call.h"
#include "ui/ui_font.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Material;
using engine::Shader;
using engine::Texture;
using engine::Transform;
using ui::UIDrawCall;
using ui::UIFont;
using ui::UIGeometry;
using ui::UILabel;
using ui::UIPanel;
using ui::UIWidget;
using GeometryPtr = std::shared_ptr<UIGeometry>;
using WidgetPtr = std::shared_ptr<UIWidget>;

// Turns a raw pointer from the toolkit into an owning one for scripts. Null passes through, so
// results such as a missing parent panel can be wrapped without a test.
template <class T>
std::shared_ptr<T> shared(T* p) {
    return p ? p->template sharedAs<T>() : nullptr;
}

// A script delegate in a toolkit slot: objects it is called with become ids under the owner,
// geometry its vertex count.
struct DrawingSlot {
    // Also read back by describeDelegate, so a script that reads the property gets the delegate it
    // set.
    std::shared_ptr<OrnDelegate> delegate;
    // The id the callback was set with; objects passed to the callback are registered under it.
    int32_t owner;

    // The overloads of toValue decide how each argument type reaches the script, chosen at compile
    // time. A slot whose signature uses a type without an overload fails to compile, so a new kind
    // of callback argument needs a new overload here.
    static Value toValue(int32_t owner, UIWidget& w) { return Core::AddDependentObject(owner, w.sharedAs<UIWidget>()); }
    static Value toValue(int32_t owner, UIPanel& p) { return Core::AddDependentObject(owner, p.sharedAs<UIPanel>()); }
    // Needs no owner, because nothing is registered: the script receives a plain number and can't
    // reach the vertices through it.
    static Value toValue(int32_t, UIGeometry& g) { return g.vertexCount(); }
    // The only argument here that arrives as a pointer, so it is the only one that can be missing;
    // null becomes nil.
    static Value toValue(int32_t owner, const std::shared_ptr<Material>& m) {
        return m ? Value(Core::AddDependentObject(owner, m)) : Value();
    }
    template <class... A>
    void operator()(A&&... args) const {
        // The braces matter: a braced list is evaluated from left to right, so arguments are
        // registered and passed in the order of the native callback. Whatever the script returns
        // is ignored.
        delegate->call(Values{toValue(owner, args)...});
    }
};

// A script's hit check: called with the world point split into x, y, z; the point hits only
// when the first result is true (no result, or a failed call, lets it through).
struct HitCheckSlot {
    // Held as in DrawingSlot, so the same getter code can find it.
    std::shared_ptr<OrnDelegate> delegate;
    int32_t owner;

    // Called by value of the answer, unlike DrawingSlot, which is why hit checks have a slot type
    // of their own.
    bool operator()(const glm::vec3& world) const {
        CallResult result = delegate->call(Values{world.x, world.y, world.z});
        // The order of the tests matters: the result must exist before it is asked for its size,
        // and must not be empty before its front is read. Failing either test answers false, the
        // same as a script that returns false or nil.
        return result && !result->empty() && result->front().truthy();
    }
};

// A delegate that rewrites the label's text: its first result when that is a string.
struct ModifierSlot {
    // This slot carries no owner, since only text passes through it and no object has to be
    // registered.
    std::shared_ptr<OrnDelegate> delegate;
    std::string operator()(const std::string& text) const {
        CallResult result = delegate->call(Values{Value(text)});
        // Falls back to the text it was given, so a script that fails, returns nothing or returns
        // nil leaves the label's text unchanged instead of blanking it.
        return result && !result->empty() && result->front().isString() ? result->front().asString() : text;
    }
};

// Binds one callback member as a property plus a set_ method. Slot has to be named by the caller,
// because it can't be deduced: it decides how arguments and results are converted, and it is also
// the type the getter looks for.
template <class Slot, class T, class Member>
void describeDelegate(FacadeBuilder<T>& b, const std::string& name, Member T::*slot) {
    // The lookup succeeds only for exactly this Slot type, so an empty member and one holding a
    // native callback both answer null.
    b.property(name, [slot](const T& t) -> std::shared_ptr<OrnDelegate> {
         const Slot* held = (t.*slot).template target<Slot>();
         return held ? held->delegate : nullptr;
     }).method("set_" + name, {"owner", "value"}, [slot](T& t, Owner owner, const Value& value) {
        // Nil empties the member, and this returns before delegateOf is reached, which is meant
        // for values that stand for a delegate.
        if (value.isNil()) {
            t.*slot = nullptr;
            return;
        }
        // ModifierSlot has a single field, so building it with an owner id wouldn't compile. The
        // compile-time branch drops the unsuitable form for each slot type.
        if constexpr (std::is_same_v<Slot, ModifierSlot>)
            t.*slot = ModifierSlot{delegateOf(value)};
        else
            t.*slot = Slot{delegateOf(value), owner.id};
    });
}

// Returns the list by value, so a script that changes its copy doesn't change the panel's.
std::vector<std::shared_ptr<UIDrawCall>> callList(const UIPanel& p) { return p.drawCalls(); }

}  // namespace

// Draw calls are read-only for scripts: each property has a getter and no setter. The vertex
// count, widgets and geometry are read through current(), so they describe the draw call's state
// at the moment of the read.
void registerUIDrawCallFacade(lua_State* L) {
    FacadeBuilder<UIDrawCall> b(L, "UIDrawCallEx", "ObjectEx");
    // An unclipped call answers four zeros for clipRegion, so isClipped is the way to tell it
    // apart from a call whose region really is zero. The geometry is handed out as a copy, so a
    // script can edit it without touching the draw call.
    b.property("baseMaterial", [](const UIDrawCall& c) { return c.baseMaterial; })
        .property("mainTexture", &UIDrawCall::mainTexture)
        .property("shader", &UIDrawCall::shader)
        .property("vertexCount", [](const UIDrawCall& c) { return c.current().vertexCount(); })
        .property("triangles", &UIDrawCall::triangleCount)
        .property("renderQueue", [](const UIDrawCall& c) { return c.renderQueue; })
        .property("sortingOrder", [](const UIDrawCall& c) { return c.sortingOrder; })
        .property("depthStart", [](const UIDrawCall& c) { return c.depthStart; })
        .property("depthEnd", [](const UIDrawCall& c) { return c.depthEnd; })
        .property("isClipped", [](const UIDrawCall& c) { return c.clipRegion.has_value(); })
        .property("clipRegion", [](const UIDrawCall& c) { return c.clipRegion.value_or(glm::vec4(0)); })
        .property("clipSoftness", [](const UIDrawCall& c) { return c.clipSoftness; })
        .property("panel", [](const UIDrawCall& c) { return shared(c.panel); })
        .property("widgets",
                  [](const UIDrawCall& c) {
                      // The draw call lists raw widget pointers; each is turned into an owning
                      // one, so the result stays valid for the script even if the draw call is
                      // rebuilt meanwhile.
                      std::vector<WidgetPtr> all;
                      for (UIWidget* w : c.current().widgets) all.push_back(w->sharedAs<UIWidget>());
                      return all;
                  })
        .property("geometry", [](const UIDrawCall& c) { return std::make_shared<UIGeometry>(c.current().geometry); });
}

// Adds to a widget builder that the caller has already created. The callbacks go first, each with
// the slot type that fits its signature, then the geometry, material and layout members.
void addWidgetDrawingMembers(FacadeBuilder<UIWidget>& b) {
    describeDelegate<DrawingSlot>(b, "onChange", &UIWidget::onChange);
    describeDelegate<DrawingSlot>(b, "onPostFill", &UIWidget::onPostFill);
    describeDelegate<DrawingSlot>(b, "onRender", &UIWidget::onRender);
    // A second name for the same slot as onRender. Setting either one replaces the callback seen
    // through both, and nil on either clears both.
    describeDelegate<DrawingSlot>(b, "mOnRender", &UIWidget::onRender);
    // Uses HitCheckSlot because the toolkit needs a yes or no back, which DrawingSlot doesn't
    // give.
    describeDelegate<HitCheckSlot>(b, "hitCheck", &UIWidget::hitCheck);
    // The geometry is a copy, so changing it leaves the widget alone. drawRegion is clamped per
    // component to the range 0 to 1: (-0.5, 0, 1.5, 1) is stored as (0, 0, 1, 1). SetDirty and
    // MarkAsChanged are two names for one call, and the frame numbers some methods accept are not
    // used.
    b.property("geometry", [](const UIWidget& w) { return std::make_shared<UIGeometry>(w.geometry()); })
        .field(
            "fillGeometry", [](const UIWidget& w) { return w.fillGeometry; },
            [](UIWidget& w, bool v) { w.fillGeometry = v; })
        .property("hasVertices", &UIWidget::hasVertices)
        .property("drawCall", &UIWidget::drawCall)
        .property(
            "drawRegion", [](const UIWidget& w) { return w.drawRegion; },
            [](UIWidget& w, glm::vec4 v) { w.drawRegion = glm::clamp(v, glm::vec4(0), glm::vec4(1)); })
        .property("material", &UIWidget::material,
                  [](UIWidget& w, const std::shared_ptr<Material>& m) { w.setMaterial(m); })
        .property("mainTexture", &UIWidget::mainTexture)
        .property("alphaTexture", &UIWidget::alphaTexture)
        .property("border", &UIWidget::border, [](UIWidget& w, glm::vec4 v) { w.setBorder(v); })
        .method("MarkAsChanged", &UIWidget::MarkAsChanged)
        .method("SetDirty", &UIWidget::MarkAsChanged)
        .method("UpdateVisibility", {"visibleByAlpha", "visibleByPanel"}, &UIWidget::UpdateVisibility)
        .method("UpdateTransform", {"frame"}, [](UIWidget& w, int) { return w.UpdateTransform(); })
        .property("shader", &UIWidget::shader)
        .method("OnFill", {"geometry"},
                [](const UIWidget& w, const GeometryPtr& g) {
                    // OnFill takes a reference, so a nil geometry is skipped here and the call
                    // does nothing.
                    if (g) w.OnFill(*g);
                })
        .method("WriteToBuffers", {"geometry"},
                [](const UIWidget& w, const GeometryPtr& g) {
                    if (!g) return;
                    // A copy of the widget's geometry, so the source stays fixed while the target
                    // is being extended.
                    const UIGeometry own = w.geometry();
                    // Appends with no offset and a tint of all ones. It has to run before the
                    // colours are copied, since it makes the room they are written into.
                    g->addCopy(own, {0, 0}, glm::vec4(1));
                    // Puts the widget's own colours over the ones just appended, so they end up
                    // exactly as the widget holds them. Counting back from the end leaves earlier
                    // content alone: with 4 colours already there and 4 added, only indexes 4 to 7
                    // are written.
                    std::copy(own.cols.begin(), own.cols.end(),
                              g->cols.end() - static_cast<std::ptrdiff_t>(own.cols.size()));
                })
        .method("UpdateGeometry", {"frame"}, [](const UIWidget& w, int) { return w.hasVertices(); })
        .method("CalculateCumulativeAlpha", {"frameID"}, [](const UIWidget& w, int) { return w.finalAlpha(); })
        .method("CalculateBounds", [](const UIWidget& w) { return w.CalculateBounds(); })
        .method("CalculateBounds", {"relativeParent"},
                [](const UIWidget& w, const std::shared_ptr<Transform>& t) { return w.CalculateBounds(t.get()); })
        .method("CreatePanel", [](UIWidget& w) { return shared(w.CreatePanel()); })
        .method("CheckLayer", &UIWidget::CheckLayer)
        .method("RemoveFromPanel", &UIWidget::RemoveFromPanel)
        .method("MakePixelPerfect", &UIWidget::MakePixelPerfect)
        .staticMethod(
            "FullCompareFunc", {"left", "right"},
            [](const WidgetPtr& l, const WidgetPtr& r) { return UIWidget::FullCompareFunc(l.get(), r.get()); })
        .staticMethod("PanelCompareFunc", {"left", "right"}, [](const WidgetPtr& l, const WidgetPtr& r) {
            // As in FullCompareFunc above, the raw pointers are passed on untested, so a nil
            // widget reaches the comparison as null.
            return UIWidget::PanelCompareFunc(l.get(), r.get());
        });
}

// Adds the drawing side of a panel: its callbacks, draw calls, clipping, visibility tests and
// flags. Much of it leans on two calls, drawCalls() for the batches and finalClipRegion() for the
// clip area.
void addPanelDrawingMembers(FacadeBuilder<UIPanel>& b) {
    describeDelegate<DrawingSlot>(b, "onGeometryUpdated", &UIPanel::onGeometryUpdated);
    describeDelegate<DrawingSlot>(b, "onClipMove", &UIPanel::onClipMove);
    // Refresh, SetDirty and SortWidgets all do the same thing: they ask for drawCalls() and drop
    // the list. FindDrawCall answers null for a nil widget, since the toolkit call takes a
    // reference.
    b.property("drawCalls", &callList)
        .method("FindDrawCall", {"w"},
                [](const UIPanel& p, const WidgetPtr& w) { return w ? p.FindDrawCall(*w) : nullptr; })
        .method("Refresh", [](const UIPanel& p) { p.drawCalls(); })
        .method("SetDirty", [](const UIPanel& p) { p.drawCalls(); })
        .method("SortWidgets", [](const UIPanel& p) { p.drawCalls(); })
        .property(
            "clipTexture", [](const UIPanel& p) { return p.clipTexture; },
            [](UIPanel& p, std::shared_ptr<Texture> t) { p.clipTexture = std::move(t); })
        .method("FillDrawCall", {"dc"},
                [](const UIPanel& p, const std::shared_ptr<UIDrawCall>& dc) {
                    // Asking for drawCalls() is the work done here; the loop then compares by
                    // identity. The answer is whether the given draw call is one of this panel's,
                    // so a draw call of another panel gives false.
                    for (const auto& call : p.drawCalls())
                        if (call == dc) return true;
                    return false;
                })
        .staticMethod("RebuildAllDrawCalls",
                      [] {
                          // Asks each panel for its draw calls in the toolkit's own order and
                          // drops the lists, which is Refresh applied to all the listed panels.
                          for (UIPanel* p : UIPanel::ordered()) p->drawCalls();
                      })
        .staticMethod("CompareFunc", {"a", "b"},
                      [](const std::shared_ptr<UIPanel>& a, const std::shared_ptr<UIPanel>& c) {
                          // Nil panels are passed to the comparison as null pointers.
                          return UIPanel::CompareFunc(a.get(), c.get());
                      })
        .staticProperty("nextUnusedDepth", &UIPanel::nextUnusedDepth)
        .staticMethod("Find", {"trans"},
                      [](const std::shared_ptr<Transform>& t) { return shared(UIPanel::Find(t.get())); })
        .staticMethod(
            "Find", {"trans", "createIfMissing"},
            [](const std::shared_ptr<Transform>& t, bool create) { return shared(UIPanel::Find(t.get(), create)); })
        .staticMethod("Find", {"trans", "createIfMissing", "layer"},
                      [](const std::shared_ptr<Transform>& t, bool create, int layer) {
                          // The three forms of Find differ only in how many arguments the script
                          // gives. Arguments left out aren't passed on, so the defaults are those
                          // of UIPanel::Find itself.
                          return shared(UIPanel::Find(t.get(), create, layer));
                      })
        .property("parentPanel", [](const UIPanel& p) { return shared(p.parentPanel()); })
        .property("clipCount", &UIPanel::clipCount)
        .property("hasCumulativeClipping", [](const UIPanel& p) { return p.clipCount() > 0; })
        .property("finalClipRegion", &UIPanel::finalClipRegion)
        .field(
            "drawCallClipRange",
            [](const UIPanel& p) {
                // The region holds a centre in x and y and a full size in z and w, while the range
                // scripts see holds half sizes.
                const glm::vec4 r = p.finalClipRegion();
                // A region of (10, 20, 200, 100) is answered as (10, 20, 100, 50).
                return glm::vec4(r.x, r.y, r.z / 2, r.w / 2);
            },
            [](UIPanel& p, glm::vec4 v) {
                // Reverses the getter's halving and takes the clip offset out of the centre, since
                // the base region is stored without it. With an offset of (5, 0), writing (10, 20,
                // 100, 50) stores (5, 20, 200, 100). Any change to the scaling here has to be made
                // in the getter too.
                p.setBaseClipRegion({v.x - p.clipOffset().x, v.y - p.clipOffset().y, v.z * 2, v.w * 2});
            })
        .property("width", [](const UIPanel& p) { return p.GetViewSize().x; })
        .property("height", [](const UIPanel& p) { return p.GetViewSize().y; })
        .method("GetViewSize", &UIPanel::GetViewSize)
        .method("GetWindowSize", &UIPanel::GetWindowSize)
        .property("usedForUI", [](const UIPanel&) { return true; })
        .property("halfPixelOffset", [](const UIPanel&) { return false; })
        .property("drawCallOffset", [](const UIPanel&) { return glm::vec3(0); })
        .property("worldToLocal", [](const UIPanel& p) { return p.transform().worldToLocalMatrix(); })
        .method("IsVisible_Ex", {"a", "b", "c", "d"},
                [](const UIPanel& p, glm::vec3 a, glm::vec3 b2, glm::vec3 c, glm::vec3 d) {
                    // Tests an area given by four points; the form with one argument tests a
                    // single point. The number of arguments tells them apart.
                    return p.IsVisible(a, b2, c, d);
                })
        .method("IsVisible_Ex", {"worldPos"}, [](const UIPanel& p, glm::vec3 at) { return p.IsVisible(at); })
        .method("IsVisible", {"w"}, [](const UIPanel& p, const WidgetPtr& w) { return w && p.IsVisible(*w); })
        .method("Affects", {"w"}, [](const UIPanel& p, const WidgetPtr& w) { return w && p.Affects(*w); })
        .method("CalculateConstrainOffset", {"min", "max"}, &UIPanel::CalculateConstrainOffset)
        .method("ConstrainTargetToBounds", {"target", "immediate"},
                [](const UIPanel& p, const std::shared_ptr<Transform>& t, bool) {
                    // A nil target answers false and nothing is moved.
                    return t && p.ConstrainTargetToBounds(*t);
                })
        .method("ConstrainTargetToBounds", {"target", "targetBounds", "immediate"},
                [](const UIPanel& p, const std::shared_ptr<Transform>& t, engine::Bounds, bool) {
                    return t && p.ConstrainTargetToBounds(*t);
                })
        .field(
            "sortingLayerName", [](const UIPanel& p) { return p.sortingLayerName; },
            [](UIPanel& p, std::string v) { p.sortingLayerName = std::move(v); });
    // The builder is captured by reference, which is fine because the helper is used only inside
    // this function. The member pointer is captured by value, because the accessors outlive it.
    // Setting a flag only stores it.
    auto flag = [&b](const char* name, bool UIPanel::*member) {
        b.field(
            name, [member](const UIPanel& p) { return p.*member; }, [member](UIPanel& p, bool v) { p.*member = v; });
    };
    flag("showInPanelTool", &UIPanel::showInPanelTool);
    flag("generateNormals", &UIPanel::generateNormals);
    flag("widgetsAreStatic", &UIPanel::widgetsAreStatic);
    flag("cullWhileDragging", &UIPanel::cullWhileDragging);
    flag("alwaysOnScreen", &UIPanel::alwaysOnScreen);
    flag("anchorOffset", &UIPanel::anchorOffset);
    flag("softBorderPadding", &UIPanel::softBorderPadding);
}

// Adds the label's fonts, text look-ups, geometry effects and text settings. Look-ups come in
// pairs, one for a world position and one for a local position, and both end in the same UILabel
// call.
void addLabelDrawingMembers(FacadeBuilder<UILabel>& b) {
    // The modifier takes text and returns text, so it uses the slot type that hands the script's
    // string back to the label.
    describeDelegate<ModifierSlot>(b, "customModifier", &UILabel::customModifier);
    using FontPtr = std::shared_ptr<UIFont>;
    b.property(
         "bitmapFont", [](const UILabel& l) { return l.bitmapFont; },
         [](UILabel& l, FontPtr f) {
             // The font is a plain member, so storing it tells the label nothing by itself.
             l.bitmapFont = std::move(f);
             // Has to follow the assignment, so that whatever the label works out again is based
             // on the new font.
             l.MarkAsChanged();
         })
        .property(
            "trueTypeFont", [](const UILabel& l) { return l.trueTypeFont; },
            [](UILabel& l, FontPtr f) {
                // Same pattern as bitmapFont: store first, then mark. The ambigiousFont and
                // material properties go through UILabel setters instead and need no explicit mark
                // here.
                l.trueTypeFont = std::move(f);
                l.MarkAsChanged();
            })
        .property("ambigiousFont", &UILabel::ambigiousFont, [](UILabel& l, FontPtr f) { l.setAmbigiousFont(f); })
        .property("material", &UILabel::material,
                  [](UILabel& l, const std::shared_ptr<Material>& m) { l.setMaterial(m); })
        .property("defaultFontSize", &UILabel::defaultFontSize)
        .property("printedText", &UILabel::printedText)
        .property("effectiveSpacingX", &UILabel::effectiveSpacingX)
        .property("effectiveSpacingY", &UILabel::effectiveSpacingY)
        .method("ProcessText", &UILabel::ProcessText)
        .method("MarkAsChanged", &UILabel::MarkAsChanged)
        .method("UpdateTextSettings", &UILabel::MarkAsChanged)
        .method("AssumeNaturalSize", &UILabel::AssumeNaturalSize)
        .method("MakePixelPerfect", &UILabel::MakePixelPerfect);
    // Brings a world point into the label's own space and drops z, because the look-ups work on
    // the flat text area. The look-up closures copy this helper, since they are called after this
    // function has returned.
    auto local = [](const UILabel& l, glm::vec3 world) {
        return glm::vec2(l.transform().inverseTransformPoint(world));
    };
    // Each look-up is registered twice under one name. A 3-vector is taken as a world position and
    // converted; a 2-vector is taken as already local and used as it is, so a script must not pass
    // world coordinates as a 2-vector.
    b.method("GetCharacterIndexAtPosition", {"worldPos", "precise"},
             [local](const UILabel& l, glm::vec3 at, bool precise) {
                 return l.GetCharacterIndexAtPosition(local(l, at), precise);
             })
        .method("GetCharacterIndexAtPosition", {"localPos", "precise"},
                [](const UILabel& l, glm::vec2 at, bool precise) { return l.GetCharacterIndexAtPosition(at, precise); })
        .method("GetWordAtPosition", {"worldPos"},
                [local](const UILabel& l, glm::vec3 at) { return l.GetWordAtPosition(local(l, at)); })
        .method("GetWordAtPosition", {"localPos"},
                [](const UILabel& l, glm::vec2 at) { return l.GetWordAtPosition(at); })
        .method("GetUrlAtPosition", {"worldPos"},
                [local](const UILabel& l, glm::vec3 at) { return l.GetUrlAtPosition(local(l, at)); })
        .method("GetUrlAtPosition", {"localPos"}, [](const UILabel& l, glm::vec2 at) { return l.GetUrlAtPosition(at); })
        .method("GetWordAtCharacterIndex", {"characterIndex"}, &UILabel::GetWordAtCharacterIndex)
        .method("GetUrlAtCharacterIndex", {"characterIndex"}, &UILabel::GetUrlAtCharacterIndex)
        .method("GetCharacterIndex", {"currentIndex", "key"},
                [](const UILabel& l, int index, const std::string& key) {
                    // Scripts name the key as text here, so the name is turned into a key code
                    // first.
                    return l.GetCharacterIndex(index, engine::keyCodeFromName(key));
                })
        .method("PrintOverlay", {"start", "end", "caret", "highlight", "caretColor", "highlightColor"},
                [](const UILabel& l, int start, int end, const GeometryPtr& caret, const GeometryPtr& highlight,
                   Color caretColor, Color highlightColor) {
                    // Either geometry may be nil, in which case a null pointer is passed on, so a
                    // script can ask for the caret or the highlight alone. The colours are
                    // unwrapped from the script type to plain vectors.
                    l.PrintOverlay(start, end, caret.get(), highlight.get(), caretColor.v, highlightColor.v);
                })
        .method("OnFill", {"geometry"},
                [](const UILabel& l, const GeometryPtr& g) {
                    // A nil geometry is ignored. Otherwise the text is written into the script's
                    // own geometry object.
                    if (g) l.OnFill(*g);
                })
        .method("ApplyOffset", {"geometry", "start", "offset"},
                [](const UILabel& l, const GeometryPtr& g, int start, glm::vec2 offset) {
                    // Works in place on the geometry passed in, so the script sees the result in
                    // the object it already holds; nil does nothing.
                    if (g) l.ApplyOffset(*g, start, offset);
                })
        .method("ApplyShadow", {"geometry", "start", "end", "x", "y"},
                [](const UILabel& l, const GeometryPtr& g, int start, int end, float x, float y) {
                    // Also changes the given geometry in place and skips nil.
                    if (g) l.ApplyShadow(*g, start, end, x, y);
                })
        .method("CalculateOffsetToFit", {"text"}, &UILabel::CalculateOffsetToFit)
        .method("Wrap", {"text"},
                [](const UILabel& l, const std::string& text) {
                    // Without a height from the script, the label's own height is the limit.
                    auto wrapped = l.Wrap(text, l.height());
                    // Answers two values, whether the wrap succeeded and the text. A failed wrap
                    // gives false and an empty string, so the flag is what separates a failure
                    // from text that is really empty.
                    return std::make_tuple(wrapped.has_value(), wrapped.value_or(""));
                })
        .method("Wrap", {"text", "regionHeight"}, [](const UILabel& l, const std::string& text, int height) {
            // The height given by the script replaces the label's own; the two results are the
            // same as above.
            auto wrapped = l.Wrap(text, height);
            return std::make_tuple(wrapped.has_value(), wrapped.value_or(""));
        });
    // The label's version of this helper also marks the label as changed, unlike the one for
    // panels, so the flags registered with it take part in the next update without a further call.
    auto flag = [&b](const char* name, bool UILabel::*member) {
        b.field(
            name, [member](const UILabel& l) { return l.*member; },
            [member](UILabel& l, bool v) {
                // Stored before marking, so the label never reacts to the old value.
                l.*member = v;
                l.MarkAsChanged();
            });
    };
    flag("useFloatSpacing", &UILabel::useFloatSpacing);
    flag("multiLine", &UILabel::multiLine);
    flag("overflowEllipsis", &UILabel::overflowEllipsis);
    flag("supportEncoding", &UILabel::supportEncoding);
    flag("keepCrispWhenShrunk", &UILabel::keepCrispWhenShrunk);
    // For plain numbers. Unlike flag above, it stores the value and does nothing else.
    auto number = [&b](const char* name, float UILabel::*member) {
        b.field(
            name, [member](const UILabel& l) { return l.*member; }, [member](UILabel& l, float v) { l.*member = v; });
    };
    number("floatSpacingX", &UILabel::floatSpacingX);
    number("floatSpacingY", &UILabel::floatSpacingY);
    // A negative overflow width is raised to 0, so -20 is stored as 0 while 150 stays 150. The
    // style and modifier fields after it are stored as given.
    b.field(
         "overflowWidth", [](const UILabel& l) { return l.overflowWidth; },
         [](UILabel& l, int v) { l.overflowWidth = std::max(0, v); })
        .field(
            "symbolStyle", [](const UILabel& l) { return l.symbolStyle; },
            [](UILabel& l, ui::SymbolStyle v) { l.symbolStyle = v; })
        .field(
            "fontStyle", [](const UILabel& l) { return l.fontStyle; },
            [](UILabel& l, ui::FontStyle v) { l.fontStyle = v; })
        .field(
            "modifier", [](const UILabel& l) { return l.modifier; },
            [](UILabel& l, ui::TextModifier v) { l.modifier = v; });
}

// Members shared by sprites that draw in parts: how each part is filled, flipping and the
// gradient.
void addBasicSpriteDrawingMembers(FacadeBuilder<ui::UIBasicSprite>& b) {
    using ui::AdvancedType;
    using ui::UIBasicSprite;
    // One accessor pair for the centre and the four sides, which all hold the same AdvancedType,
    // so each can be set independently of the others.
    auto part = [&b](const char* name, AdvancedType UIBasicSprite::*member) {
        b.field(
            name, [member](const UIBasicSprite& s) { return s.*member; },
            [member](UIBasicSprite& s, AdvancedType v) { s.*member = v; });
    };
    part("centerType", &UIBasicSprite::centerType);
    part("leftType", &UIBasicSprite::leftType);
    part("rightType", &UIBasicSprite::rightType);
    part("bottomType", &UIBasicSprite::bottomType);
    part("topType", &UIBasicSprite::topType);
    // The gradient colours are plain vectors inside the sprite. They are wrapped in Color on the
    // way out and unwrapped through v on the way in, so scripts handle them as colours and not as
    // bare 4-vectors.
    b.field(
         "flip", [](const UIBasicSprite& s) { return s.flip; }, [](UIBasicSprite& s, ui::Flip v) { s.flip = v; })
        .property("premultipliedAlpha", &UIBasicSprite::premultipliedAlpha)
        .property("pixelSize", &UIBasicSprite::pixelSize)
        .field(
            "applyGradient", [](const UIBasicSprite& s) { return s.applyGradient; },
            [](UIBasicSprite& s, bool v) { s.applyGradient = v; })
        .property(
            "gradientTop", [](const UIBasicSprite& s) { return Color{s.gradientTop}; },
            [](UIBasicSprite& s, Color c) { s.gradientTop = c.v; })
        .property(
            "gradientBottom", [](const UIBasicSprite& s) { return Color{s.gradientBottom}; },
            [](UIBasicSprite& s, Color c) { s.gradientBottom = c.v; });
}

// Adds only the atlas look-up to the sprite facade.
void addSpriteDrawingMembers(FacadeBuilder<ui::UISprite>& b) {
    b.method("GetAtlasSprite", [](const ui::UISprite& s) -> std::optional<ui::UISpriteData> {
        // A null pointer means the sprite has no matching entry, and the script then gets an empty
        // answer.
        const ui::UISpriteData* found = s.GetAtlasSprite();
        // The entry is copied, so the script's value stays valid whatever happens to the atlas,
        // and editing it doesn't change the atlas entry.
        return found ? std::optional<ui::UISpriteData>(*found) : std::nullopt;
    });
}

// Lets scripts replace what a texture widget draws with.
void addTextureDrawingMembers(FacadeBuilder<ui::UITexture>& b) {
    using ui::UITexture;
    // Material and shader go through the widget's setters, while the alpha texture and the fixed
    // aspect flag are written straight to their members. The alpha texture is read through
    // alphaTexture() but stored in alphaTex.
    b.property("material", &UITexture::material,
               [](UITexture& t, const std::shared_ptr<Material>& m) { t.setMaterial(m); })
        .property("shader", &UITexture::shader, [](UITexture& t, const std::shared_ptr<Shader>& s) { t.setShader(s); })
        .property("alphaTexture", &UITexture::alphaTexture,
                  [](UITexture& t, std::shared_ptr<Texture> tex) { t.alphaTex = std::move(tex); })
        .field(
            "fixedAspect", [](const UITexture& t) { return t.fixedAspect; },
            [](UITexture& t, bool v) { t.fixedAspect = v; })
        .method("MakePixelPerfect", &UITexture::MakePixelPerfect);
}

}  // namespace orn::scriptapi::glue
