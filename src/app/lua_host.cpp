#include "app/lua_host.h"

#include "core/lua_core.h"
#include "engine/lua_engine.h"
#include "net/lua_net.h"
#include "script/lua_script.h"
#include "scriptapi/lua_scriptapi.h"

namespace orn::app {

void bindHostClasses(lua_State* L) {
    engine::registerEngineClasses(L);
    registerCoreClasses(L);
    registerScriptClasses(L);
    registerNetClasses(L);
    registerNetworkClasses(L);
    scriptapi::registerScriptApiClasses(L);
}

}  // namespace orn::app
