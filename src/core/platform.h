#pragma once
// Platform settings: which target the host runs as, and the Android-side bridge classes.

#include <cstdint>
#include <string>

namespace orn {

struct OrnPlatform {
    enum class PlatformName : int32_t { Android = 0, Ios = 1, Window = 2, Mac = 3 };

    // Fully qualified Android-side Java classes; the Java package is a build setting.
    static std::string JaveClassName;
    static std::string JaveUtilityClassName;
    static inline PlatformName targetPlatform = PlatformName::Window;
    // Declared for the scripts; nothing in the host reads it.
    static inline bool useJit = false;
    // The engine's editor flag, read at static initialisation.
    static bool isEditorMode;

    static void setTargetPlatform(PlatformName n) { targetPlatform = n; }
};

}  // namespace orn
