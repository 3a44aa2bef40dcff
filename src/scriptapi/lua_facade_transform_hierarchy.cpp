// Lua glue: the transform facade's members about the hierarchy as a whole.

#include "engine/scene/object_enumerator.h"
#include "lua/object.h"
#include "scriptapi/lua_facade_transform.h"

namespace orn::scriptapi::glue {

void describeTransformHierarchy(FacadeBuilder<engine::Transform>& b) {
    using engine::Transform;
    b.property("hasChanged", &Transform::hasChanged, &Transform::setHasChanged)
        .property("hierarchyCapacity", &Transform::hierarchyCapacity, &Transform::setHierarchyCapacity)
        .property("hierarchyCount", &Transform::hierarchyCount)
        .method("GetEnumerator", [](Transform& t) {
            // Weak pointers, so an enumerator that a script holds on to keeps no child alive.
            std::vector<std::weak_ptr<HostObject>> children;
            // Takes the children as they are at the time of the call, so later changes to the
            // hierarchy do not alter this list. The index stays below childCount.
            for (int i = 0; i < t.childCount(); ++i) children.push_back(t.child(i)->sharedAs<HostObject>());
            return std::make_shared<engine::ObjectEnumerator>(std::move(children));
        });
}

}  // namespace orn::scriptapi::glue
