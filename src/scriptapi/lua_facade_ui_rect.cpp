// Lua glue: the anchored rectangle's anchors, its scene-object anchor forms and the objects
// it answers.

#include <optional>
#include <tuple>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "scriptapi/lua_facade_ui.h"
#include "ui/ui_rect.h"
#include "ui/ui_root.h"

namespace orn::scriptapi::glue {

namespace {

using ui::AnchorPoint;
using ui::UIRect;
using TransformPtr = std::shared_ptr<engine::Transform>;

// A transform, or a scene object standing for its transform (exact class); else null.
TransformPtr anchorTarget(const ConfusedObject& target) {
    if (auto t = target.exactly<engine::Transform>()) return t;
    if (auto o = target.exactly<engine::SceneObject>()) return o->transformPtr();
    return nullptr;
}

// An anchor as scripts see it: the target transform's id (nil for none), relative, absolute.
void describeAnchor(FacadeBuilder<UIRect>& b, const std::string& name, AnchorPoint UIRect::*anchor) {
    b.method("get_" + name, {"owner"},
             [anchor](const UIRect& r, Owner owner) {
                 const AnchorPoint& a = r.*anchor;
                 auto target = a.target.lock();
                 std::optional<int32_t> id;
                 if (target) id = Core::AddDependentObject(owner.id, target);
                 return std::make_tuple(id, a.relative, a.absolute);
             })
        .method("set_" + name, {"target", "relative", "absolute"},
                [anchor](UIRect& r, const TransformPtr& target, float relative, int absolute) {
                    (r.*anchor).set(target, relative, absolute);
                });
}

}  // namespace

void describeUIRectMembers(FacadeBuilder<UIRect>& b) {
    describeAnchor(b, "leftAnchor", &UIRect::leftAnchor);
    describeAnchor(b, "rightAnchor", &UIRect::rightAnchor);
    describeAnchor(b, "bottomAnchor", &UIRect::bottomAnchor);
    describeAnchor(b, "topAnchor", &UIRect::topAnchor);
    // A transform or a scene object; anything else leaves the anchors as they are.
    b.method("SetAnchor", {"confusedObjID"},
             [](UIRect& r, const ConfusedObject& target) {
                 if (auto t = anchorTarget(target)) r.SetAnchor(t);
             })
        .method("SetAnchor", {"confusedObjID", "left", "bottom", "right", "top"},
                [](UIRect& r, const ConfusedObject& target, int left, int bottom, int right, int top) {
                    if (auto t = anchorTarget(target)) r.SetAnchor(t, left, bottom, right, top);
                })
        .property("anchorCamera", &UIRect::anchorCamera)
        .property("root",
                  [](const UIRect& r) -> std::shared_ptr<ui::UIRoot> {
                      ui::UIRoot* root = r.root();
                      return root ? root->sharedAs<ui::UIRoot>() : nullptr;
                  })
        .method("SetScreenRect", {"left", "top", "width", "height"}, &UIRect::SetScreenRect)
        .method("Update", &UIRect::Update)
        // Alpha, corners and the parent are worked out on every ask: nothing is cached to drop.
        .method("Invalidate", {"includeChildren"}, [](UIRect&, bool) {})
        .method("ParentHasChanged", [](UIRect&) {});
}

}  // namespace orn::scriptapi::glue
