// Lua glue of the framework core; no logic here.

#include "core/lua_core.h"

#include "core/app.h"
#include "core/behaviour.h"
#include "core/delegate.h"
#include "core/event_manager.h"
#include "core/platform_utility.h"
#include "core/utility.h"
#include "core/config.h"
#include "core/log.h"
#include "core/module.h"
#include "core/object.h"
#include "core/path.h"
#include "core/platform.h"
#include "core/reference_object.h"
#include "lua/class_builder.h"
#include "lua/enumeration.h"
#include "lua/static_class_builder.h"
#include "script/value_stack.h"

namespace orn {

namespace {

constexpr const char* kModule = "OrnFramework";

void registerRegistry(lua_State* L) {
    lua::enumeration(L, kModule, "OrnObjectType",
                     {{"_ObjectType_Object", _ObjectType_Object},
                      {"_ObjectType_Module", _ObjectType_Module},
                      {"_ObjectType_UIBase", _ObjectType_UIBase},
                      {"_ObjectType_SystemBase", _ObjectType_SystemBase}});
    lua::ClassBuilder<OrnObject>(L, kModule, "OrnObject")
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
        .overloads("sSendMessage",
                   [](const std::string& name, const Values& parms) { OrnObject::sSendMessage(name, parms); },
                   [](const OrnObjectPtr& obj, const Values& parms) { OrnObject::sSendMessage(obj, parms); })
        .staticMethod("sReset", &OrnObject::sReset)
        .staticMethod("sClear", &OrnObject::sClear)
        .staticMethod("sUpdate", &OrnObject::sUpdate)
        .staticMethod("sLateUpdate", &OrnObject::sLateUpdate);
    // The interface the registry holds; scripts see objects through their real classes.
    lua::ClassBuilder<IOrnObject>(L, "", "IOrnObject").base<HostObject>();
    lua::classInfo<OrnObject>.addBase(lua::classInfo<IOrnObject>, &lua::upcastTo<OrnObject, IOrnObject>);

    using NamedCall = CallResult (OrnModule::*)(const std::string&, const Values&);
    using FunctionCall = CallResult (OrnModule::*)(const FunctionPtr&, const Values&);
    lua::ClassBuilder<OrnModule>(L, kModule, "OrnModule")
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
    lua::ClassBuilder<OrnBehaviour>(L, kModule, "OrnBehaviour")
        .base<engine::Behaviour>()
        .staticMethod("link",
                      [](engine::SceneObject& obj, const TablePtr& table, bool callawake) {
                          return OrnBehaviour::link(obj, table, callawake);
                      })
        .method("hasScript", &OrnBehaviour::hasScript)
        .method("attachScript", &OrnBehaviour::attachScript)
        .overloads("callMethod", static_cast<BehaviourNamedCall>(&OrnBehaviour::callMethod),
                   static_cast<BehaviourFunctionCall>(&OrnBehaviour::callMethod))
        .method("getFunction", &OrnBehaviour::getFunction)
        .method("getTable", &OrnBehaviour::getTable)
        .method("getData", &OrnBehaviour::getData)
        .method("getTransform",
                [](OrnBehaviour& b, const std::string& path) {
                    auto* t = b.getTransform(path);
                    return t ? t->sharedAs<engine::Transform>() : nullptr;
                })
        .method("getObject", &OrnBehaviour::getObject)
        .method("getComponent", [](OrnBehaviour& b, const std::string& path, const std::string& type) {
            return b.getComponent(path, type);
        });

    lua::ClassBuilder<OrnReferenceObject>(L, kModule, "OrnReferenceObject")
        .base<HostObject>()
        .constructor<>()
        .method("increaseRef", &OrnReferenceObject::increaseRef)
        .method("decreaseRef", &OrnReferenceObject::decreaseRef)
        .method("getRef", &OrnReferenceObject::getRef);
}

void registerSettings(lua_State* L) {
    lua::StaticClassBuilder(L, kModule, "OrnConfig")
        .staticField("isDebug", &OrnConfig::isDebug)
        .staticField("isDebugAssets", &OrnConfig::isDebugAssets)
        .staticField("isDebugNetWork", &OrnConfig::isDebugNetWork)
        .staticField("isDebugNetWorkInDeep", &OrnConfig::isDebugNetWorkInDeep)
        .staticField("_SDCARD_ASSETS_NAME", &OrnConfig::_SDCARD_ASSETS_NAME)
        .staticField("_ASSETS_LIFE_TIME", &OrnConfig::_ASSETS_LIFE_TIME)
        .staticField("_ASSETS_UNLOAD_FALSE_WHEN_LOADED_", &OrnConfig::_ASSETS_UNLOAD_FALSE_WHEN_LOADED_)
        .staticField("_SCRIPT_BEHAVIOUR_NAME_", &OrnConfig::_SCRIPT_BEHAVIOUR_NAME_)
        .staticField("_SCRIPT_CONTAINER_NAME_", &OrnConfig::_SCRIPT_CONTAINER_NAME_);
    lua::StaticClassBuilder(L, kModule, "OrnConfig_Module")
        .staticField("MODULE_ASSETSMANAGER", &OrnConfig_Module::MODULE_ASSETSMANAGER)
        .staticField("MODULE_THREAD", &OrnConfig_Module::MODULE_THREAD)
        .staticField("MODULE_SCTIPT", &OrnConfig_Module::MODULE_SCTIPT);
    lua::StaticClassBuilder(L, kModule, "OrnConfig_Script")
        .staticField("_awake_ref_", &OrnConfig_Script::_awake_ref_)
        .staticField("_start_ref_", &OrnConfig_Script::_start_ref_)
        .staticField("_onDestroy_ref_", &OrnConfig_Script::_onDestroy_ref_)
        .staticField("_onEnable_ref_", &OrnConfig_Script::_onEnable_ref_)
        .staticField("_onDisable_ref_", &OrnConfig_Script::_onDisable_ref_)
        .staticField("_onTriggerEnter_ref_", &OrnConfig_Script::_onTriggerEnter_ref_)
        .staticField("_onTriggerExit_ref_", &OrnConfig_Script::_onTriggerExit_ref_)
        .staticField("_onInit_ref_", &OrnConfig_Script::_onInit_ref_)
        .staticField("_onRemove_ref_", &OrnConfig_Script::_onRemove_ref_)
        .staticField("_onMessage_ref_", &OrnConfig_Script::_onMessage_ref_)
        .staticField("_onReset_ref_", &OrnConfig_Script::_onReset_ref_);
    lua::StaticClassBuilder(L, kModule, "OrnPlatform")
        .staticField("JaveClassName", &OrnPlatform::JaveClassName)
        .staticField("JaveUtilityClassName", &OrnPlatform::JaveUtilityClassName)
        .staticField("targetPlatform", &OrnPlatform::targetPlatform)
        .staticField("useJit", &OrnPlatform::useJit)
        .staticField("isEditorMode", &OrnPlatform::isEditorMode)
        .staticMethod("setTargetPlatform", &OrnPlatform::setTargetPlatform);
    using P = OrnPlatform::PlatformName;
    lua::enumeration(L, "OrnFramework.OrnPlatform", "PlatformName",
                     {{"Android", int(P::Android)}, {"Ios", int(P::Ios)}, {"Window", int(P::Window)}, {"Mac", int(P::Mac)}});
    lua::StaticClassBuilder(L, kModule, "OrnPath")
        .staticField("settingSavePath", &OrnPath::settingSavePath)
        .staticField("persistentDataPath", &OrnPath::persistentDataPath)
        .staticField("streamingAssetsPath", &OrnPath::streamingAssetsPath)
        .staticField("dataPath", &OrnPath::dataPath)
        .staticMethod("init", &OrnPath::init);
}

void registerLog(lua_State* L) {
    using T = OrnLog::LogType;
    auto type = [](std::optional<T> t) { return t.value_or(T::None); };
    lua::StaticClassBuilder(L, kModule, "OrnLog")
        .staticMethod("Log", [type](const Value& m, std::optional<T> t) { OrnLog::Log(m, type(t)); })
        .staticMethod("LogWarning", [type](const Value& m, std::optional<T> t) { OrnLog::LogWarning(m, type(t)); })
        .staticMethod("LogError", [type](const Value& m, std::optional<T> t) { OrnLog::LogError(m, type(t)); })
        .staticProperty("colorArray", [] { return std::vector<std::string>(OrnLog::colorArray.begin(), OrnLog::colorArray.end()); });
    lua::enumeration(L, "OrnFramework.OrnLog", "LogType",
                     {{"None", 0}, {"Assets", 1}, {"Network", 2}, {"Object", 3}, {"Script", 4}, {"UI", 5},
                      {"World", 6}, {"Sound", 7}, {"Game", 8}, {"Download", 9}, {"Other", 10}});
}

void registerApp(lua_State* L) {
    lua::StaticClassBuilder(L, kModule, "OrnApp")
        .staticField("appSceneObject", &OrnApp::appSceneObject)
        .staticField("behaviour", &OrnApp::behaviour)
        .staticMethod("gameInit", &OrnApp::gameInit)
        .staticMethod("gameReset", &OrnApp::gameReset)
        .staticMethod("gamePause", &OrnApp::gamePause)
        .staticMethod("gameInput", &OrnApp::gameInput)
        .staticMethod("gameResume", &OrnApp::gameResume)
        .staticMethod("gameRelease", &OrnApp::gameRelease)
        .staticMethod("gameUpdate", &OrnApp::gameUpdate)
        .staticMethod("gameLateUpdate", &OrnApp::gameLateUpdate);
}

void registerCallbacks(lua_State* L) {
    // OrnDelegate(f, self, extras...): the whole argument list builds the delegate.
    lua::ClassBuilder<OrnDelegate>(L, kModule, "OrnDelegate")
        .base<HostObject>()
        .factory([](const ScriptArgs& p) { return std::make_shared<OrnDelegate>(p.values); })
        .method("call",
                [](OrnDelegate& d, const std::optional<Values>& p) { return p ? d.call(*p) : d.call(); })
        .method("addParmas", &OrnDelegate::addParmas)
        .method("clear", &OrnDelegate::clear)
        .property("parmas", [](const OrnDelegate& d) { return d.parmas; })
        // Scripts cannot have their variable emptied for them; they get the delegate cleared.
        .staticMethod("safeClear", [](const DelegatePtr& d) {
            if (d) d->clear();
        });
    lua::ClassBuilder<OrnHostCall>(L, "", "OrnHostCall").base<HostObject>();
}

void registerEvents(lua_State* L) {
    lua::enumeration(L, kModule, "OrnEventType",
                     {{"event_string", 1}, {"event_logic", 2}, {"event_SplashScreenIsEnd", 3},
                      {"event_FileCopyIsEnd", 4}, {"event_AssetsUpgradeIsEnd", 5}, {"event_Game_Start", 6},
                      {"event_Game_Reset", 7}, {"event_Game_Pause", 8}, {"event_Game_Resume", 9},
                      {"event_Game_Exit", 10}, {"event_Game_Enter", 11}, {"event_Game_Leave", 12},
                      {"event_UI_Open", 13}, {"event_UI_Close", 14}, {"event_UI_OnFouce", 15},
                      {"event_UI_LoseFouce", 16}, {"event_World_BeginEnterWorld", 17},
                      {"event_World_LoadProgress", 18}, {"event_World_EnterWorld", 19},
                      {"event_World_LeaveWorld", 20}, {"event_NetworkConnect_OK", 21},
                      {"event_NetworkConnect_Error", 22}});
    using Listener = std::shared_ptr<OrnEventListener>;
    lua::ClassBuilder<OrnEventListener>(L, kModule, "OrnEventListener")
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
    lua::StaticClassBuilder(L, kModule, "OrnEventManager")
        .overloads("addListener",
                   [](int32_t id, const EventTag& tag, const DelegatePtr& call) {
                       return OrnEventManager::addListener(id, tag, call);
                   },
                   [](const Listener& data) { OrnEventManager::addListener(data); })
        .overloads("removeListener", [](const Listener& data) { return OrnEventManager::removeListener(data); },
                   [](int32_t id, const EventTag& tag) { return OrnEventManager::removeListener(id, tag); })
        .staticMethod("findEventList",
                      [](int32_t id) -> std::optional<std::vector<Listener>> {
                          auto* list = OrnEventManager::findEventList(id);
                          if (!list) return std::nullopt;
                          return *list;
                      })
        .staticMethod("findEventData",
                      [](int32_t id, const EventTag& tag) { return OrnEventManager::findEventData(id, tag); })
        .staticMethod("postEvent",
                      [](int32_t id, const Values& parms) { OrnEventManager::postEvent(id, parms); })
        .staticMethod("clear", &OrnEventManager::clear);
}

// Lua numbers carry no width: getBytes is the 32-bit form, the other widths have names.
void registerUtilities(lua_State* L) {
    using Bytes = std::vector<uint8_t>;
    lua::StaticClassBuilder(L, kModule, "OrnUtility")
        .staticMethod("getBytes", [](int32_t s, bool asc) { return OrnUtility::getBytes(s, asc); })
        .staticMethod("getShortBytes", [](int16_t s, bool asc) { return OrnUtility::getBytes(s, asc); })
        .staticMethod("getLongBytes", [](int64_t s, bool asc) { return OrnUtility::getBytes(s, asc); })
        .staticMethod("getFloatBytes", [](float s, bool asc) { return OrnUtility::getBytes(s, asc); })
        .staticMethod("getShort", [](const Bytes& b, bool asc) { return OrnUtility::getShort(b, asc); })
        .staticMethod("getInt", [](const Bytes& b, bool asc) { return OrnUtility::getInt(b, asc); })
        .staticMethod("getLong", [](const Bytes& b, bool asc) { return OrnUtility::getLong(b, asc); })
        .staticMethod("getFloat", [](const Bytes& b, bool asc) { return OrnUtility::getFloat(b, asc); })
        .staticMethod("MD5Encrypt", [](const std::string& s) { return OrnUtility::MD5Encrypt(s); })
        .staticMethod("GetMD5HashFromFile", &OrnUtility::GetMD5HashFromFile);
    lua::StaticClassBuilder(L, kModule, "OrnPlatformUtility")
        .staticMethod("init", &OrnPlatformUtility::init)
        .staticMethod("getVersion", &OrnPlatformUtility::getVersion)
        .staticMethod("getPlatformName", &OrnPlatformUtility::getPlatformName)
        .staticMethod("getBundleIdentifier", &OrnPlatformUtility::getBundleIdentifier)
        .staticMethod("getCompanyName", &OrnPlatformUtility::getCompanyName)
        .staticMethod("getProductName", &OrnPlatformUtility::getProductName)
        .staticMethod("getPhoneModel", &OrnPlatformUtility::getPhoneModel)
        .staticMethod("installApp", &OrnPlatformUtility::installApp);
}

}  // namespace

void registerCoreClasses(lua_State* L) {
    registerCallbacks(L);
    registerEvents(L);
    registerUtilities(L);
    registerRegistry(L);
    registerSettings(L);
    registerLog(L);
    registerApp(L);
}

}  // namespace orn
