/*
 * Calls each module's register function in turn on the one Lua state it is given. A new module's
 * host classes reach scripts through this path only once its call is added to the list;
 * installHostSeams() hands the function to the binder proxy.
 */
#include "app/lua_host.h"

#include "assets/lua_asset_manager.h"
#include "assets/lua_update.h"
#include "core/lua_core.h"
#include "diagnostics/lua_diagnostics.h"
#include "engine/audio/lua_audio.h"
#include "engine/lua_engine.h"
#include "net/lua_net.h"
#include "platform/lua_platform.h"
#include "script/lua_script.h"
#include "scene/lua_scene.h"
#include "scriptapi/lua_scriptapi.h"
#include "ui/lua_ui.h"

namespace orn::app {

void bindHostClasses(lua_State* L) {
    engine::registerEngineClasses(L);
    engine::registerAudioClasses(L);
    ui::registerUIClasses(L);
    registerCoreClasses(L);
    registerScriptClasses(L);
    registerNetClasses(L);
    registerNetworkClasses(L);
    registerAssetClasses(L);
    registerUpdateClasses(L);
    registerPlatformClasses(L);
    scriptapi::registerScriptApiClasses(L);
    diagnostics::registerDiagnosticsClasses(L);
    scene::registerSceneClasses(L);
}

}  // namespace orn::app
