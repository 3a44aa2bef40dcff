#include "app/lua_host.h"

#include "assets/lua_assets.h"
#include "core/lua_core.h"
#include "engine/lua_engine.h"
#include "net/lua_net.h"
#include "script/lua_script.h"

namespace orn::app {

void bindHostClasses(lua_State* L) {
    engine::registerEngineClasses(L);
    registerCoreClasses(L);
    registerScriptClasses(L);
    registerNetClasses(L);
    registerAssetClasses(L);
}

}  // namespace orn::app
