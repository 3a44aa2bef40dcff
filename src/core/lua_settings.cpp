// Lua glue of the framework core: settings, log and lifecycle facade; no logic here.

#include "core/app.h"
#include "core/config.h"
#include "core/log.h"
#include "core/lua_core.h"
#include "core/path.h"
#include "core/platform.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "lua/class_builder.h"
#include "lua/enumeration.h"
#include "lua/static_class_builder.h"
#include "script/script_modules.h"
#include "script/value_stack.h"

namespace orn::core_glue {

namespace {}  // namespace

// Binds configuration, platform and path statics. Fields are given by address, not by value, so
// renaming a C++ member breaks the build here, while changing the quoted name breaks scripts
// instead.
void registerSettings(lua_State* L) {
    // isDebug also switches host output: the registry logs registering, unregistering and clearing
    // only while it is true, and OrnModule its "Script Init Done" line. _SCRIPT_CONTAINER_NAME_ is
    // used by OrnModule both to attach and to release a table, so it should not change between the
    // two.
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnConfig")
        .staticField("isDebug", &OrnConfig::isDebug)
        .staticField("isDebugAssets", &OrnConfig::isDebugAssets)
        .staticField("isDebugNetWork", &OrnConfig::isDebugNetWork)
        .staticField("isDebugNetWorkInDeep", &OrnConfig::isDebugNetWorkInDeep)
        .staticField("isDebugNetWorkFieldValues", &OrnConfig::isDebugNetWorkFieldValues)
        .staticField("_SDCARD_ASSETS_NAME", &OrnConfig::_SDCARD_ASSETS_NAME)
        .staticField("_ASSETS_LIFE_TIME", &OrnConfig::_ASSETS_LIFE_TIME)
        .staticField("_ASSETS_UNLOAD_FALSE_WHEN_LOADED_", &OrnConfig::_ASSETS_UNLOAD_FALSE_WHEN_LOADED_)
        .staticField("_SCRIPT_BEHAVIOUR_NAME_", &OrnConfig::_SCRIPT_BEHAVIOUR_NAME_)
        .staticField("_SCRIPT_CONTAINER_NAME_", &OrnConfig::_SCRIPT_CONTAINER_NAME_);
    // Script code must use the spelling MODULE_SCTIPT, since the quoted string is the name it
    // sees.
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnConfig_Module")
        .staticField("MODULE_ASSETSMANAGER", &OrnConfig_Module::MODULE_ASSETSMANAGER)
        .staticField("MODULE_THREAD", &OrnConfig_Module::MODULE_THREAD)
        .staticField("MODULE_SCTIPT", &OrnConfig_Module::MODULE_SCTIPT);
    // These hold the method names looked up in script tables. OrnModule uses four of them:
    // _onInit_ref_ on attach, _onRemove_ref_ on attach and release, _onReset_ref_ on reset and
    // _onMessage_ref_ for messages.
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnConfig_Script")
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
    // targetPlatform is bound as a field and setTargetPlatform as a separate function; the two are
    // distinct entries for scripts.
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnPlatform")
        .staticField("JaveClassName", &OrnPlatform::JaveClassName)
        .staticField("JaveUtilityClassName", &OrnPlatform::JaveUtilityClassName)
        .staticField("targetPlatform", &OrnPlatform::targetPlatform)
        .staticField("useJit", &OrnPlatform::useJit)
        .staticField("isEditorMode", &OrnPlatform::isEditorMode)
        .staticMethod("setTargetPlatform", &OrnPlatform::setTargetPlatform);
    using P = OrnPlatform::PlatformName;
    // Nested under the class registered just above by a path written out by hand, so renaming that
    // class means editing this string too. The casts keep the numbers equal to the C++
    // enumerators.
    lua::enumeration(
        L, "OrnFramework.OrnPlatform", "PlatformName",
        {{"Android", int(P::Android)}, {"Ios", int(P::Ios)}, {"Window", int(P::Window)}, {"Mac", int(P::Mac)}});
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnPath")
        .staticField("settingSavePath", &OrnPath::settingSavePath)
        .staticField("persistentDataPath", &OrnPath::persistentDataPath)
        .staticField("streamingAssetsPath", &OrnPath::streamingAssetsPath)
        .staticField("dataPath", &OrnPath::dataPath)
        .staticMethod("init", &OrnPath::init);
}

// Binds the three log functions and their category enum. The message is a Value, so scripts are
// not limited to passing strings.
void registerLog(lua_State* L) {
    using T = OrnLog::LogType;
    // Makes the category optional: a call with only a message is logged as T::None. The lambdas
    // below capture this helper by copy, because they are called after this function has returned
    // and a reference would dangle.
    auto type = [](std::optional<T> t) { return t.value_or(T::None); };
    // colorArray is rebuilt as a fresh vector on each read and has no setter, so editing the
    // result in a script leaves the host's array untouched.
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnLog")
        .staticMethod("Log", [type](const Value& m, std::optional<T> t) { OrnLog::Log(m, type(t)); })
        .staticMethod("LogWarning", [type](const Value& m, std::optional<T> t) { OrnLog::LogWarning(m, type(t)); })
        .staticMethod("LogError", [type](const Value& m, std::optional<T> t) { OrnLog::LogError(m, type(t)); })
        .staticProperty("colorArray",
                        [] { return std::vector<std::string>(OrnLog::colorArray.begin(), OrnLog::colorArray.end()); });
    // Unlike PlatformName, these are literals, 0 to 10, not casts from the C++ enum. Reordering
    // OrnLog::LogType does not update them, so both have to be changed together.
    lua::enumeration(L, "OrnFramework.OrnLog", "LogType",
                     {{"None", 0},
                      {"Assets", 1},
                      {"Network", 2},
                      {"Object", 3},
                      {"Script", 4},
                      {"UI", 5},
                      {"World", 6},
                      {"Sound", 7},
                      {"Game", 8},
                      {"Download", 9},
                      {"Other", 10}});
}

// Binds the application's lifecycle functions and its two static fields.
void registerApp(lua_State* L) {
    // The functions are bound without wrappers, so their parameters and return values are exactly
    // what scripts deal with; changing a signature in OrnApp changes the script interface.
    lua::StaticClassBuilder(L, kFrameworkModule, "OrnApp")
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

}  // namespace orn::core_glue
