/*
 * Connects the engine's component callbacks to OrnApp: awake boots it, the two update callbacks
 * drive it each frame, and pause, quit and destruction are passed on. Host-specific work is
 * reached through OrnHostSeams, called at fixed points around those steps.
 */
#include "core/start.h"

#include <cstring>

#include "core/app.h"
#include "core/host_seams.h"
#include "engine/guid.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene/scene_object.h"

namespace orn {

void OrnStart::awake() {
    sceneObject().dontDestroyOnLoad();
    OrnHostSeams::call(OrnHostSeams::installBindingProxies);
    // shared_from_this() needs a component already owned by a shared_ptr, so this step can't move
    // into the constructor.
    mBooted = OrnApp::gameInit(std::static_pointer_cast<engine::Behaviour>(shared_from_this()), bootPlatform);
    OrnHostSeams::call(OrnHostSeams::enableCrashReporter);
    if (auto app = engine::SceneObject::find("App")) OrnHostSeams::call(OrnHostSeams::addPlatformListener, *app);

    // The first four bytes of a fresh GUID, little-endian.
    auto guid = engine::Guid::newGuid();
    // Each byte is widened before its shift, keeping the arithmetic unsigned: bytes 01 02 03 04
    // give 0x04030201.
    uint32_t seed = uint32_t(guid.bytes[0]) | uint32_t(guid.bytes[1]) << 8 | uint32_t(guid.bytes[2]) << 16 |
                    uint32_t(guid.bytes[3]) << 24;
    engine::Random::initState(static_cast<int32_t>(seed));

    OrnHostSeams::call(OrnHostSeams::addApplicationListener, sceneObject());
}

void OrnStart::update() {
    OrnApp::gameUpdate();
    if (engine::Input::getKeyDown(engine::KeyCode::Escape)) OrnHostSeams::call(OrnHostSeams::androidExit);
    OrnHostSeams::call(OrnHostSeams::removeDestroyedScriptHandles);
}

void OrnStart::lateUpdate() { OrnApp::gameLateUpdate(); }

void OrnStart::onApplicationPause(bool paused) {
    if (paused)
        OrnApp::gamePause();
    else
        OrnApp::gameResume();
    OrnHostSeams::call(OrnHostSeams::localPushPause, paused);
}

// Quit and destruction both lead to gameRelease, so it has to tolerate a second call.
void OrnStart::onApplicationQuit() { OrnApp::gameRelease(); }
void OrnStart::onDestroy() { OrnApp::gameRelease(); }

}  // namespace orn
