// Lua glue of the id table, the id conversions and the root component; no logic here.

#include "scriptapi/lua_scriptapi.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "lua/call.h"
#include "lua/class_builder.h"
#include "lua/enumeration.h"
#include "lua/static_class_builder.h"
#include "scriptapi/common.h"
#include "scriptapi/core.h"
#include "scriptapi/facade_builder.h"
#include "scriptapi/lua_facade_ui.h"
#include "scriptapi/root.h"

namespace orn::scriptapi {

namespace {

using ObjectPtr = std::shared_ptr<engine::Object>;

// The script global "traceback" of L, called with no arguments.
std::string tracebackOf(lua_State* L) {
    // The height is noted so that one lua_settop can drop whatever the steps below leave, be it a
    // non-function value, an error message or the result.
    int top = lua_gettop(L);
    lua::pushRawGlobal(L, "traceback");
    std::string text;
    // The checks run left to right, and the first that fails leaves the text empty: no function
    // under that name, an error during the call, or a result that is not a string or number. The
    // text is copied into a std::string before the stack is reset, because Lua's own pointer is
    // only good while the value stays reachable.
    if (lua_isfunction(L, -1) && lua::protectedCall(L, 0, 1, 0) == 0 && lua_isstring(L, -1)) text = lua_tostring(L, -1);
    lua_settop(L, top);
    return text;
}

// Points Core's stack text at L until L closes (its registry then collects this userdata).
void installLuaDump(lua_State* L) {
    // There is one luaDump for the whole program, so installing it for another state replaces this
    // one. The lambda keeps a bare pointer to L, which is why it must be cleared when L closes.
    Core::luaDump = [L] { return tracebackOf(L); };
    // The byte itself is not used; the userdata exists for its finalizer, which resets
    // Core::luaDump.
    lua_newuserdata(L, 1);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, [](lua_State*) {
        Core::luaDump = nullptr;
        return 0;
    });
    // __gc is put into the table before the table becomes the metatable, as Lua 5.2 and later only
    // mark an object for finalization if the field is present at that moment.
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    // Pops the userdata and anchors it in the registry. Without this reference the collector could
    // take it early and clear the dump while L is still running. The returned key is dropped
    // because the entry is meant to stay until L closes.
    luaL_ref(L, LUA_REGISTRYINDEX);
}

void registerCore(lua_State* L) {
    lua::StaticClassBuilder(L, "LuaUtils", "Core")
        .staticMethod("AddObject", [](const ObjectPtr& o) { return Core::AddObject(o); })
        .staticMethod("GetObject", &Core::GetObject)
        .staticMethod("AddDependentObject",
                      [](int32_t owner, const ObjectPtr& o) { return Core::AddDependentObject(owner, o); })
        .staticMethod("RemoveObject", &Core::RemoveObject)
        .staticMethod("TryRemoveObjects", &Core::TryRemoveObjects)
        .staticMethod("LateUpdate", &Core::LateUpdate)
        .staticMethod("CollectGarbage", &Core::CollectGarbage)
        .staticMethod("Contains", &Core::Contains)
        .staticMethod("DependentsOf", &Core::DependentsOf);
}

void registerCommon(lua_State* L) {
    lua::enumeration(L, "LuaUtils.Common", "ObjectType",
                     {{"NotDefined", 0}, {"Object", 1}, {"SceneObject", 2}, {"Transform", 3}});
    // Scripts pass types as plain numbers, so IsType and EqualsType cast them to the enum here,
    // and GetObjectType casts back. The values in the table above must therefore match
    // Common::ObjectType.
    auto code = [](int32_t t) { return static_cast<Common::ObjectType>(t); };
    lua::StaticClassBuilder(L, "LuaUtils", "Common")
        .staticMethod("GetObjectType", [](int32_t id) { return static_cast<int32_t>(Common::GetObjectType(id)); })
        .staticMethod("IsType", [code](int32_t id, int32_t t) { return Common::IsType(id, code(t)); })
        .staticMethod("EqualsType", [code](int32_t id, int32_t t) { return Common::EqualsType(id, code(t)); })
        .staticMethod("AppendRootBySceneObject", &Common::AppendRootBySceneObject)
        .staticMethod("AppendRoot", &Common::AppendRoot)
        .staticMethod("ObjectToID", &Common::ObjectToID)
        .staticMethod("IDToObject", &Common::IDToObject)
        .staticMethod("GetSceneObject", &Common::GetSceneObject);
}

void registerRoot(lua_State* L) {
    // Root is exposed twice, as a class based on engine::Behaviour and as the facade RootEx based
    // on BehaviourEx. Both list the same three members, so a new one meant for both has to be
    // added in both places.
    lua::ClassBuilder<Root>(L, "LuaUtils", "Root")
        .base<engine::Behaviour>()
        .property("id", &Root::id)
        .method("GetComponentID", &Root::GetComponentID)
        .method("GetSceneObjectID", &Root::GetSceneObjectID);
    FacadeBuilder<Root>(L, "RootEx", "BehaviourEx")
        .constructor({}, [] { return engine::SceneObject::create("Root")->addComponent<Root>(); })
        .property("id", &Root::id)
        .method("GetComponentID", {"path", "type"}, &Root::GetComponentID)
        .method("GetSceneObjectID", {"path"}, &Root::GetSceneObjectID);
}

}  // namespace

void registerScriptApiClasses(lua_State* L) {
    Root::registerType();
    installLuaDump(L);
    registerCore(L);
    registerCommon(L);
    glue::registerObjectFacades(L);
    glue::registerScriptBehaviourFacade(L);
    glue::registerTransformFacade(L);
    glue::registerMaterialFacade(L);
    glue::registerRendererFacades(L);
    glue::registerAnimationFacade(L);
    glue::registerCameraFacade(L);
    glue::registerTextureFacades(L);
    glue::registerUIToolFacades(L);
    glue::registerUIWidgetFacades(L);
    // Comes after registerObjectFacades, which sets up BehaviourEx, the base that RootEx names.
    registerRoot(L);
}

}  // namespace orn::scriptapi
