#pragma once
// ChannelSDKEventHandler sits on the root scene object as the channel SDK's listener and
// forwards each callback to the bound ChannelSDKScript module's script. The callbacks the
// Java side reports arrive as its messages (ChannelSDK::postFromJava).

#include <memory>

#include "core/module.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/send_message.h"
#include "platform/channel_sdk.h"

namespace orn::platform {

class ChannelSDKScript;

class ChannelSDKEventHandler : public engine::Behaviour, public engine::MessageReceiver, public IChannelSDKListener {
public:
    std::string_view typeName() const override { return "ChannelSDKEventHandler"; }
    // Stores the module (or none) and becomes the SDK's listener.
    void SetChannelSDKScritp(const std::shared_ptr<ChannelSDKScript>& script);
    void onDestroy() override;
    bool receiveMessage(std::string_view method, const std::string& text) override;

    void onInitSuccess() override;
    void onInitFailed(const std::shared_ptr<ChannelSDKError>& error) override;
    void onLoginSuccess(const std::shared_ptr<ChannelSDKUser>& user) override;
    void onLoginSuccessDetail(const std::string& userJson) override;
    void onSwitchAccountSuccess(const std::shared_ptr<ChannelSDKUser>& user) override;
    void onLoginFailed(const std::shared_ptr<ChannelSDKError>& error) override;
    void onLogoutSuccess() override;
    void onSuccess(const std::string& text) override {}
    void onFailed(const std::string& text) override {}
    void onSwitchAccountFailed() override;
    void onSwitchAccountCancel() override;
    void onPaySuccess(const std::shared_ptr<ChannelSDKPayResult>& result) override;
    void onPayFailed(const std::shared_ptr<ChannelSDKPayResult>& result) override;
    void onPayCancel(const std::shared_ptr<ChannelSDKPayResult>& result) override;
    void onExitSuccess() override;
    void onConfigurationChanged(const std::string& text) override;

private:
    void forward(const char* method, const Values& args);
    std::shared_ptr<ChannelSDKScript> mChannelSDKScript;
};

class ChannelSDKScript : public OrnModule {
public:
    // The handler on OrnApp.appSceneObject, bound to this module registered as
    // "ChannelSDKScript"; fini() undoes both.
    void init();
    void fini();
};

}  // namespace orn::platform
