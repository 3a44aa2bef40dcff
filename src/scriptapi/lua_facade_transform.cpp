// Lua glue: the transform facade.

#include "scriptapi/lua_facade_transform.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "lua/enumeration.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_scriptapi.h"

namespace orn::lua {

// Space.World (0) or Space.Self (1): only those numbers, so that an overload ending in a
// transform id is tried for every other.
template <>
struct Stack<engine::Transform::Space> {
    // Tests the argument with is before converting it, so a number such as 2 ends in a type error
    // and does not become an enumerator that Space does not have.
    static engine::Transform::Space check(lua_State* L, int idx) {
        if (!is(L, idx)) throwTypeError(L, idx, name());
        // Nothing is rounded here, because is has let through just the exact values 0 and 1.
        return static_cast<engine::Transform::Space>(lua_tointeger(L, idx));
    }
    // Tests the Lua type itself, because lua_isnumber would also accept a string such as "1". The
    // comparison uses lua_tonumber, so 0.5 is refused; lua_tointeger would cut it to 0 and let it
    // pass as World. A 0 given as relativeTo therefore fits Space.World and does not stand for a
    // missing transform.
    static bool is(lua_State* L, int idx) {
        return lua_type(L, idx) == LUA_TNUMBER && (lua_tonumber(L, idx) == 0 || lua_tonumber(L, idx) == 1);
    }
    // The type name that check passes on for its error.
    static std::string name() { return "Space"; }
};

}  // namespace orn::lua

namespace orn::scriptapi::glue {

namespace {

using engine::Transform;
using Space = Transform::Space;
using TransformPtr = std::shared_ptr<Transform>;

// Turns a plain pointer from the engine into a shared one for the binding. Null stays null, so
// results such as parent() of a topmost transform can be passed in without a test of their own.
TransformPtr shared(Transform* t) { return t ? t->sharedAs<Transform>() : nullptr; }

// A cycle is a script error here rather than a refused call the script never hears of.
void reparent(Transform& t, const TransformPtr& parent, bool worldPositionStays) {
    // Asks whether the new parent already lies below t. With A above B, putting A under B finds
    // that B is a child of A and throws before anything has changed; putting B under A passes. A
    // null parent skips the test, as it cannot close a cycle.
    if (parent && parent->isChildOf(t))
        throw std::invalid_argument("cannot put '" + t.name() + "' under '" + parent->name() +
                                    "': it would be its own ancestor");
    // A null parent arrives here as a null pointer, which takes the transform out from under its
    // parent. The flag is passed on as given; the parent property and the one-argument SetParent
    // pass true.
    t.setParent(parent.get(), worldPositionStays);
}

// These numbers have to agree with the ones that Stack<Space> accepts and casts to the C++
// enumeration; a new entry needs a change in both places.
void registerSpace(lua_State* L) { lua::enumeration(L, "Engine", "Space", {{"World", 0}, {"Self", 1}}); }

}  // namespace

// Describes TransformEx in one chain on a single builder. Members given as getter and setter can
// be assigned, while those with a getter alone, such as childCount or lossyScale, are read-only.
// Overloads taking x, y and z pack them into a vector and call the same engine method as the
// vector form. Some overloads share an argument count and are told apart by type: Rotate(v, 90)
// can only mean axis and angle, because Space refuses 90. IsChildOf answers false for a null
// parent.
void registerTransformFacade(lua_State* L) {
    // Gives scripts the names for the numbers that the relativeTo arguments below accept.
    registerSpace(L);
    using V = glm::vec3;
    // One local builder serves the whole facade, including the part that
    // describeTransformHierarchy adds at the end.
    FacadeBuilder<Transform> b(L, "TransformEx", "ComponentEx");
    // Engine methods that already have the right signature are bound directly. A lambda stands
    // where something must be added: a pointer made shared, a null test, or an argument filled in.
    // The parent setter goes through reparent, so an assignment meets the same cycle test as
    // SetParent.
    b.property("position", &Transform::position, &Transform::setPosition)
        .property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .property("eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles)
        .property("localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles)
        .property("right", &Transform::right, &Transform::setRight)
        .property("up", &Transform::up, &Transform::setUp)
        .property("forward", &Transform::forward, &Transform::setForward)
        .property("rotation", &Transform::rotation, &Transform::setRotation)
        .property("localRotation", &Transform::localRotation, &Transform::setLocalRotation)
        .property("localScale", &Transform::localScale, &Transform::setLocalScale)
        .property(
            "parent", [](const Transform& t) { return shared(t.parent()); },
            [](Transform& t, const TransformPtr& p) { reparent(t, p, true); })
        .property("worldToLocalMatrix", &Transform::worldToLocalMatrix)
        .property("localToWorldMatrix", &Transform::localToWorldMatrix)
        .property("root", [](Transform& t) { return shared(&t.root()); })
        .property("childCount", &Transform::childCount)
        .property("lossyScale", &Transform::lossyScale)
        .method("SetParent", {"parent"}, [](Transform& t, const TransformPtr& p) { reparent(t, p, true); })
        .method("SetParent", {"parent", "worldPositionStays"}, &reparent)
        .method("SetPositionAndRotation", {"position", "rotation"}, &Transform::setPositionAndRotation)
        .method("Translate", {"translation"}, [](Transform& t, const V& v) { t.translate(v, Space::Self); })
        .method("Translate", {"translation", "relativeTo"},
                [](Transform& t, const V& v, Space space) { t.translate(v, space); })
        .method("Translate", {"translation", "relativeTo"},
                [](Transform& t, const V& v, const TransformPtr& r) { t.translate(v, r.get()); })
        .method("Translate", {"x", "y", "z"}, [](Transform& t, float x, float y, float z) { t.translate(V(x, y, z)); })
        .method("Translate", {"x", "y", "z", "relativeTo"},
                [](Transform& t, float x, float y, float z, Space space) { t.translate(V(x, y, z), space); })
        .method(
            "Translate", {"x", "y", "z", "relativeTo"},
            [](Transform& t, float x, float y, float z, const TransformPtr& r) { t.translate(V(x, y, z), r.get()); })
        .method("Rotate", {"eulers"}, [](Transform& t, const V& e) { t.rotate(e, Space::Self); })
        .method("Rotate", {"eulers", "relativeTo"}, [](Transform& t, const V& e, Space space) { t.rotate(e, space); })
        .method("Rotate", {"axis", "angle"}, [](Transform& t, const V& a, float angle) { t.rotate(a, angle); })
        .method("Rotate", {"axis", "angle", "relativeTo"},
                [](Transform& t, const V& a, float angle, Space space) { t.rotate(a, angle, space); })
        .method("Rotate", {"xAngle", "yAngle", "zAngle"},
                [](Transform& t, float x, float y, float z) { t.rotate(V(x, y, z)); })
        .method("Rotate", {"xAngle", "yAngle", "zAngle", "relativeTo"},
                [](Transform& t, float x, float y, float z, Space space) { t.rotate(V(x, y, z), space); })
        .method("RotateAround", {"point", "axis", "angle"}, &Transform::rotateAround)
        .method("LookAt", {"target"},
                [](Transform& t, const TransformPtr& target) {
                    // A null target leaves the rotation as it is and raises no error. The target's
                    // position is read once, at the call, so a target that moves later is not
                    // followed.
                    if (target) t.lookAt(target->position());
                })
        .method("LookAt", {"target", "worldUp"},
                [](Transform& t, const TransformPtr& target, const V& up) {
                    // Same null rule as the form without worldUp. The overloads that take a
                    // position have no such case, since a vector is a plain value.
                    if (target) t.lookAt(target->position(), up);
                })
        .method("LookAt", {"worldPosition"}, [](Transform& t, const V& p) { t.lookAt(p); })
        .method("LookAt", {"worldPosition", "worldUp"}, [](Transform& t, const V& p, const V& up) { t.lookAt(p, up); })
        .method("TransformDirection", {"direction"}, &Transform::transformDirection)
        .method("TransformDirection", {"x", "y", "z"},
                [](Transform& t, float x, float y, float z) { return t.transformDirection(V(x, y, z)); })
        .method("InverseTransformDirection", {"direction"}, &Transform::inverseTransformDirection)
        .method("InverseTransformDirection", {"x", "y", "z"},
                [](Transform& t, float x, float y, float z) { return t.inverseTransformDirection(V(x, y, z)); })
        .method("TransformVector", {"vector"}, &Transform::transformVector)
        .method("TransformVector", {"x", "y", "z"},
                [](Transform& t, float x, float y, float z) { return t.transformVector(V(x, y, z)); })
        .method("InverseTransformVector", {"vector"}, &Transform::inverseTransformVector)
        .method("InverseTransformVector", {"x", "y", "z"},
                [](Transform& t, float x, float y, float z) { return t.inverseTransformVector(V(x, y, z)); })
        .method("TransformPoint", {"position"}, &Transform::transformPoint)
        .method("TransformPoint", {"x", "y", "z"},
                [](Transform& t, float x, float y, float z) { return t.transformPoint(V(x, y, z)); })
        .method("InverseTransformPoint", {"position"}, &Transform::inverseTransformPoint)
        .method("InverseTransformPoint", {"x", "y", "z"},
                [](Transform& t, float x, float y, float z) { return t.inverseTransformPoint(V(x, y, z)); })
        .method("DetachChildren", &Transform::detachChildren)
        .method("SetAsFirstSibling", &Transform::setAsFirstSibling)
        .method("SetAsLastSibling", &Transform::setAsLastSibling)
        .method("SetSiblingIndex", {"index"}, &Transform::setSiblingIndex)
        .method("GetSiblingIndex", &Transform::siblingIndex)
        .method("Find", {"n"}, [](Transform& t, const std::string& path) { return shared(t.find(path)); })
        .method("IsChildOf", {"parent"}, [](Transform& t, const TransformPtr& p) { return p && t.isChildOf(*p); })
        .method("GetChild", {"index"}, [](Transform& t, int i) { return shared(t.child(i)); });
    // Has to run while b is still in scope; the members it adds land on the same TransformEx
    // facade.
    describeTransformHierarchy(b);
}

}  // namespace orn::scriptapi::glue
