/*
 * Answers script questions about object ids: which class an id names, which scene object or
 * transform belongs to it, and which id an engine object gets. Ids are resolved through Core's
 * table, which logs a miss and yields null, so the functions here carry on with a null object.
 * Class questions then compare the object with a small table of rows, while the scene look-ups
 * cast to scene object or component.
 */
#include "scriptapi/common.h"

#include <stdexcept>
#include <type_traits>
#include <typeindex>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "lua/stack.h"
#include "scriptapi/core.h"
#include "scriptapi/root.h"

namespace orn::scriptapi {

namespace {

// The engine class of a code, with its exact-class and kind tests.
struct TypeRow {
    Common::ObjectType code;
    std::type_index exact;
    bool (*isKind)(const engine::Object&);
};

template <class T>
TypeRow row(Common::ObjectType code) {
    if constexpr (std::is_same_v<T, engine::Object>)
        return {code, typeid(T), [](const engine::Object&) { return true; }};  // every object is one
    else
        return {code, typeid(T), [](const engine::Object& o) { return dynamic_cast<const T*>(&o) != nullptr; }};
}

// Built on the first call and shared afterwards. NotDefined has no row, so looking it up ends in
// the unknown-type log.
const std::vector<TypeRow>& rows() {
    static const std::vector<TypeRow> table = {row<engine::Object>(Common::ObjectType::Object),
                                               row<engine::SceneObject>(Common::ObjectType::SceneObject),
                                               row<engine::Transform>(Common::ObjectType::Transform)};
    return table;
}

void logUnknownType(const engine::Object* o) {
    // The null test comes first because typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    std::string name = o ? lua::demangledName(typeid(*o).name()) : std::string("(none)");
    engine::Log::error(fmt::format("object type {} is not contain in _dicObjectType", name));
}

const TypeRow* rowOf(Common::ObjectType code) {
    for (const auto& r : rows())
        if (r.code == code) return &r;
    return nullptr;
}

}  // namespace

// Matches the dynamic class exactly, so an object of a class derived from Transform finds no row
// and gives NotDefined, although IsType with Transform is true for it.
Common::ObjectType Common::GetObjectType(int32_t objID) {
    auto o = Core::GetObject(objID);
    if (o)
        for (const auto& r : rows())
            if (r.exact == std::type_index(typeid(*o))) return r.code;
    logUnknownType(o.get());
    return ObjectType::NotDefined;
}

namespace {

// IsType (exact false) and EqualsType (exact true).
bool isOfType(int32_t objID, Common::ObjectType t, bool exact) {
    auto o = Core::GetObject(objID);
    const TypeRow* r = rowOf(t);
    if (!r) {
        logUnknownType(o.get());
        return false;
    }
    // A null object gives false before either test can dereference it. For a Transform id and the
    // code Object, the kind test is true and the exact test false.
    return o && (exact ? r->exact == std::type_index(typeid(*o)) : r->isKind(*o));
}

}  // namespace

bool Common::IsType(int32_t objID, ObjectType t) { return isOfType(objID, t, false); }

bool Common::EqualsType(int32_t objID, ObjectType t) { return isOfType(objID, t, true); }

int32_t Common::AppendRootBySceneObject(const std::shared_ptr<engine::SceneObject>& obj) {
    if (!engine::Object::exists(obj)) return 0;
    auto root = obj->getComponent<Root>();
    if (!root) root = obj->addComponent<Root>();
    // Core::AddObject throws on an empty reference, so a null root has to become 0 here.
    return root ? Core::AddObject(root) : 0;
}

int32_t Common::AppendRoot(int32_t objID) {
    return AppendRootBySceneObject(Core::GetObjectWithType<engine::SceneObject>(objID));
}

int32_t Common::ObjectToID(int32_t rootID, const std::shared_ptr<engine::Object>& obj) {
    // Registering obj under rootID lets the removal pass reach it from that root.
    return engine::Object::exists(obj) ? Core::AddDependentObject(rootID, obj) : 0;
}

std::shared_ptr<engine::Object> Common::IDToObject(int32_t objID) { return Core::GetObject(objID); }

engine::Transform* Common::FindChild(int32_t objID, const std::string& path) {
    auto o = Core::GetObject(objID);
    engine::Transform* start = nullptr;
    if (auto scene = std::dynamic_pointer_cast<engine::SceneObject>(o)) start = &scene->transform();
    if (auto component = std::dynamic_pointer_cast<engine::Component>(o); component && component->sceneObjectPtr())
        start = &component->transform();
    // Must precede the throw: an empty path on an object without a transform returns null, and
    // just a non-empty one is an error.
    if (path.empty()) return start;
    if (!start) throw std::runtime_error(fmt::format("object id {} has no transform to find '{}' under", objID, path));
    return start->find(path);
}

std::shared_ptr<engine::SceneObject> Common::GetSceneObject(int32_t objID) {
    auto o = Core::GetObject(objID);
    if (auto scene = std::dynamic_pointer_cast<engine::SceneObject>(o)) return scene;
    // An id that names neither a scene object nor a component falls through to null.
    if (auto component = std::dynamic_pointer_cast<engine::Component>(o)) return component->sceneObjectPtr();
    return nullptr;
}

}  // namespace orn::scriptapi
