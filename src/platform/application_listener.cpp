/*
 * Passes configuration-change messages from Java to the bound script module. awake() publishes the
 * instance and names its scene object to the activity; messages then enter through
 * receiveMessage(). With a module bound they go straight to its script, otherwise the latest waits
 * until SetSctipt() starts the countdown that update() runs down. A module finds the listener
 * through the static instance, so awake() has to come before its init().
 */
#include "platform/application_listener.h"

#include "core/log.h"
#include "engine/log.h"
#include "engine/scene/scene_object.h"
#include "platform/java_side.h"

namespace orn::platform {

void ApplicationListener::awake() {
    mInstance = sharedAs<ApplicationListener>();
    const std::string& name = sceneObject().name();
    try {
        JavaSide::current().callActivity("setInitApplicationListener", {name});
    } catch (const JavaException& e) {
        // Without an activity no notices come; the game runs on.
        engine::Log::warning(std::string("ApplicationListener: ") + e.what());
    }
    Log("init:" + name);
}

void ApplicationListener::onDestroy() {
    // A newer listener may have taken the slot in its own awake(); only the current holder clears
    // it.
    if (mInstance.lock().get() == this) mInstance.reset();
    mScript.reset();
}

void ApplicationListener::Log(const std::string& log) { engine::Log::info("----c ApplicationListener:" + log); }

void ApplicationListener::SetSctipt(const std::shared_ptr<ApplicationListenerScript>& script) {
    mScript = script;
    Log("SetSctipt");
    // The first update() sees 2, lowers it to 1 and returns; the second sees 1, lowers it to 0 and
    // replays; later ones stop at once.
    delayPost = 2;
}

void ApplicationListener::deliver(const std::string& msg) {
    if (mScript) mScript->callMethod(funcName_onConfigurationChanged, {Value(msg)});
}

void ApplicationListener::onConfigurationChanged(const std::string& msg) {
    Log("onConfigurationChanged:" + msg);
    if (mScript) {
        // A held notice is older than this one: replayed later it would undo it.
        mBeforeWaitMessage.erase(funcName_onConfigurationChanged);
        deliver(msg);
    } else {
        // One slot per method name: a later notice overwrites the earlier one, so just the last is
        // replayed.
        mBeforeWaitMessage[funcName_onConfigurationChanged] = msg;
    }
}

void ApplicationListener::update() {
    if (delayPost <= 0) return;
    if (delayPost-- >= 2) return;
    // Moved out first, so a script that causes a new notice during delivery cannot change the map
    // being walked.
    auto held = std::move(mBeforeWaitMessage);
    mBeforeWaitMessage.clear();
    for (const auto& [key, msg] : held) {
        Log("Update 缓存:" + key);
        if (key == funcName_onConfigurationChanged) deliver(msg);
    }
}

bool ApplicationListener::receiveMessage(std::string_view method, const std::string& text) {
    if (method != funcName_onConfigurationChanged) return false;
    onConfigurationChanged(text);
    return true;
}

void ApplicationListenerScript::init() {
    auto listener = ApplicationListener::instance();
    if (!listener) {
        // Not registered either, so that a later init() can still bind.
        OrnLog::LogError(
            "ApplicationListenerScript.init: the application listener does not exist yet (the boot component adds it "
            "after Main has run); call init from the first frame on",
            OrnLog::LogType::Game);
        return;
    }
    listener->SetSctipt(std::dynamic_pointer_cast<ApplicationListenerScript>(shared_from_this()));
    register_("ApplicationListenerScript");
}

}  // namespace orn::platform
