#pragma once
// Calls from the application lifecycle into parts of the host that are built above the
// core (script manager, platform listeners, script handles, the Android side). Each is
// optional: an empty one is simply skipped, and the lifecycle uses none of their results.

#include <functional>
#include <memory>

#include "core/object.h"

namespace orn {
namespace engine {
class SceneObject;
}

struct OrnHostSeams {
    // Makes the default script manager (an OrnObject that implements IOrnScripts).
    static inline std::function<OrnObjectPtr()> createDefaultScripts;
    // Fills the delegate and binder proxies from the binding layer.
    static inline std::function<void()> installBindingProxies;
    static inline std::function<void()> enableCrashReporter;
    // The "Platform Listener" object made at the end of a successful boot.
    static inline std::function<void()> createPlatformListener;
    // Adds the platform listener component to the boot scene's "App" object.
    static inline std::function<void(engine::SceneObject& app)> addPlatformListener;
    // Adds the application listener component to the boot component's own object.
    static inline std::function<void(engine::SceneObject& own)> addApplicationListener;
    // Tells the local notification service that the application paused or resumed.
    static inline std::function<void(bool paused)> localPushPause;
    // Drops the script handles of engine objects destroyed since the last frame.
    static inline std::function<void()> removeDestroyedScriptHandles;
    // Asks the Android activity to close the app (its Java method "Exit" on the UI thread).
    static inline std::function<void()> androidExit;

    // Runs a seam when it is set.
    template <class F, class... A>
    static void call(const F& seam, A&&... args) {
        if (seam) seam(std::forward<A>(args)...);
    }
};

}  // namespace orn
