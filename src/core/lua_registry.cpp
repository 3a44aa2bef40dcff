// Lua glue of the framework core: registry, modules, behaviours and reference counts; no logic here.

#include "core/behaviour.h"
#include "core/lua_core.h"
#include "core/module.h"
#include "core/object.h"
#include "core/reference_object.h"
#include "lua/class_builder.h"
#include "lua/enumeration.h"
#include "lua/static_class_builder.h"
#include "script/script_modules.h"
#include "script/value_stack.h"

namespace orn::core_glue {

namespace {}  // namespace

// Binds the object registry first, then the module and behaviour classes that carry script tables,
// and last the reference counter.
void registerRegistry(lua_State* L) {
    // The values come from the C++ enumerators, so they follow any renumbering. They combine as
    // bits: the OrnModule constructor ORs _ObjectType_Module into mType, so test for a bit instead
    // of comparing a type for equality.
    lua::enumeration(L, kFrameworkModule, "OrnObjectType",
                     {{"_ObjectType_Object", _ObjectType_Object},
                      {"_ObjectType_Module", _ObjectType_Module},
                      {"_ObjectType_UIBase", _ObjectType_UIBase},
                      {"_ObjectType_SystemBase", _ObjectType_SystemBase}});
    // "register" fails with false when the name is already in the pool; "unregister" does nothing
    // on an object already marked removed. "deleteObject" runs onDeleted before unregistering.
    // Calling a hook such as onUpdate directly bypasses what sUpdate adds: skipping removed
    // objects and logging exceptions so that the walk continues. An sSendMessage to an unknown
    // name or a removed object is dropped silently.
    lua::ClassBuilder<OrnObject>(L, kFrameworkModule, "OrnObject")
        .base<HostObject>()
        .constructor<>()
        .method("getName", &OrnObject::getName)
        .method("getType", &OrnObject::getType)
        .method("isRemoved", &OrnObject::isRemoved)
        .method("onUpdate", &OrnObject::onUpdate)
        .method("onLateUpdate", &OrnObject::onLateUpdate)
        .method("onRegister", &OrnObject::onRegister)
        .method("onUnregister", &OrnObject::onUnregister)
        .method("onMessage", &OrnObject::onMessage)
        .method("onReset", &OrnObject::onReset)
        .method("onDeleted", &OrnObject::onDeleted)
        .method("deleteObject", &OrnObject::deleteObject)
        .method("markRemove", &OrnObject::markRemove)
        .method("isRegister", &OrnObject::isRegister)
        .method("register", &OrnObject::register_)
        .method("unregister", &OrnObject::unregister)
        .staticMethod("sGetObject", [](const std::string& name) { return OrnObject::sGetObject(name); })
        .overloads(
            "sSendMessage", [](const std::string& name, const Values& parms) { OrnObject::sSendMessage(name, parms); },
            [](const OrnObjectPtr& obj, const Values& parms) { OrnObject::sSendMessage(obj, parms); })
        .staticMethod("sReset", &OrnObject::sReset)
        .staticMethod("sClear", &OrnObject::sClear)
        .staticMethod("sUpdate", &OrnObject::sUpdate)
        .staticMethod("sLateUpdate", &OrnObject::sLateUpdate);
    // The interface the registry holds; scripts see objects through their real classes.
    lua::ClassBuilder<IOrnObject>(L, "OrnHost", "IOrnObject").base<HostObject>();
    // The registry deals in IOrnObject pointers, so this second base lets a script hand an
    // OrnObject to calls such as sSendMessage. The upcast function is passed along because a base
    // subobject may lie at another address than the whole object.
    lua::classInfo<OrnObject>.addBase(lua::classInfo<IOrnObject>, &lua::upcastTo<OrnObject, IOrnObject>);

    using NamedCall = CallResult (OrnModule::*)(const std::string&, const Values&);
    using FunctionCall = CallResult (OrnModule::*)(const FunctionPtr&, const Values&);
    // callMethod is overloaded, so its bare address is ambiguous; the casts name the variant
    // taking a method name and the one taking a function. A script has to register a module before
    // attachScript, which otherwise logs an error and leaves the table unattached.
    lua::ClassBuilder<OrnModule>(L, kFrameworkModule, "OrnModule")
        .base<OrnObject>()
        .constructor<>()
        .method("hasScript", &OrnModule::hasScript)
        .method("attachScript", &OrnModule::attachScript)
        .overloads("callMethod", static_cast<NamedCall>(&OrnModule::callMethod),
                   static_cast<FunctionCall>(&OrnModule::callMethod))
        .method("getFunction", &OrnModule::getFunction)
        .method("getTable", &OrnModule::getTable)
        .method("getData", &OrnModule::getData);

    using BehaviourNamedCall = CallResult (OrnBehaviour::*)(const std::string&, const Values&);
    using BehaviourFunctionCall = CallResult (OrnBehaviour::*)(const FunctionPtr&, const Values&);
    // No constructor is bound here; the static "link" takes the scene object, the script table and
    // the callawake flag. The callMethod casts serve the same purpose as those for OrnModule.
    lua::ClassBuilder<OrnBehaviour>(L, kFrameworkModule, "OrnBehaviour")
        .base<engine::ScriptBehaviour>()
        .staticMethod("link", [](engine::SceneObject& obj, const TablePtr& table,
                                 bool callawake) { return OrnBehaviour::link(obj, table, callawake); })
        .method("hasScript", &OrnBehaviour::hasScript)
        .method("attachScript", &OrnBehaviour::attachScript)
        .overloads("callMethod", static_cast<BehaviourNamedCall>(&OrnBehaviour::callMethod),
                   static_cast<BehaviourFunctionCall>(&OrnBehaviour::callMethod))
        .method("getFunction", &OrnBehaviour::getFunction)
        .method("getTable", &OrnBehaviour::getTable)
        .method("getData", &OrnBehaviour::getData)
        .method("getTransform",
                [](OrnBehaviour& b, const std::string& path) {
                    // The lookup may yield a null pointer. It is checked before sharedAs is called
                    // on it, and the script then receives a null handle.
                    auto* t = b.getTransform(path);
                    return t ? t->sharedAs<engine::Transform>() : nullptr;
                })
        .method("getObject", &OrnBehaviour::getObject)
        .method("getComponent", [](OrnBehaviour& b, const std::string& path, const std::string& type) {
            return b.getComponent(path, type);
        });

    // The count is reachable through methods alone, with no writable field, so scripts change it
    // by increaseRef and decreaseRef and read it by getRef.
    lua::ClassBuilder<OrnReferenceObject>(L, kFrameworkModule, "OrnReferenceObject")
        .base<HostObject>()
        .constructor<>()
        .method("increaseRef", &OrnReferenceObject::increaseRef)
        .method("decreaseRef", &OrnReferenceObject::decreaseRef)
        .method("getRef", &OrnReferenceObject::getRef);
}

}  // namespace orn::core_glue
