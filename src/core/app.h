#pragma once
// The static lifecycle facade: boot, per-frame drive, pause/resume/reset and release. All
// lifecycle news reaches the scripts as ("OrnApp", verb) messages through the script manager.

#include <memory>
#include <string>

#include "core/platform.h"

namespace orn {
namespace engine {
class SceneObject;
class Behaviour;
}  // namespace engine
class IOrnScripts;

struct OrnApp {
    // The scene object that carries the boot component, and the component; null before
    // boot and after release.
    static inline std::shared_ptr<engine::SceneObject> appSceneObject;
    static inline std::shared_ptr<engine::Behaviour> behaviour;

    static bool gameInit(const std::shared_ptr<engine::Behaviour>& root, OrnPlatform::PlatformName targetPlatform);
    static void gameReset();
    static void gamePause();
    static void gameInput();
    static void gameResume();
    static void gameRelease();
    static void gameUpdate();
    static void gameLateUpdate();

    // The registered script manager, or null.
    static std::shared_ptr<IOrnScripts> scripts();
    // Posts ("OrnApp", verb) to the scripts; nothing when no script manager is registered.
    static void post(const std::string& verb);
};

}  // namespace orn
