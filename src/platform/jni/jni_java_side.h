#pragma once
// The Java side over JNI, as an Android build runs it (and the tests, against a desktop
// JVM). Every call runs in its own local frame, so class and object handles are released
// on every path; a pending Java exception becomes a JavaException with the throwable's
// text, after the exception is cleared.

#include <string>

#include <jni.h>

#include "platform/java_side.h"

namespace orn::platform {

class JniJavaSide : public JavaSide {
public:
    // Class names with dots; the field and method types in JNI form.
    struct Names {
        std::string playerClass = "com.unity3d.player.UnityPlayer";
        std::string activityType = "Landroid/app/Activity;";
        std::string windowType = "Landroid/view/Window;";
        std::string layoutParamsType = "Landroid/view/WindowManager$LayoutParams;";
        // The host's Runnable (OrnHostRunnable.java); its native runHost(long) is ours.
        std::string runnableClass = "com.orn.engine.OrnHostRunnable";
    };

    // Registers the natives: the player class's static SendMessage(String, String, String),
    // which posts to engine::SendMessage, and the runnable's runHost. A failure throws.
    JniJavaSide(JavaVM* vm, Names names);

    JavaResult callStatic(const std::string& className, const std::string& method, const JavaArgs& args,
                          JavaType result) override;
    void callActivity(const std::string& method, const JavaArgs& args) override;
    void runOnUiThread(std::function<void()> body) override;
    void setWindowBrightness(float value) override;

    // The JNI signature of a method taking `args` and returning `result`.
    static std::string signature(const JavaArgs& args, JavaType result);

private:
    JNIEnv* env() const;

    JavaVM* mVm;
    Names mNames;
};

}  // namespace orn::platform
