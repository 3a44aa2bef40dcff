/*
 * Starts per-frame steps on the boot component and runs callbacks so that a std::exception from
 * one is logged instead of reaching the caller.
 */
#include "assets/asset_routines.h"

#include <exception>

#include "core/app.h"
#include "core/log.h"
#include "engine/scene/behaviour.h"

namespace orn {

bool startAssetRoutine(std::function<bool()> step) {
    // A result of 0 from startRoutine counts as a refusal.
    if (!OrnApp::behaviour || OrnApp::behaviour->startRoutine(std::move(step)) == 0) {
        OrnLog::LogError("AssetsManager: no boot component to run the asset routines on", OrnLog::LogType::Assets);
        return false;
    }
    return true;
}

void callGuarded(const DelegatePtr& call, const Values& arguments) {
    if (!call) return;
    try {
        call->call(arguments);
    } catch (const std::exception& e) {
        OrnLog::LogError(std::string("AssetsManager callback: ") + e.what(), OrnLog::LogType::Assets);
    }
}

}  // namespace orn
