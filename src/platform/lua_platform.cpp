// Lua glue of the platform layer; no logic here.

#include "platform/lua_platform.h"

#include <cmath>

#include "core/behaviour.h"
#include "lua/class_builder.h"
#include "lua/enumeration.h"
#include "lua/static_class_builder.h"
#include "platform/application_listener.h"
#include "platform/channel_sdk.h"
#include "platform/channel_sdk_script.h"
#include "platform/ifly_sdk_iat.h"
#include "platform/java_stand_in.h"
#include "platform/local_push.h"
#include "platform/platform_listener.h"
#include "platform/platform_sdk.h"
#include "platform/platform_seams.h"
#include "platform/tools.h"
#include "platform/voice_recorder.h"
#include "script/script_modules.h"
#include "script/value_stack.h"

namespace orn {

namespace {

using namespace platform;
// The game's own components and services sit in the global table; the channel SDK and
// the Java side's stand-in in modules of their own.
constexpr const char* kGlobal = "";
// Scripts look these module names up as spelled here, so changing one breaks every script that
// uses the module.
constexpr const char* kChannel = "ChannelSDK";
constexpr const char* kAndroid = "OrnAndroid";
using Bytes = std::vector<uint8_t>;

// Scripts give times as seconds since 1970 (os.time()).
LocalPush::Clock::time_point fromSeconds(double seconds) {
    // A time that is NaN or infinite counts as 0, the clock's epoch, because converting such a
    // double to an integer tick count is undefined. Finite times lose whatever is finer than one
    // tick: with microsecond ticks, 1.5 becomes 1500000.
    return LocalPush::Clock::time_point(std::chrono::duration_cast<LocalPush::Clock::duration>(
        std::chrono::duration<double>(std::isfinite(seconds) ? seconds : 0)));
}

// Closing the state collects this sentinel; its finalizer drops the platform's script
// callbacks so that nothing calls into a closed state.
int releaseOnClose(lua_State*) {
    // Lua runs this from lua_close before it frees the state, so the state still exists while the
    // callbacks are dropped. The 0 returned tells Lua that no results were pushed.
    releaseScriptReferences();
    return 0;
}

// Leaves the Lua stack as it found it. Call it once per state: a second call would replace the
// registry entry, and the first sentinel, now garbage, would run its finalizer while scripts still
// use their callbacks.
void installCloseSentinel(lua_State* L) {
    // Only the address of this byte matters, as a registry key that no other code can hit by
    // chance. It is static so that the address stays valid and the same for the life of the
    // process.
    static const char key = 0;
    // The key goes on the stack before the value, since lua_rawset at the end expects the key just
    // below the top and the value on top, and pops both.
    lua_pushlightuserdata(L, const_cast<char*>(&key));
    // A full userdata is needed because it can have a metatable of its own, while light userdata
    // all share one. Its single byte is never read.
    lua_newuserdata(L, 1);
    lua_newtable(L);
    lua_pushcfunction(L, releaseOnClose);
    // The finalizer has to be in the metatable before lua_setmetatable runs: newer Lua versions
    // mark an object for finalization at that moment and ignore a __gc added later.
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    // The registry holds a strong reference, so the sentinel cannot be collected before the state
    // closes.
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Fills the null mark, text, number and flag from one script value, so that a single setAnswer
// call serves Java methods of different scalar return types. For the string "true" the text is
// "true" and the flag is set; for the string "1" the flag stays false.
JavaStandIn::Answer scalarAnswer(const Value& v) {
    JavaStandIn::Answer a;
    a.value.isNull = v.isNil();
    // Nil gives an empty text, with isNull telling it apart from a real empty string. Strings are
    // taken unchanged, and other kinds go through toString.
    a.value.text = v.isNil() ? std::string() : v.isString() ? v.asString() : v.toString();
    a.value.number = int32_t(v.asInteger());
    // Booleans are used directly. Otherwise only the exact lower-case string "true" sets the flag,
    // so "True" does not.
    a.value.flag = v.isBool() ? v.asBool() : v.asString() == "true";
    return a;
}

// Lets scripts play the Java side: they set the answer or error for a class and method name, then
// look at the calls that were made. An answer has to be set before the code under test makes its
// call.
void registerStandIn(lua_State* L) {
    auto standIn = [] { return JavaStandIn::shared(); };
    // Turns the arguments of a recorded call into script values, one for one and in the same
    // order.
    auto args = [](const JavaArgs& in) {
        Values out;
        for (const auto& a : in)
            std::visit(
                [&](const auto& x) {
                    using X = std::decay_t<decltype(x)>;
                    // Bytes become a string of the same length, zero bytes included, because the
                    // string is built from a range and not from a terminated text. The branch is
                    // chosen at compile time for each alternative, so a type added to JavaArgs
                    // must either construct a Value or get its own branch here.
                    if constexpr (std::is_same_v<X, Bytes>)
                        out.emplace_back(std::string(x.begin(), x.end()));
                    else
                        out.emplace_back(x);
                },
                a);
        return out;
    };
    // Each setter starts from a new Answer, so nothing of an earlier answer, such as its error
    // mark, leaks into the next. Lists have setters of their own because scalarAnswer fills only
    // the scalar parts.
    lua::StaticClassBuilder(L, kAndroid, "JavaStandIn")
        .staticMethod("setAnswer", [standIn](const std::string& cls, const std::string& method,
                                             const Value& v) { standIn()->setAnswer(cls, method, scalarAnswer(v)); })
        .staticMethod("setIntsAnswer",
                      [standIn](const std::string& cls, const std::string& method, const std::vector<int32_t>& v) {
                          // Only the integer list is filled. The text, number and flag keep their
                          // defaults, so this answer suits a Java method that returns an int
                          // array.
                          JavaStandIn::Answer a;
                          a.value.ints = v;
                          standIn()->setAnswer(cls, method, a);
                      })
        .staticMethod("setStringsAnswer",
                      [standIn](const std::string& cls, const std::string& method, const std::vector<std::string>& v) {
                          // As with the integers, only the string list is set and the scalar parts
                          // keep their defaults.
                          JavaStandIn::Answer a;
                          a.value.strings = v;
                          standIn()->setAnswer(cls, method, a);
                      })
        .staticMethod("setError",
                      [standIn](const std::string& cls, const std::string& method, const std::string& text) {
                          // Marks the answer as a throw and carries the text as its error; the
                          // value part stays at its defaults.
                          JavaStandIn::Answer a;
                          a.throws = true;
                          a.error = text;
                          standIn()->setAnswer(cls, method, a);
                      })
        .staticMethod("sendMessage", &JavaStandIn::sendMessage)
        .staticMethod("callCount",
                      [standIn](const std::string& cls, const std::string& method) {
                          // The container's unsigned size is cast to int, which gives scripts a
                          // plain integer; it is 0 when the method was not called.
                          return int(standIn()->callsTo(cls, method).size());
                      })
        .staticMethod("lastArgs",
                      [standIn, args](const std::string& cls, const std::string& method) {
                          // The list is kept in a local so that the last call's arguments stay
                          // alive while they are converted.
                          auto calls = standIn()->callsTo(cls, method);
                          // The check comes first because back() on an empty list is undefined. A
                          // method never called and one called without arguments both give an
                          // empty list, so a script that must tell them apart uses callCount.
                          return calls.empty() ? Values{} : args(calls.back().args);
                      })
        .staticProperty("windowBrightness", [standIn] { return standIn()->windowBrightness(); })
        .staticMethod("reset", [standIn] { standIn()->reset(); });
}

// Scripts call these functions by the quoted names, odd spellings such as IsEumlator included, so
// a C++ rename must leave the strings alone.
void registerTools(lua_State* L) {
    // Most entries bind the C++ function directly. NotifyMessage goes through a lambda because
    // scripts pass its time as a number of seconds, which fromSeconds turns into the clock's time
    // point. The list of default file names has only a getter, which reads the member at each
    // access.
    lua::StaticClassBuilder(L, kGlobal, "Tools")
        .staticProperty("MicroClientDefaultFileNames", [] { return Tools::MicroClientDefaultFileNames; })
        .staticMethod("GetBundleName", &Tools::GetBundleName)
        .staticMethod("GetDeviceLanguage", &Tools::GetDeviceLanguage)
        .staticMethod("GetDeviceId", &Tools::GetDeviceId)
        .staticMethod("GetChannelID", &Tools::GetChannelID)
        .staticMethod("GetChannelName", &Tools::GetChannelName)
        .staticMethod("GetAdChannelID", &Tools::GetAdChannelID)
        .staticMethod("GetBundleCode", &Tools::GetBundleCode)
        .staticMethod("GetVersionName", &Tools::GetVersionName)
        .staticMethod("GetMicPermission", &Tools::GetMicPermission)
        .staticMethod("GetNotifyPermission", &Tools::GetNotifyPermission)
        .staticMethod("GotoNotification", &Tools::GotoNotification)
        .staticMethod("PlayVibrateOnce", &Tools::PlayVibrateOnce)
        .staticMethod("GetCutoutRect", &Tools::GetCutoutRect)
        .staticMethod("IsEumlator", &Tools::IsEumlator)
        .staticMethod("OpenIm", &Tools::OpenIm)
        .staticMethod("DownloadAndInstall", &Tools::DownloadAndInstall)
        .staticMethod("GetPlatformType", &Tools::GetPlatformType)
        .staticMethod("GetHuaweiPushToken", &Tools::GetHuaweiPushToken)
        .staticMethod("DeleteHuaweiPushToken", &Tools::DeleteHuaweiPushToken)
        .staticMethod("CrashReportUpdate", &Tools::CrashReportUpdate)
        .staticMethod("CrashReportClear", &Tools::CrashReportClear)
        .staticMethod("CrashReportTestCrash", &Tools::CrashReportTestCrash)
        .staticMethod("CrashReportUserIdentifier", &Tools::CrashReportUserIdentifier)
        .staticMethod("GetCurrRealScreenSize", &Tools::GetCurrRealScreenSize)
        .staticMethod("GetMetaValue", &Tools::GetMetaValue)
        .staticMethod("GetPermissionList", &Tools::GetPermissionList)
        .staticMethod("IsAllowPermission", &Tools::IsAllowPermission)
        .staticMethod("RequestPermission", &Tools::RequestPermission)
        .staticMethod("RunSDKInit", &Tools::RunSDKInit)
        .staticMethod("channelVerifyRealName", &Tools::channelVerifyRealName)
        .staticMethod("SetBrightnessImpl", &Tools::SetBrightnessImpl)
        .staticMethod("ResumeBrightnessImpl", &Tools::ResumeBrightnessImpl)
        .staticMethod("PlayMovie", &Tools::PlayMovie)
        .staticMethod("SetNotifyDelegate", &Tools::SetNotifyDelegate)
        .staticMethod("NotifyMessage", [](int32_t id, const std::string& message, double time,
                                          int32_t mode) { Tools::NotifyMessage(id, message, fromSeconds(time), mode); })
        .staticMethod("SaveScreenToAlbum", &Tools::SaveScreenToAlbum)
        .staticMethod("GetInputPressure", &Tools::GetInputPressure)
        .staticMethod("IsMicroClientDefaultFile", &Tools::IsMicroClientDefaultFile)
        .staticMethod("ResetRealScreenSize", &Tools::ResetRealScreenSize)
        .staticMethod("GetSdkPlatform", &Tools::GetSdkPlatform)
        .staticMethod("IsArEnable", &Tools::IsArEnable)
        .staticMethod("IsMicroClient", &Tools::IsMicroClient)
        .staticMethod("GetPushToken", &Tools::GetPushToken)
        .staticMethod("RecordingAvailable", &Tools::RecordingAvailable)
        .staticMethod("IsRecording", &Tools::IsRecording)
        .staticMethod("RecordingExist", &Tools::RecordingExist)
        .staticMethod("BroadcastingAvailable", &Tools::BroadcastingAvailable)
        .staticMethod("IsBroadcasting", &Tools::IsBroadcasting)
        .staticMethod("RecordingStart", &Tools::RecordingStart)
        .staticMethod("RecordingStop", &Tools::RecordingStop)
        .staticMethod("RecordingPreview", &Tools::RecordingPreview)
        .staticMethod("BroadcastingStart", &Tools::BroadcastingStart)
        .staticMethod("BroadcastingStop", &Tools::BroadcastingStop)
        .staticMethod("GotoUrl", &Tools::GotoUrl)
        .staticMethod("SaveScreenToAlbumEx", &Tools::SaveScreenToAlbumEx);
    // Message needs the same conversion from seconds as Tools.NotifyMessage. NotifyDelegate is
    // bound by address, so scripts and C++ share one variable, and releaseScriptReferences clears
    // it when the state closes.
    lua::StaticClassBuilder(L, kGlobal, "LocalPush")
        .staticField("NotifyDelegate", &LocalPush::NotifyDelegate)
        .staticMethod("Message", [](int32_t id, const std::string& message, double time,
                                    int32_t mode) { LocalPush::Message(id, message, fromSeconds(time), mode); })
        .staticMethod("Clear", &LocalPush::Clear)
        .staticMethod("OnApplicationPause", &LocalPush::OnApplicationPause);
    // SuccCallback and FailCallback are the functions PlatformListener calls with the text sent
    // from Java, so a script can drive the same result path itself. The delegates onSucc and
    // onFail are dropped when the state closes.
    lua::StaticClassBuilder(L, kGlobal, "iFlySDK_IAT")
        .staticField("onSucc", &iFlySDK_IAT::onSucc)
        .staticField("onFail", &iFlySDK_IAT::onFail)
        .staticMethod("Run", &iFlySDK_IAT::Run)
        .staticMethod("SuccCallback", &iFlySDK_IAT::SuccCallback)
        .staticMethod("FailCallback", &iFlySDK_IAT::FailCallback);
}

// Recording state is also touched from outside the scripts: PlatformListener reports focus changes
// to OnApplicationFocusChanged, and closing the state resets the recorder.
void registerVoiceRecorder(lua_State* L) {
    // MaxLength and SamplteRate are data, so small lambdas turn them into getters. Clip, CanRecord
    // and IsRecording are passed as they are and run at each read, so a script reads them like
    // fields and gets the present state.
    lua::StaticClassBuilder(L, kGlobal, "VoiceRecorder")
        .staticProperty("MaxLength", [] { return VoiceRecorder::MaxLength; })
        .staticProperty("SamplteRate", [] { return VoiceRecorder::SamplteRate; })
        .staticProperty("Clip", &VoiceRecorder::Clip)
        .staticProperty("CanRecord", &VoiceRecorder::CanRecord)
        .staticProperty("IsRecording", &VoiceRecorder::IsRecording)
        .staticMethod("StartRecord", &VoiceRecorder::StartRecord)
        .staticMethod("EndRecord", &VoiceRecorder::EndRecord)
        .staticMethod("OnApplicationFocusChanged", &VoiceRecorder::OnApplicationFocusChanged)
        .staticMethod("Encode", &VoiceRecorder::Encode)
        .staticMethod("Decode", &VoiceRecorder::Decode)
        .staticMethod("ConvertClipToBuffer", &VoiceRecorder::ConvertClipToBuffer)
        .staticMethod("ConvertBufferToClip", &VoiceRecorder::ConvertBufferToClip)
        .staticMethod("ConvertByteToSbyte", &VoiceRecorder::ConvertByteToSbyte)
        .staticMethod("ConvertSbyteToByte", &VoiceRecorder::ConvertSbyteToByte);
}

// Registers the module that sends requests to the Java SDK together with the listeners that bring
// messages back, so a script can use both directions.
void registerSdk(lua_State* L) {
    // Adapts an operation that takes a list of values to a script method: the script's arguments
    // arrive as one ScriptArgs and its values are passed on whole. With it, pay called with two
    // arguments gets a list of two.
    auto sdkCall = [](void (OrnPlatformSDK::*op)(const Values&)) {
        // The member pointer is captured by value because the inner lambda outlives the call that
        // made it.
        return [op](OrnPlatformSDK& sdk, const ScriptArgs& p) { (sdk.*op)(p.values); };
    };
    // Operations with a parameter list go through sdkCall; initSDK and the queries take none and
    // are bound directly. A new operation that takes Values needs the wrapper too.
    lua::ClassBuilder<OrnPlatformSDK>(L, kFrameworkModule, "OrnPlatformSDK")
        .base<OrnModule>()
        .constructor<>()
        .method("initSDK", &OrnPlatformSDK::initSDK)
        .method("loginSDK", sdkCall(&OrnPlatformSDK::loginSDK))
        .method("logoutSDK", sdkCall(&OrnPlatformSDK::logoutSDK))
        .method("pay", sdkCall(&OrnPlatformSDK::pay))
        .method("switchSDKAccount", sdkCall(&OrnPlatformSDK::switchSDKAccount))
        .method("showUserCenter", sdkCall(&OrnPlatformSDK::showUserCenter))
        .method("exitSDK", sdkCall(&OrnPlatformSDK::exitSDK))
        .method("showToolButton", sdkCall(&OrnPlatformSDK::showToolButton))
        .method("canSwitchAccount", &OrnPlatformSDK::canSwitchAccount)
        .method("getAppID", &OrnPlatformSDK::getAppID)
        .method("getAppKey", &OrnPlatformSDK::getAppKey)
        .method("getIsLogined", &OrnPlatformSDK::getIsLogined)
        .method("getIsSDKInited", &OrnPlatformSDK::getIsSDKInited)
        .method("getSDKInfo", &OrnPlatformSDK::getSDKInfo)
        .method("onSDKCallBack", &OrnPlatformSDK::onSDKCallBack);
    // No constructor is bound: init creates the scene object and its component. Callbacks given to
    // addListener go into a static map, so they may be added before or after init.
    lua::ClassBuilder<OrnPlatformListener>(L, kFrameworkModule, "OrnPlatformListener")
        .base<OrnBehaviour>()
        .staticProperty("LISTENER_NAME", [] { return std::string(OrnPlatformListener::LISTENER_NAME); })
        .staticMethod("init", &OrnPlatformListener::init)
        .staticMethod("addListener", &OrnPlatformListener::addListener)
        .method("onPlatformFuncReceive", &OrnPlatformListener::onPlatformFuncReceive);
    // IsFocused is the very variable onApplicationFocus compares against. If it were set to false
    // while the app has focus, the next loss of focus would look like a repeat and be dropped.
    lua::ClassBuilder<PlatformListener>(L, kGlobal, "PlatformListener")
        .base<engine::Behaviour>()
        .staticField("IsFocused", &PlatformListener::IsFocused)
        .method("OnIatSuccMessage", &PlatformListener::OnIatSuccMessage)
        .method("OnIatFailMessage", &PlatformListener::OnIatFailMessage);
    // No constructor is bound, so scripts get the listener through instance(). That can be null,
    // as the check in releaseScriptReferences shows.
    lua::ClassBuilder<ApplicationListener>(L, kGlobal, "ApplicationListener")
        .base<engine::Behaviour>()
        .staticMethod("instance", &ApplicationListener::instance)
        .staticMethod("Log", &ApplicationListener::Log)
        .method("SetSctipt", &ApplicationListener::SetSctipt)
        .method("onConfigurationChanged", &ApplicationListener::onConfigurationChanged);
    // Unlike the listener above, this module can be constructed by a script, and init is a
    // separate call after that.
    lua::ClassBuilder<ApplicationListenerScript>(L, kGlobal, "ApplicationListenerScript")
        .base<OrnModule>()
        .constructor<>()
        .method("init", &ApplicationListenerScript::init);
}

// The data classes come first, then the enumerations, the SDK functions and the two classes that
// connect scripts to SDK events.
void registerChannelSdk(lua_State* L) {
    // Factory arguments are positional and optional, and an absent one becomes an empty string.
    // User("7", "n") has userId "7" and userName "n", with token, timeStamp and errorText empty.
    // Changing the order of the parameters would silently shift the values in existing script
    // calls.
    lua::ClassBuilder<ChannelSDKUser>(L, kChannel, "User")
        .base<HostObject>()
        .factory([](std::optional<std::string> id, std::optional<std::string> name, std::optional<std::string> token,
                    std::optional<std::string> time, std::optional<std::string> error) {
            auto u = std::make_shared<ChannelSDKUser>();
            u->userId = id.value_or(""), u->userName = name.value_or(""), u->token = token.value_or("");
            u->timeStamp = time.value_or(""), u->errorText = error.value_or("");
            return u;
        })
        .field("userId", &ChannelSDKUser::userId)
        .field("userName", &ChannelSDKUser::userName)
        .field("token", &ChannelSDKUser::token)
        .field("timeStamp", &ChannelSDKUser::timeStamp)
        .field("errorText", &ChannelSDKUser::errorText);
    // An Error made without a text holds an empty string.
    lua::ClassBuilder<ChannelSDKError>(L, kChannel, "Error")
        .base<HostObject>()
        .factory([](std::optional<std::string> text) {
            auto e = std::make_shared<ChannelSDKError>();
            e->text = text.value_or("");
            return e;
        })
        .field("text", &ChannelSDKError::text);
    // The SDK's order id comes before the game's own here, while an Order starts with the game's
    // id; swapping them raises no error, as both are strings.
    lua::ClassBuilder<ChannelSDKPayResult>(L, kChannel, "PayResult")
        .base<HostObject>()
        .factory([](std::optional<std::string> order, std::optional<std::string> gameOrder,
                    std::optional<std::string> extra) {
            auto r = std::make_shared<ChannelSDKPayResult>();
            r->orderId = order.value_or(""), r->gameOrderId = gameOrder.value_or(""),
            r->extraParam = extra.value_or("");
            return r;
        })
        .field("orderId", &ChannelSDKPayResult::orderId)
        .field("gameOrderId", &ChannelSDKPayResult::gameOrderId)
        .field("extraParam", &ChannelSDKPayResult::extraParam);
    // The amount and count are the fourth and fifth arguments. Order("g1", "p1", "Gem", 600) has
    // amount 600, count 1 and an empty extraParam.
    lua::ClassBuilder<ChannelSDKOrder>(L, kChannel, "Order")
        .base<HostObject>()
        .factory([](std::optional<std::string> gameOrder, std::optional<std::string> product,
                    std::optional<std::string> name, std::optional<int32_t> amount, std::optional<int32_t> count,
                    std::optional<std::string> extra) {
            auto o = std::make_shared<ChannelSDKOrder>();
            o->gameOrderId = gameOrder.value_or(""), o->productId = product.value_or("");
            // An order that names no count is for one piece, the only default here that is neither
            // zero nor empty. A count of 0 given explicitly is kept, since value_or acts only on
            // an absent value.
            o->productName = name.value_or(""), o->amount = amount.value_or(0), o->count = count.value_or(1);
            o->extraParam = extra.value_or("");
            return o;
        })
        .field("gameOrderId", &ChannelSDKOrder::gameOrderId)
        .field("productId", &ChannelSDKOrder::productId)
        .field("productName", &ChannelSDKOrder::productName)
        .field("amount", &ChannelSDKOrder::amount)
        .field("count", &ChannelSDKOrder::count)
        .field("extraParam", &ChannelSDKOrder::extraParam);
    // The level is the only number among the arguments and comes third; when absent it is 0, while
    // the other fields become empty strings.
    lua::ClassBuilder<ChannelSDKRole>(L, kChannel, "Role")
        .base<HostObject>()
        .factory([](std::optional<std::string> id, std::optional<std::string> name, std::optional<int32_t> level,
                    std::optional<std::string> server, std::optional<std::string> serverName) {
            auto r = std::make_shared<ChannelSDKRole>();
            r->roleId = id.value_or(""), r->roleName = name.value_or(""), r->roleLevel = level.value_or(0);
            r->serverId = server.value_or(""), r->serverName = serverName.value_or("");
            return r;
        })
        .field("roleId", &ChannelSDKRole::roleId)
        .field("roleName", &ChannelSDKRole::roleName)
        .field("roleLevel", &ChannelSDKRole::roleLevel)
        .field("serverId", &ChannelSDKRole::serverId)
        .field("serverName", &ChannelSDKRole::serverName);
    // The numbers are written out and not taken from the position in the list, so entries can be
    // added or reordered without changing existing values. They start at 1, so 0 names no
    // function.
    lua::enumeration(L, kChannel, "FunctionType",
                     {{"Exit", 1}, {"SwitchAccount", 2}, {"UserCenter", 3}, {"Logout", 4}, {"ToolBar", 5}});
    // Places run from top to bottom, left before right, from 1 to 6; 0 names no place.
    lua::enumeration(L, kChannel, "ToolBarPlace",
                     {{"TopLeft", 1},
                      {"TopRight", 2},
                      {"MiddleLeft", 3},
                      {"MiddleRight", 4},
                      {"BottomLeft", 5},
                      {"BottomRight", 6}});
    // The headless check in raise runs at each call, so the function exists on a device as well
    // but throws there before ChannelSDK::raise is reached. The last order, last role and tool bar
    // place are offered as properties, for a script to see what the SDK was last given.
    lua::StaticClassBuilder(L, kChannel, "")
        .staticMethod("raise",
                      [](const std::string& callback, std::optional<Value> arg) {
                          // A real SDK reports its own callbacks: a script may not invent one.
                          if (!JavaSide::current().headless())
                              throw std::runtime_error(
                                  "ChannelSDK.raise: only headless; the channel SDK reports "
                                  "its own callbacks");
                          // A missing argument is passed as a default-constructed Value, so
                          // ChannelSDK::raise gets one argument either way.
                          return ChannelSDK::raise(callback, arg.value_or(Value()));
                      })
        .staticMethod("pay", &ChannelSDK::pay)
        .staticMethod("submitRoleData", &ChannelSDK::submitRoleData)
        .staticMethod("isSupportFunction", &ChannelSDK::isSupportFunction)
        .staticMethod("showToolBar", &ChannelSDK::showToolBar)
        .staticMethod("hideToolBar", &ChannelSDK::hideToolBar)
        .staticField("payOutcome", &ChannelSDK::payOutcome)
        .staticMethod("setSupported", &ChannelSDK::setSupported)
        .staticProperty("lastOrder", &ChannelSDK::lastOrder)
        .staticProperty("lastRole", &ChannelSDK::lastRole)
        .staticProperty("toolBarPlace", &ChannelSDK::toolBarPlace)
        .staticMethod("reset", &ChannelSDK::reset);
    // No constructor is bound for this behaviour. The method name keeps its odd spelling because
    // scripts call it by that string.
    lua::ClassBuilder<ChannelSDKEventHandler>(L, kChannel, "ChannelSDKEventHandler")
        .base<engine::Behaviour>()
        .method("SetChannelSDKScritp", &ChannelSDKEventHandler::SetChannelSDKScritp);
    // Scripts construct this module themselves; init and fini are separate calls and not part of
    // construction.
    lua::ClassBuilder<ChannelSDKScript>(L, kChannel, "ChannelSDKScript")
        .base<OrnModule>()
        .constructor<>()
        .method("init", &ChannelSDKScript::init)
        .method("fini", &ChannelSDKScript::fini);
}

}  // namespace

// Call it once for each new state, for the reason given at installCloseSentinel. The sentinel goes
// in first, so callbacks are dropped at close even if a later registration throws. Lua finalizes
// userdata in reverse order at close, so the sentinel's turn comes after that of userdata created
// later.
void registerPlatformClasses(lua_State* L) {
    installCloseSentinel(L);
    registerStandIn(L);
    registerTools(L);
    registerVoiceRecorder(L);
    registerSdk(L);
    registerChannelSdk(L);
}

}  // namespace orn
