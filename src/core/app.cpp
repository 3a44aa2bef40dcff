#include "core/app.h"

#include <exception>

#include "core/config.h"
#include "core/host_seams.h"
#include "core/log.h"
#include "core/object.h"
#include "core/path.h"
#include "core/script_references.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/time.h"

namespace orn {

using LogType = OrnLog::LogType;

std::shared_ptr<IOrnScripts> OrnApp::scripts() {
    return std::dynamic_pointer_cast<IOrnScripts>(OrnObject::sGetObject(OrnConfig_Module::MODULE_SCTIPT));
}

void OrnApp::post(const std::string& verb) {
    // Lifecycle news exists only between boot and release, even with a manager registered early.
    if (!behaviour) return;
    if (auto s = scripts()) s->postMessage({Value("OrnApp"), Value(verb)});
}

bool OrnApp::gameInit(const std::shared_ptr<engine::Behaviour>& root, OrnPlatform::PlatformName targetPlatform) {
    OrnPlatform::setTargetPlatform(targetPlatform);
    appSceneObject = root ? root->sceneObjectPtr() : nullptr;
    behaviour = root;
    OrnPath::init();

    auto manager = scripts();
    if (!manager && OrnHostSeams::createDefaultScripts) {
        auto created = OrnHostSeams::createDefaultScripts();
        if (OrnObject::sRegister(OrnConfig_Module::MODULE_SCTIPT, created)) {
            manager = std::dynamic_pointer_cast<IOrnScripts>(created);
            OrnLog::Log("使用默认脚本管理器OrnScripts", LogType::Game);
        }
    }
    if (manager && manager->init()) {
        OrnHostSeams::call(OrnHostSeams::createPlatformListener);
        OrnLog::Log("ANDROID!!", LogType::Game);
        post("start");
        return true;
    }
    OrnLog::LogError("脚本初始化失败!!", LogType::Game);
    return false;
}

void OrnApp::gameReset() {
    OrnObject::sReset();
    post("reset");
}

void OrnApp::gamePause() { post("pause"); }
void OrnApp::gameInput() { post("input"); }
void OrnApp::gameResume() { post("resume"); }

void OrnApp::gameRelease() {
    // Release runs on quit and again when the boot component is destroyed; the line marks the
    // one that releases a booted game.
    if (OrnConfig::isDebug && (appSceneObject || behaviour)) OrnLog::LogWarning("卸载游戏!!", LogType::Game);
    if (auto manager = scripts()) {
        // The Lua state may already be gone (the engine does not order the quit
        // notifications); whatever the scripts do here, the manager and the registry must
        // still be cleared.
        auto logged = [](const auto& step) {
            try {
                step();
            } catch (const std::exception& e) {
                OrnLog::LogError(std::string("release: ") + e.what(), LogType::Game);
            }
        };
        logged([] { post("release"); });
        logged([&] { manager->clear(); });
    }
    OrnObject::sClear();
    appSceneObject.reset();
    behaviour.reset();
}

void OrnApp::gameUpdate() { OrnObject::sUpdate(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); }

void OrnApp::gameLateUpdate() { OrnObject::sLateUpdate(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); }

}  // namespace orn
