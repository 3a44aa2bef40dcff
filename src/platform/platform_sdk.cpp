/*
 * Forwards SDK operations to static Java methods and gives the outcome to the module's script.
 * Each operation goes through call, which passes a non-empty answer to that operation's own script
 * method and turns a null or empty one into a standard reply for onSDKCallBack. Yes-or-no
 * questions go through query, and the remaining getters return Java's string directly.
 */
#include "platform/platform_sdk.h"

#include <algorithm>
#include <stdexcept>

#include "core/platform.h"
#include "platform/java_arguments.h"
#include "platform/java_side.h"

namespace orn::platform {

// The name is inserted without escaping, so it must contain no quote or backslash. For "pay" the
// result is {"mod":"pay", "rs":1}.
std::string OrnPlatformSDK::emptyReply(const std::string& mod) { return "{\"mod\":\"" + mod + "\", \"rs\":1}"; }

void OrnPlatformSDK::call(const std::string& method, const Values& parm, const std::string& scriptMethod,
                          const std::string& mod) {
    // The method name also goes to toJavaArgs along with the values to convert.
    auto answer = javaStringOrNull(OrnPlatform::JaveClassName, method, toJavaArgs(parm, method));
    if (!answer || answer->empty()) {
        onSDKCallBack(emptyReply(mod));
        return;
    }
    // The script method gets the module's data first and the answer second, the same shape
    // onSDKCallBack uses.
    callMethod(scriptMethod, {getData(), Value(*answer)});
}

void OrnPlatformSDK::initSDK() { call("initSDK", {}, "onInitSdk", "init"); }
void OrnPlatformSDK::loginSDK(const Values& parm) { call("loginSDK", parm, "onLoginSDK", "login"); }
void OrnPlatformSDK::logoutSDK(const Values& parm) { call("logoutSDK", parm, "onLogoutSDK", "logout"); }
void OrnPlatformSDK::pay(const Values& parm) { call("pay", parm, "onPay", "pay"); }
void OrnPlatformSDK::switchSDKAccount(const Values& parm) {
    // The reply name can differ from the Java method: here it is "switch".
    call("switchSDKAccount", parm, "onSwitchSDKAccount", "switch");
}
void OrnPlatformSDK::showUserCenter(const Values& parm) {
    call("showUserCenter", parm, "onShowUserCenter", "showUserCenter");
}
void OrnPlatformSDK::exitSDK(const Values& parm) { call("exitSDK", parm, "onExitSDK", "exit"); }
void OrnPlatformSDK::showToolButton(const Values& parm) {
    call("showToolButton", parm, "onShowToolButton", "showToolButton");
}

bool OrnPlatformSDK::query(const std::string& method) {
    auto answer = javaStringOrNull(OrnPlatform::JaveClassName, method);
    // A null answer becomes an empty text, matches neither word below and so throws; the message
    // then says 'null', which tells it from an empty answer.
    std::string text = answer ? *answer : std::string();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (text == "true") return true;
    if (text == "false") return false;
    throw std::runtime_error(method + ": '" + (answer ? *answer : "null") + "' is not a boolean");
}

bool OrnPlatformSDK::canSwitchAccount() { return query("canSwitchAccount"); }
std::string OrnPlatformSDK::getAppID() { return javaString(OrnPlatform::JaveClassName, "getAppID"); }
std::string OrnPlatformSDK::getAppKey() { return javaString(OrnPlatform::JaveClassName, "getAppKey"); }
bool OrnPlatformSDK::getIsLogined() { return query("getIsLogined"); }
bool OrnPlatformSDK::getIsSDKInited() { return query("getIsSDKInited"); }
std::string OrnPlatformSDK::getSDKInfo() { return javaString(OrnPlatform::JaveClassName, "getSDKInfo"); }

// Being virtual, this can be overridden, and call then sends its empty replies to the override.
void OrnPlatformSDK::onSDKCallBack(const std::string& jsonCode) {
    callMethod("onSDKCallBack", {getData(), Value(jsonCode)});
}

}  // namespace orn::platform
