#pragma once
// The Java side over JNI, as an Android build runs it (and the tests, against a desktop
// JVM). Every call runs in its own local frame, so class and object handles are released
// on every path; a pending Java exception becomes a JavaException with the throwable's
// text, after the exception is cleared.
//
// Classes are looked up through the class loader that was current when the side was made
// (in JNI_OnLoad that is the loader of the app that loaded the library), never through
// FindClass at call time: a thread without a Java frame (a native game loop, a thread the
// side attached) would search the system loader, which does not hold the app's classes.

#include <memory>
#include <string>

#include <jni.h>

#include "platform/java_side.h"

#ifndef ORN_JAVA_PLAYER_CLASS
#define ORN_JAVA_PLAYER_CLASS "com.orn.engine.OrnPlayer"
#endif

namespace orn::platform {

class JniJavaSide : public JavaSide {
public:
    // Class names with dots; the field and method types in JNI form.
    struct Names {
        // The engine's player class: its static field "currentActivity" and the native
        // static SendMessage(String, String, String) (a build setting).
        std::string playerClass = ORN_JAVA_PLAYER_CLASS;
        std::string activityType = "Landroid/app/Activity;";
        std::string windowType = "Landroid/view/Window;";
        std::string layoutParamsType = "Landroid/view/WindowManager$LayoutParams;";
        // The host's Java classes (src/platform/java): the Runnable whose native
        // runHost(long) is ours, and the channel SDK's way back into the host.
        std::string runnableClass = "com.orn.engine.OrnHostRunnable";
        std::string channelEventsClass = "com.orn.engine.OrnChannelSDKEvents";
    };

    // Keeps the loader of the calling context and registers the natives: the player
    // class's SendMessage, which posts to engine::SendMessage, the runnable's runHost and
    // OrnChannelSDKEvents.raise. A failure throws.
    JniJavaSide(JavaVM* vm, Names names);
    ~JniJavaSide() override;

    // The library's entry (JNI_OnLoad): makes the side with the default names and installs
    // it. False, with the reason in the log, when the Java side's classes are not there.
    static bool installFromLoad(JavaVM* vm);

    JavaResult callStatic(const std::string& className, const std::string& method, const JavaArgs& args,
                          JavaType result) override;
    void callActivity(const std::string& method, const JavaArgs& args) override;
    void runOnUiThread(std::function<void()> body) override;
    void setWindowBrightness(float value) override;

    // The JNI signature of a method taking `args` and returning `result`.
    static std::string signature(const JavaArgs& args, JavaType result);

    struct Classes;

private:
    JavaVM* mVm;
    Names mNames;
    // Shared with the bodies sent to the UI thread, which may outlive this side.
    std::shared_ptr<Classes> mClasses;
};

}  // namespace orn::platform
