// Lua glue of the framework core: callbacks and events; no logic here.

#include "core/delegate.h"
#include "core/delegate_proxy.h"
#include "core/event_manager.h"
#include "core/lua_core.h"
#include "lua/class_builder.h"
#include "lua/enumeration.h"
#include "lua/static_class_builder.h"
#include "script/script_modules.h"
#include "script/value_stack.h"

namespace orn::core_glue {

namespace {}  // namespace

// Exposes delegates to scripts as objects, plus a static helper class that makes and removes them.
// "call" picks its form by whether an argument list arrived: with one it runs d.call(*p), without
// one it runs d.call(). "parmas" has a getter only, so a script changes the parameters through
// addParmas or clear.
void registerCallbacks(lua_State* L) {
    // OrnDelegate(f, self, extras...): the whole argument list builds the delegate.
    lua::ClassBuilder<OrnDelegate>(L, kFrameworkModule, "OrnDelegate")
        .base<HostObject>()
        .factory([](const ScriptArgs& p) { return std::make_shared<OrnDelegate>(p.values); })
        .method("call", [](OrnDelegate& d, const std::optional<Values>& p) { return p ? d.call(*p) : d.call(); })
        .method("addParmas", &OrnDelegate::addParmas)
        .method("clear", &OrnDelegate::clear)
        .property("parmas", [](const OrnDelegate& d) { return d.parmas; })
        // Scripts cannot have their variable emptied for them; they get the delegate cleared.
        .staticMethod("safeClear", [](const DelegatePtr& d) {
            // A null handle is accepted and does nothing. The clear acts on the delegate itself,
            // so other holders of the same object see it emptied too.
            if (d) d->clear();
        });
    // Gets a base and nothing else: no factory, constructor or method is bound here, and it sits
    // in module "OrnHost" instead of kFrameworkModule.
    lua::ClassBuilder<OrnHostCall>(L, "OrnHost", "OrnHostCall").base<HostObject>();
    // The CreateDelegate forms differ in argument count, two or three. Both RemoveDelegate forms
    // take two arguments, so only the type of the second one, script function or host call, tells
    // them apart.
    lua::StaticClassBuilder(L, kFrameworkModule, "DelegateProxy")
        .overloads(
            "CreateDelegate",
            [](const std::string& t, const FunctionPtr& f) { return DelegateProxy::CreateDelegate(t, f); },
            [](const std::string& t, const FunctionPtr& f, const TablePtr& self) {
                return DelegateProxy::CreateDelegate(t, f, self);
            })
        .overloads(
            "RemoveDelegate",
            [](const HostCall& obj, const FunctionPtr& f) { return DelegateProxy::RemoveDelegate(obj, f); },
            [](const HostCall& obj, const HostCall& dg) { return DelegateProxy::RemoveDelegate(obj, dg); });
}

// Binds the event ids, the listener class and the manager that works on listeners. Functions that
// can return something take a listener by shared pointer, so scripts and the manager refer to the
// same object.
void registerEvents(lua_State* L) {
    // The numbers are literals, 1 to 22 without a gap, and no C++ enum is referenced, so the
    // compiler cannot notice a mismatch with ids used elsewhere. The manager functions below take
    // a plain int32_t: posting event_Game_Start means posting id 6. The names are script interface
    // as spelled, "OnFouce" included; renaming one breaks scripts that use it.
    lua::enumeration(L, kFrameworkModule, "OrnEventType",
                     {{"event_string", 1},
                      {"event_logic", 2},
                      {"event_SplashScreenIsEnd", 3},
                      {"event_FileCopyIsEnd", 4},
                      {"event_AssetsUpgradeIsEnd", 5},
                      {"event_Game_Start", 6},
                      {"event_Game_Reset", 7},
                      {"event_Game_Pause", 8},
                      {"event_Game_Resume", 9},
                      {"event_Game_Exit", 10},
                      {"event_Game_Enter", 11},
                      {"event_Game_Leave", 12},
                      {"event_UI_Open", 13},
                      {"event_UI_Close", 14},
                      {"event_UI_OnFouce", 15},
                      {"event_UI_LoseFouce", 16},
                      {"event_World_BeginEnterWorld", 17},
                      {"event_World_LoadProgress", 18},
                      {"event_World_EnterWorld", 19},
                      {"event_World_LeaveWorld", 20},
                      {"event_NetworkConnect_OK", 21},
                      {"event_NetworkConnect_Error", 22}});
    using Listener = std::shared_ptr<OrnEventListener>;
    // The constructor takes the same three types in the same order as the long form of
    // addListener: id, tag, delegate. A script can therefore build a listener first and pass it to
    // the short form.
    lua::ClassBuilder<OrnEventListener>(L, kFrameworkModule, "OrnEventListener")
        .base<HostObject>()
        .constructor<int32_t, EventTag, DelegatePtr>()
        .method("markRemoved", &OrnEventListener::markRemoved)
        .method("isRemoved", &OrnEventListener::isRemoved)
        .method("isDone", &OrnEventListener::isDone)
        .method("hasTag", &OrnEventListener::hasTag)
        .method("isSameTag", &OrnEventListener::isSameTag)
        .method("getEventId", &OrnEventListener::getEventId)
        .method("getTag", &OrnEventListener::getTag)
        .method("check", &OrnEventListener::check)
        .method("done", &OrnEventListener::done)
        .method("clear", &OrnEventListener::clear);
    // addListener with three arguments hands back the manager's result, while the form taking a
    // finished listener returns nothing. Both removeListener forms return the manager's result.
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnEventManager")
        .overloads(
            "addListener",
            [](int32_t id, const EventTag& tag, const DelegatePtr& call) {
                return OrnEventManager::addListener(id, tag, call);
            },
            [](const Listener& data) { OrnEventManager::addListener(data); })
        .overloads(
            "removeListener", [](const Listener& data) { return OrnEventManager::removeListener(data); },
            [](int32_t id, const EventTag& tag) { return OrnEventManager::removeListener(id, tag); })
        .staticMethod("findEventList",
                      [](int32_t id) -> std::optional<std::vector<Listener>> {
                          // The manager answers with a pointer that may be null, so it is tested
                          // before use; null becomes an empty optional, which keeps "no list"
                          // distinct from a list with no entries.
                          auto* list = OrnEventManager::findEventList(id);
                          if (!list) return std::nullopt;
                          // Builds a new vector for the script. Listeners added or removed later
                          // do not show up in it, but its entries are shared pointers, so calling
                          // markRemoved on one reaches the manager's own listener.
                          return *list;
                      })
        .staticMethod("findEventData",
                      [](int32_t id, const EventTag& tag) { return OrnEventManager::findEventData(id, tag); })
        .staticMethod("postEvent", [](int32_t id, const Values& parms) { OrnEventManager::postEvent(id, parms); })
        .staticMethod("clear", &OrnEventManager::clear);
}

}  // namespace orn::core_glue
