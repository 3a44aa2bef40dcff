/*
 * Fills the core's hooks with functions from higher layers. Nothing is bound here: scripts are
 * created and classes registered only when the lifecycle calls the hooks.
 */
#include "app/host_setup.h"

#include "app/lua_host.h"
#include "core/delegate_proxy.h"
#include "core/host_seams.h"
#include "platform/platform_seams.h"
#include "script/script_delegates.h"
#include "script/scripts.h"
#include "scriptapi/core.h"

namespace orn::app {

void installHostSeams() {
    OrnHostSeams::createDefaultScripts = [] { return std::make_shared<OrnScripts>(); };
    OrnHostSeams::installBindingProxies = [] {
        // Sets the class binder and the script delegates in the same hook, so both are in place
        // when it returns.
        BinderProxy::proxy = bindHostClasses;
        installScriptDelegates();
    };
    platform::installPlatformSeams();
    OrnHostSeams::removeDestroyedScriptHandles = [] { scriptapi::Core::LateUpdate(); };
}

}  // namespace orn::app
