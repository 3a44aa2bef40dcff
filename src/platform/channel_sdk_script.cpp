/*
 * Connects the channel SDK's callbacks to a script module. init() adds a handler to the root scene
 * object and binds the module; the handler then registers itself as the SDK's listener and its
 * object as the event target. A posted callback arrives in receiveMessage(), goes through
 * ChannelSDK::raiseFromMessage() to the handler's own callback method, and from there through
 * forward() to the script method of the same name. fini() and onDestroy() take the binding down.
 */
#include "platform/channel_sdk_script.h"

#include "core/app.h"
#include "core/log.h"
#include "engine/scene/scene_object.h"

namespace orn::platform {

void ChannelSDKEventHandler::SetChannelSDKScritp(const std::shared_ptr<ChannelSDKScript>& script) {
    mChannelSDKScript = script;
    ChannelSDK::setListener(this);
    // Without a module the target is emptied, so Java's callbacks no longer come here, while the
    // handler remains the listener.
    ChannelSDK::setEventTarget(script ? sceneObject().name() : std::string());
}

void ChannelSDKEventHandler::onDestroy() {
    mChannelSDKScript.reset();
    // Another handler may have registered since; its listener and target must survive this one's
    // end.
    if (ChannelSDK::listener() == this) {
        ChannelSDK::setListener(nullptr);
        ChannelSDK::setEventTarget({});
    }
}

bool ChannelSDKEventHandler::receiveMessage(std::string_view method, const std::string& text) {
    if (method != ChannelSDK::eventMethod) return false;
    if (!ChannelSDK::raiseFromMessage(text)) OrnLog::LogWarning("ChannelSDK: a callback from Java fits no listener");
    // True even when no callback fitted: the message was meant for this handler and is used up.
    return true;
}

void ChannelSDKEventHandler::forward(const char* method, const Values& args) {
    // The local copy keeps the module alive through the call, even if the script runs fini() and
    // clears the member.
    if (auto script = mChannelSDKScript) script->callMethod(method, args);
}

void ChannelSDKEventHandler::onInitSuccess() { forward("onInitSuccess", {}); }
void ChannelSDKEventHandler::onInitFailed(const std::shared_ptr<ChannelSDKError>& e) { forward("onInitFailed", {e}); }
void ChannelSDKEventHandler::onLoginSuccess(const std::shared_ptr<ChannelSDKUser>& u) {
    forward("onLoginSuccess", {u});
}
void ChannelSDKEventHandler::onLoginSuccessDetail(const std::string& json) { forward("onLoginSuccessDetail", {json}); }
void ChannelSDKEventHandler::onSwitchAccountSuccess(const std::shared_ptr<ChannelSDKUser>& u) {
    forward("onSwitchAccountSuccess", {u});
}
void ChannelSDKEventHandler::onLoginFailed(const std::shared_ptr<ChannelSDKError>& e) { forward("onLoginFailed", {e}); }
void ChannelSDKEventHandler::onLogoutSuccess() { forward("onLogoutSuccess", {}); }
void ChannelSDKEventHandler::onSwitchAccountFailed() { forward("onSwitchAccountFailed", {}); }
void ChannelSDKEventHandler::onSwitchAccountCancel() { forward("onSwitchAccountCancel", {}); }
void ChannelSDKEventHandler::onPaySuccess(const std::shared_ptr<ChannelSDKPayResult>& r) {
    forward("onPaySuccess", {r});
}
void ChannelSDKEventHandler::onPayFailed(const std::shared_ptr<ChannelSDKPayResult>& r) { forward("onPayFailed", {r}); }
void ChannelSDKEventHandler::onPayCancel(const std::shared_ptr<ChannelSDKPayResult>& r) { forward("onPayCancel", {r}); }
void ChannelSDKEventHandler::onExitSuccess() { forward("onExitSuccess", {}); }
void ChannelSDKEventHandler::onConfigurationChanged(const std::string& text) {
    forward("onConfigurationChanged", {text});
}

void ChannelSDKScript::init() {
    auto root = OrnApp::appSceneObject;
    // Without a root nothing is bound or registered, so init() can be called again later.
    if (!root) return;
    auto handler = root->addComponent<ChannelSDKEventHandler>();
    if (handler) handler->SetChannelSDKScritp(std::dynamic_pointer_cast<ChannelSDKScript>(shared_from_this()));
    register_("ChannelSDKScript");
}

void ChannelSDKScript::fini() {
    // The component stays on the root; it only loses its module.
    if (auto root = OrnApp::appSceneObject)
        if (auto handler = root->getComponent<ChannelSDKEventHandler>()) handler->SetChannelSDKScritp(nullptr);
    unregister();
}

}  // namespace orn::platform
