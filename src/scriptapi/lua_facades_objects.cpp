// Lua glue: the facades of engine objects, scene objects, components and behaviours.

#include "engine/render/primitive.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/lua_scene_stack.h"
#include "engine/scene/object_search.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "lua/enumeration.h"
#include "lua/type_value.h"
#include "scriptapi/component_queries.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_scriptapi.h"
#include "scriptapi/message_forms.h"
#include "scriptapi/script_class_name.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Behaviour;
using engine::Component;
using engine::Object;
using engine::SceneObject;
using engine::Transform;
using ObjectPtr = std::shared_ptr<Object>;
using TransformPtr = std::shared_ptr<Transform>;

// The transform of a fresh copy (scene object or component) to parent it.
Transform* transformOf(const ObjectPtr& copy) {
    // The casts go by the runtime type, so a scene object yields its own transform and a component
    // the one its transform() gives. A null copy fails both casts and ends at nullptr. The raw
    // pointer is borrowed: it owns nothing, so callers keep the copy alive in a local while they
    // use it.
    if (auto o = std::dynamic_pointer_cast<SceneObject>(copy)) return &o->transform();
    if (auto c = std::dynamic_pointer_cast<Component>(copy)) return &c->transform();
    return nullptr;
}

// Serves two script forms of Instantiate: the one with only a parent passes false for worldSpace,
// the longer one lets the script choose. The flag goes to setParent unchanged.
ObjectPtr instantiateUnder(const ObjectPtr& original, const TransformPtr& parent, bool worldSpace) {
    ObjectPtr copy = engine::instantiate(original);
    // Parenting is optional: with a null parent, or a copy that has no transform, setParent is
    // skipped and the copy is still returned as instantiate made it.
    if (Transform* t = transformOf(copy); t && parent) t->setParent(parent.get(), worldSpace);
    return copy;
}

ObjectPtr instantiateAt(const ObjectPtr& original, const glm::vec3& position, const glm::quat& rotation,
                        const TransformPtr& parent) {
    ObjectPtr copy = engine::instantiate(original, position, rotation);
    // The copy already has its position and rotation here. Passing true asks setParent for the
    // world-space treatment, whereas Instantiate(original, parent) passes false. The form without
    // a parent hands in nullptr and skips this step.
    if (Transform* t = transformOf(copy); t && parent) t->setParent(parent.get(), true);
    return copy;
}

void registerObjectEx(lua_State* L) {
    // The values are bits that can be combined: DontSave is 4 + 16 + 32 = 52, and HideAndDontSave
    // adds 1 and 8 to that, giving 61, so it leaves HideInInspector (2) out. A change to one of
    // the single bits has to be carried into these two sums.
    lua::enumeration(L, "Engine", "HideFlags",
                     {{"None", 0},
                      {"HideInHierarchy", 1},
                      {"HideInInspector", 2},
                      {"DontSaveInEditor", 4},
                      {"NotEditable", 8},
                      {"DontSaveInBuild", 16},
                      {"DontUnloadUnusedAsset", 32},
                      {"DontSave", 52},
                      {"HideAndDontSave", 61}});
    // Root of the facade chain: SceneObjectEx and ComponentEx name it as their base. Two
    // Instantiate forms take three arguments, (original, parent, flag) and (original, position,
    // rotation), so only the argument types tell them apart. GetHashCode is bound to instanceId as
    // well, which keeps both numbers equal for one object.
    FacadeBuilder<Object>(L, "ObjectEx")
        .constructor({}, [] { return Object::create(); })
        .property("hideFlags", &Object::hideFlags, &Object::setHideFlags)
        .property(
            "name", [](const Object& o) { return o.name(); }, [](Object& o, const std::string& n) { o.setName(n); })
        // These three answer for a destroyed object too: its id, name and class stay.
        .registeredMethod("GetInstanceID", &Object::instanceId)
        .registeredMethod("GetHashCode", &Object::instanceId)
        .registeredMethod("ToString", [](const Object& o) { return o.name() + " (" + scriptClassName(o) + ")"; })
        .staticMethod("Instantiate", {"original"}, [](const ObjectPtr& o) { return engine::instantiate(o); })
        .staticMethod("Instantiate", {"original", "parent"},
                      [](const ObjectPtr& o, const TransformPtr& p) { return instantiateUnder(o, p, false); })
        .staticMethod("Instantiate", {"original", "parent", "instantiateInWorldSpace"}, &instantiateUnder)
        .staticMethod(
            "Instantiate", {"original", "position", "rotation"},
            [](const ObjectPtr& o, const glm::vec3& p, const glm::quat& r) { return instantiateAt(o, p, r, nullptr); })
        .staticMethod("Instantiate", {"original", "position", "rotation", "parent"}, &instantiateAt)
        .staticMethod("Destroy", {"obj"}, [](const ObjectPtr& o) { engine::destroy(o); })
        .staticMethod("Destroy", {"obj", "t"}, [](const ObjectPtr& o, float t) { engine::destroyAfter(o, t); })
        .staticMethod("DestroyImmediate", {"obj"}, [](const ObjectPtr& o) { engine::destroyImmediate(o); })
        .staticMethod("DestroyImmediate", {"obj", "allowDestroyingAssets"},
                      [](const ObjectPtr& o, bool allow) { engine::destroyImmediate(o, allow); })
        .staticMethod("FindObjectsOfType", {"type"},
                      [](const lua::ClassName& type) { return engine::findObjectsOfType(type.name); })
        .staticMethod("FindObjectOfType", {"type"},
                      [](const lua::ClassName& type) { return engine::findObjectOfType(type.name); })
        .staticMethod("DontDestroyOnLoad", {"target"}, [](const std::shared_ptr<SceneObject>& o) {
            // A null target is ignored instead of being dereferenced.
            if (o) o->dontDestroyOnLoad();
        });
}

// Active scene objects carrying tag, in the order they were made.
std::vector<std::shared_ptr<SceneObject>> withTag(const std::string& tag) {
    std::vector<std::shared_ptr<SceneObject>> found;
    // The search runs over transforms and steps from each to its scene object, skipping a
    // transform that has none. Each call walks the whole list and compares tag strings, so the
    // cost grows with the scene and not with the number of matches.
    for (const auto& t : engine::findObjectsOfType("Transform"))
        if (auto o = t->sceneObjectPtr(); o && o->tag() == tag) found.push_back(o);
    return found;
}

std::shared_ptr<SceneObject> firstWithTag(const std::string& tag) {
    // Builds the full list before taking its front, so finding one object costs as much as finding
    // all of them. Without a match the result is null; with matches A, B and C it is A, the one
    // made first.
    auto found = withTag(tag);
    return found.empty() ? nullptr : found.front();
}

std::shared_ptr<SceneObject> makeSceneObject(const std::string& name, const std::vector<lua::ClassName>& components) {
    auto o = SceneObject::create(name);
    // Components are added in list order. The first name for which addComponent returns nothing
    // ends the loop with an exception that names it, so later names are not tried and the
    // constructor returns no object. The AddComponent method below differs: it hands the script
    // whatever addComponent returned.
    for (const auto& type : components)
        if (!o->addComponent(type.name)) throw std::runtime_error("no component class named '" + type.name + "'");
    return o;
}

void registerSceneObjectEx(lua_State* L) {
    // The shared query and message helpers reach the scene object through this accessor; here the
    // target already is one. The explicit reference return type matters, since plain deduction
    // would make the lambda return by value.
    auto self = [](SceneObject& o) -> SceneObject& { return o; };
    // CreatePrimitive below takes an engine::PrimitiveType, so these numbers have to agree with
    // that enum.
    lua::enumeration(L, "Engine", "PrimitiveType",
                     {{"Sphere", 0}, {"Capsule", 1}, {"Cylinder", 2}, {"Cube", 3}, {"Plane", 4}, {"Quad", 5}});
    // The builder is a named variable because the helpers after the chain take it by reference and
    // add their methods to the same facade.
    FacadeBuilder<SceneObject> b(L, "SceneObjectEx", "ObjectEx");
    // activeSelf and activeInHierarchy are given getters only; scripts change the active state
    // through SetActive. FindWithTag and FindSceneObjectWithTag are two names for one function and
    // return a single object or null, while FindSceneObjectsWithTag returns the whole list, empty
    // when nothing matches.
    b.constructor({}, [] { return SceneObject::create(); })
        .constructor({"name"}, [](const std::string& name) { return SceneObject::create(name); })
        .constructor({"name", "components"}, &makeSceneObject)
        .property("transform", &SceneObject::transformPtr)
        .property("sceneObject", [](SceneObject& o) { return o.sharedAs<SceneObject>(); })
        .property("layer", &SceneObject::layer, &SceneObject::setLayer)
        .property("activeSelf", &SceneObject::activeSelf)
        .property("activeInHierarchy", &SceneObject::activeInHierarchy)
        .property("isStatic", &SceneObject::isStatic, &SceneObject::setStatic)
        .property("scene", [](const SceneObject& o) { return engine::Scene::of(o); })
        .staticMethod("CreatePrimitive", {"type"}, [](engine::PrimitiveType t) { return engine::createPrimitive(t); })
        .property(
            "tag", [](const SceneObject& o) { return o.tag(); },
            [](SceneObject& o, const std::string& tag) { o.setTag(tag); })
        .staticMethod("Find", {"name"}, [](const std::string& name) { return SceneObject::find(name); })
        .staticMethod("FindWithTag", {"tag"}, &firstWithTag)
        .staticMethod("FindSceneObjectWithTag", {"tag"}, &firstWithTag)
        .staticMethod("FindSceneObjectsWithTag", {"tag"}, &withTag)
        .method("AddComponent", {"type"},
                [](SceneObject& o, const lua::ClassName& type) { return o.addComponent(type.name); })
        .method("SetActive", {"value"}, &SceneObject::setActive);
    addComponentQueries<SceneObject>(b, self);
    // Adds twelve methods: three operations, SendMessage, SendMessageUpwards and BroadcastMessage,
    // with four argument forms each.
    addMessageForms<SceneObject>(b, self);
}

void registerComponentEx(lua_State* L) {
    // Maps a component to its scene object, so the queries and messages registered below act on
    // that object: sending through a component reaches the same receivers as sending through its
    // scene object.
    auto owner = [](Component& c) -> SceneObject& { return c.sceneObject(); };
    FacadeBuilder<Component> b(L, "ComponentEx", "ObjectEx");
    // A component is made on a scene object, so the constructor first creates a fresh one to carry
    // it. The tag is likewise read from and written to the scene object: setting it through one
    // component changes what its siblings report.
    b.constructor({}, [] { return SceneObject::create()->addComponent<Component>(); })
        .property("transform", [](Component& c) { return c.transform().sharedAs<Transform>(); })
        .property("sceneObject", &Component::sceneObjectPtr)
        .property(
            "tag", [](Component& c) { return c.sceneObject().tag(); },
            [](Component& c, const std::string& tag) { c.sceneObject().setTag(tag); });
    addComponentQueries<Component>(b, owner);
    addMessageForms<Component>(b, owner);
}

void registerBehaviourEx(lua_State* L) {
    // Like ComponentEx, the constructor creates a scene object to hold the new behaviour. Scripts
    // can write enabled, but isActiveAndEnabled has only a getter.
    FacadeBuilder<Behaviour>(L, "BehaviourEx", "ComponentEx")
        .constructor({}, [] { return SceneObject::create()->addComponent<Behaviour>(); })
        .property("enabled", &Behaviour::enabled, &Behaviour::setEnabled)
        .property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);
}

}  // namespace

void registerObjectFacades(lua_State* L) {
    // Base facades come before those that name them: ObjectEx first, then SceneObjectEx and
    // ComponentEx, which build on it, then BehaviourEx, which builds on ComponentEx. A new facade
    // belongs after its base.
    registerObjectEx(L);
    registerSceneObjectEx(L);
    registerComponentEx(L);
    registerBehaviourEx(L);
}

}  // namespace orn::scriptapi::glue
