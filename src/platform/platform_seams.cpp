/*
 * Connects the platform layer to the core at boot and cuts its ties to scripts at shutdown. The
 * core calls through the hooks in OrnHostSeams, which must be filled before it uses them; the
 * finalizer of the closing Lua state triggers the release.
 */
#include "platform/platform_seams.h"

#include "core/host_seams.h"
#include "core/log.h"
#include "engine/scene/scene_object.h"
#include "platform/application_listener.h"
#include "platform/channel_sdk.h"
#include "platform/ifly_sdk_iat.h"
#include "platform/java_side.h"
#include "platform/local_push.h"
#include "platform/platform_listener.h"
#include "platform/voice_recorder.h"

namespace orn::platform {

void installPlatformSeams() {
    OrnHostSeams::createPlatformListener = [] { OrnPlatformListener::init(); };
    OrnHostSeams::addPlatformListener = [](engine::SceneObject& app) { app.addComponent<PlatformListener>(); };
    OrnHostSeams::addApplicationListener = [](engine::SceneObject& own) { own.addComponent<ApplicationListener>(); };
    OrnHostSeams::localPushPause = [](bool paused) { LocalPush::OnApplicationPause(paused); };
    OrnHostSeams::androidExit = [] {
        try {
            // The activity is called on the UI thread. The catch covers a JavaException that comes
            // out of runOnUiThread, which is logged and goes no further.
            JavaSide::current().runOnUiThread([] { JavaSide::current().callActivity("Exit", {}); });
        } catch (const JavaException& e) {
            OrnLog::LogError(std::string("Exit: ") + e.what());
        }
    };
}

void releaseScriptReferences() {
    // Each delegate is cleared before the map lets go of it, because another holder of the same
    // pointer would otherwise keep a live callback.
    for (auto& [code, call] : OrnPlatformListener::mDelegates)
        if (call) call->clear();
    OrnPlatformListener::mDelegates.clear();
    OrnDelegate::safeClear(iFlySDK_IAT::onSucc);
    OrnDelegate::safeClear(iFlySDK_IAT::onFail);
    OrnDelegate::safeClear(LocalPush::NotifyDelegate);
    VoiceRecorder::reset();
    if (auto listener = ApplicationListener::instance()) listener->unbind();
    ChannelSDK::setListener(nullptr);
    ChannelSDK::setEventTarget({});
}

}  // namespace orn::platform
