#pragma once
// The channel login and payment SDK as the host sees it: its result objects and the one
// listener it reports to. On a device the SDK raises the callbacks; in headless runs
// scripts and tests raise them through ChannelSDK::raise.

#include <string>

#include "core/value.h"

namespace orn::platform {

// Tokens are credentials: nothing here is ever written to the log.
struct ChannelSDKUser : HostObject {
    std::string userId, userName, token, timeStamp, errorText;
};
struct ChannelSDKError : HostObject {
    std::string text;
};
struct ChannelSDKPayResult : HostObject {
    std::string orderId, gameOrderId, extraParam;
};

// The SDK's callbacks, in the SDK's order.
class IChannelSDKListener {
public:
    virtual ~IChannelSDKListener() = default;
    virtual void onInitSuccess() = 0;
    virtual void onInitFailed(const std::shared_ptr<ChannelSDKError>& error) = 0;
    virtual void onLoginSuccess(const std::shared_ptr<ChannelSDKUser>& user) = 0;
    virtual void onLoginSuccessDetail(const std::string& userJson) = 0;
    virtual void onSwitchAccountSuccess(const std::shared_ptr<ChannelSDKUser>& user) = 0;
    virtual void onLoginFailed(const std::shared_ptr<ChannelSDKError>& error) = 0;
    virtual void onLogoutSuccess() = 0;
    virtual void onSuccess(const std::string& text) = 0;
    virtual void onFailed(const std::string& text) = 0;
    virtual void onSwitchAccountFailed() = 0;
    virtual void onSwitchAccountCancel() = 0;
    virtual void onPaySuccess(const std::shared_ptr<ChannelSDKPayResult>& result) = 0;
    virtual void onPayFailed(const std::shared_ptr<ChannelSDKPayResult>& result) = 0;
    virtual void onPayCancel(const std::shared_ptr<ChannelSDKPayResult>& result) = 0;
    virtual void onExitSuccess() = 0;
    virtual void onConfigurationChanged(const std::string& text) = 0;
};

class ChannelSDK {
public:
    // The one listener; null to detach.
    static void setListener(IChannelSDKListener* listener) { sListener = listener; }
    static IChannelSDKListener* listener() { return sListener; }
    // Raises the callback named as in IChannelSDKListener with `arg` (a result object or a
    // text, as the callback takes). False when no listener is set or the name or argument
    // does not fit.
    static bool raise(const std::string& callback, const Value& arg);

private:
    static inline IChannelSDKListener* sListener = nullptr;
};

}  // namespace orn::platform
