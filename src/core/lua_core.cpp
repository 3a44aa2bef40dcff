// Registers the framework core's classes, one concept group per glue file.

#include "core/lua_core.h"

namespace orn {

void registerCoreClasses(lua_State* L) {
    core_glue::registerCallbacks(L);
    core_glue::registerEvents(L);
    core_glue::registerUtilities(L);
    core_glue::registerEngineTools(L);
    core_glue::registerRegistry(L);
    core_glue::registerThreads(L);
    core_glue::registerFiles(L);
    core_glue::registerSettings(L);
    core_glue::registerLog(L);
    core_glue::registerApp(L);
}

}  // namespace orn
