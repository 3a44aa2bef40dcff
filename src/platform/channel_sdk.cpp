#include "platform/channel_sdk.h"

#include <functional>
#include <map>

namespace orn::platform {

bool ChannelSDK::raise(const std::string& callback, const Value& arg) {
    IChannelSDKListener* l = sListener;
    if (!l) return false;
    using L = IChannelSDKListener;
    auto user = arg.objectAs<ChannelSDKUser>();
    auto error = arg.objectAs<ChannelSDKError>();
    auto pay = arg.objectAs<ChannelSDKPayResult>();
    const std::string& text = arg.asString();
    const std::map<std::string, std::function<bool()>> table = {
        {"onInitSuccess", [&] { return l->onInitSuccess(), true; }},
        {"onInitFailed", [&] { return error && (l->onInitFailed(error), true); }},
        {"onLoginSuccess", [&] { return user && (l->onLoginSuccess(user), true); }},
        {"onLoginSuccessDetail", [&] { return l->onLoginSuccessDetail(text), true; }},
        {"onSwitchAccountSuccess", [&] { return user && (l->onSwitchAccountSuccess(user), true); }},
        {"onLoginFailed", [&] { return error && (l->onLoginFailed(error), true); }},
        {"onLogoutSuccess", [&] { return l->onLogoutSuccess(), true; }},
        {"onSuccess", [&] { return l->onSuccess(text), true; }},
        {"onFailed", [&] { return l->onFailed(text), true; }},
        {"onSwitchAccountFailed", [&] { return l->onSwitchAccountFailed(), true; }},
        {"onSwitchAccountCancel", [&] { return l->onSwitchAccountCancel(), true; }},
        {"onPaySuccess", [&] { return pay && (l->onPaySuccess(pay), true); }},
        {"onPayFailed", [&] { return pay && (l->onPayFailed(pay), true); }},
        {"onPayCancel", [&] { return pay && (l->onPayCancel(pay), true); }},
        {"onExitSuccess", [&] { return l->onExitSuccess(), true; }},
        {"onConfigurationChanged", [&] { return l->onConfigurationChanged(text), true; }},
    };
    auto found = table.find(callback);
    return found != table.end() && found->second();
}

}  // namespace orn::platform
