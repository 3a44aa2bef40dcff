// OrnEngineTools: scene objects, components, clones, destruction, transforms and look-ups.

#include "core/engine_tools.h"

#include "core/config.h"
#include "core/log.h"
#include "core/platform.h"
#include "engine/render/renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object_search.h"
#include "engine/scene/transform.h"

namespace orn {

namespace {

using engine::SceneObject;
using engine::Transform;

// Turns the raw pointer of a path look-up into an owning one. Null stays null, so the look-ups
// below can pass a miss on without a check of their own.
std::shared_ptr<Transform> shared(Transform* transform) {
    return transform ? transform->sharedAs<Transform>() : nullptr;
}

// Keeps the order of the input. An entry that is null or not a T is dropped, so the result can be
// shorter than the input and its indexes need not line up with it.
template <class T>
std::vector<std::shared_ptr<T>> castAll(const std::vector<OrnEngineTools::ComponentPtr>& components) {
    std::vector<std::shared_ptr<T>> cast;
    for (const auto& c : components)
        if (auto match = std::dynamic_pointer_cast<T>(c)) cast.push_back(std::move(match));
    return cast;
}

}  // namespace

OrnEngineTools::SceneObjectPtr OrnEngineTools::createSceneObject(const std::string& name, bool dontDestory) {
    auto created = SceneObject::create(name);
    if (dontDestory) created->dontDestroyOnLoad();
    return created;
}

OrnEngineTools::SceneObjectPtr OrnEngineTools::createSceneObject(bool dontDestory) {
    // No name is given here, so the object keeps whatever SceneObject::create() gives it by
    // default.
    auto created = SceneObject::create();
    if (dontDestory) created->dontDestroyOnLoad();
    return created;
}

OrnEngineTools::ComponentPtr OrnEngineTools::addComponent(const SceneObjectPtr& o, std::string_view classType) {
    // Checked before the call because o is dereferenced below. An unknown class name is left to
    // the object's own addComponent.
    if (!o) {
        OrnLog::LogError("addComponent: no scene object to add a " + std::string(classType) + " to",
                         OrnLog::LogType::Object);
        return nullptr;
    }
    return o->addComponent(classType);
}

OrnEngineTools::ComponentPtr OrnEngineTools::addOnlyComponent(const SceneObjectPtr& o, std::string_view classType) {
    // A null o skips the destruction and still goes on to addComponent, which logs the error and
    // returns null. One message therefore serves both methods.
    if (o)
        if (auto existing = o->getComponent(classType)) engine::destroy(existing);
    return addComponent(o, classType);
}

void OrnEngineTools::dontDestroyOnLoad(const ObjectPtr& obj) {
    // dynamic_cast of a null pointer gives null, so a null obj fails both tests and nothing
    // happens.
    if (auto* sceneObject = dynamic_cast<SceneObject*>(obj.get())) {
        sceneObject->dontDestroyOnLoad();
    } else if (auto* component = dynamic_cast<engine::Component*>(obj.get())) {
        // The mark goes on the owning scene object, not on the component. A component without an
        // owner is left as it is.
        if (auto owner = component->sceneObjectPtr()) owner->dontDestroyOnLoad();
    }
}

OrnEngineTools::ObjectPtr OrnEngineTools::instantiate(const ObjectPtr& obj) { return engine::instantiate(obj); }

OrnEngineTools::ObjectPtr OrnEngineTools::instantiate(const ObjectPtr& obj, const glm::vec3& pos,
                                                      const glm::quat& rot) {
    return engine::instantiate(obj, pos, rot);
}

OrnEngineTools::ObjectPtr OrnEngineTools::instantiate(const ObjectPtr& obj, const std::string& name) {
    auto clone = engine::instantiate(obj);
    // The name is set on the finished clone, which is why obj is not renamed. A null clone, from a
    // null or destroyed obj, is returned as null.
    if (clone) clone->setName(name);
    return clone;
}

OrnEngineTools::ObjectPtr OrnEngineTools::instantiate(const ObjectPtr& obj, const std::string& name,
                                                      const glm::vec3& pos, const glm::quat& rot) {
    // Position and rotation go into the clone call itself; only the name is applied afterwards.
    auto clone = engine::instantiate(obj, pos, rot);
    if (clone) clone->setName(name);
    return clone;
}

void OrnEngineTools::deleteObject(const ObjectPtr& obj) { engine::destroy(obj); }

void OrnEngineTools::deleteObjImmediate(const ObjectPtr& obj, bool isUnloadRes) {
    // The platform is tested at run time. Callers that run on both paths can't count on the object
    // being gone when this returns, since on iOS it lives until the end of the frame. isUnloadRes
    // is passed on either way.
    if (OrnPlatform::targetPlatform == OrnPlatform::PlatformName::Ios)
        engine::destroy(obj, isUnloadRes);
    else
        engine::destroyImmediate(obj, isUnloadRes);
}

void OrnEngineTools::deleteChildObjects(const TransformPtr& trans) {
    if (!trans) return;
    std::vector<SceneObjectPtr> children;
    // The list is complete before anything is destroyed, so the index loop never runs over a child
    // list that is changing. If children A, B and C lost A during the loop, B would move to index
    // 0 and i = 1 would reach C, skipping B.
    for (int i = 0; i < trans->childCount(); ++i) children.push_back(trans->child(i)->sceneObjectPtr());
    for (const auto& child : children) engine::destroy(child);
}

void OrnEngineTools::deleteChildObjects(const SceneObjectPtr& gobj) {
    // The transform form does the work and has its own null check, so the result of transformPtr()
    // needs none here.
    if (gobj) deleteChildObjects(gobj->transformPtr());
}

void OrnEngineTools::toInitTransform(const TransformPtr& trans) {
    if (!trans) return;
    // All three values are local: the object ends up at its parent's origin with its parent's
    // rotation and scale, not at the origin of the world unless it has no parent.
    trans->setLocalPosition(glm::vec3(0.0f));
    // The glm constructor takes w first, so (1, 0, 0, 0) is the identity rotation.
    trans->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    trans->setLocalScale(glm::vec3(1.0f));
}

void OrnEngineTools::setTransformParent(const TransformPtr& trans, const TransformPtr& p) {
    // A null p gives a null raw pointer, which has the same effect as clearTransformParent(). Only
    // a null trans is ignored.
    if (trans) trans->setParent(p.get());
}

void OrnEngineTools::clearTransformParent(const TransformPtr& trans) {
    if (trans) trans->setParent(nullptr);
}

OrnEngineTools::TransformPtr OrnEngineTools::getTransform(const TransformPtr& transform, std::string_view namePath) {
    // Null means either that there was no start transform or that the path matched nothing; the
    // caller can't tell which from the result.
    return transform ? shared(transform->find(namePath)) : nullptr;
}

OrnEngineTools::TransformPtr OrnEngineTools::getTransform(const SceneObjectPtr& obj, std::string_view namePath) {
    return obj ? getTransform(obj->transformPtr(), namePath) : nullptr;
}

OrnEngineTools::SceneObjectPtr OrnEngineTools::getObject(const TransformPtr& transform, std::string_view namePath) {
    // Builds on getTransform(), so a null start and an unmatched path both end as null here.
    auto found = getTransform(transform, namePath);
    return found ? found->sceneObjectPtr() : nullptr;
}

OrnEngineTools::SceneObjectPtr OrnEngineTools::getObject(const SceneObjectPtr& obj, std::string_view namePath) {
    return obj ? getObject(obj->transformPtr(), namePath) : nullptr;
}

OrnEngineTools::ComponentPtr OrnEngineTools::getComponent(const TransformPtr& transform, std::string_view namePath,
                                                          std::string_view typeName) {
    auto found = getTransform(transform, namePath);
    if (!found) {
        // The message contains the start transform's name, so a null transform returns null
        // without a log even in debug mode. A node that is found but lacks the component isn't
        // logged here either.
        if (OrnConfig::isDebug && transform)
            OrnLog::LogError("在 " + transform->name() + " 中无法找到节点:" + std::string(namePath));
        return nullptr;
    }
    return found->sceneObject().getComponent(typeName);
}

OrnEngineTools::ComponentPtr OrnEngineTools::getComponent(const SceneObjectPtr& obj, std::string_view namePath,
                                                          std::string_view typeName) {
    // Resolves the path itself instead of calling the transform form above, so a path that finds
    // nothing gives null with no log, whatever isDebug says.
    auto found = getTransform(obj, namePath);
    return found ? found->sceneObject().getComponent(typeName) : nullptr;
}

OrnEngineTools::ComponentPtr OrnEngineTools::findComponent(std::string_view t) { return engine::findObjectOfType(t); }

std::vector<OrnEngineTools::ComponentPtr> OrnEngineTools::findComponents(std::string_view t) {
    return engine::findObjectsOfType(t);
}

OrnEngineTools::SceneObjectPtr OrnEngineTools::findSceneObject(std::string_view name) {
    return SceneObject::find(name);
}

std::vector<std::shared_ptr<engine::Renderer>> OrnEngineTools::getRenderers(const SceneObjectPtr& obj) {
    // The search goes by class name and returns plain components; castAll then gives them their
    // real type. A null obj yields an empty list.
    return castAll<engine::Renderer>(getComponentsInChild(obj, "Renderer", true));
}

std::vector<OrnEngineTools::ComponentPtr> OrnEngineTools::getComponentsInChild(const TransformPtr& transform,
                                                                               std::string_view type,
                                                                               bool includeInactive) {
    // Starts from the transform's scene object, so both forms give the same result for the same
    // node.
    return transform ? getComponentsInChild(transform->sceneObjectPtr(), type, includeInactive)
                     : std::vector<ComponentPtr>{};
}

std::vector<OrnEngineTools::ComponentPtr> OrnEngineTools::getComponentsInChild(const SceneObjectPtr& obj,
                                                                               std::string_view type,
                                                                               bool includeInactive) {
    return obj ? engine::componentsInChildren(*obj, type, includeInactive) : std::vector<ComponentPtr>{};
}

OrnEngineTools::ComponentPtr OrnEngineTools::getComponentInChild(const SceneObjectPtr& obj, std::string_view type) {
    // Inactive ones are left out. The whole list is built and its first entry taken, so the cost
    // is that of a full search, and which match comes first depends on the order of
    // componentsInChildren().
    auto found = getComponentsInChild(obj, type, false);
    return found.empty() ? nullptr : found.front();
}

}  // namespace orn
