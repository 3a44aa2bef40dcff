// Lua glue of the diagnostics: the console, the profiler overlay and the grid viewer; no logic here.

#include "diagnostics/lua_diagnostics.h"

#include "diagnostics/components.h"
#include "diagnostics/console.h"
#include "diagnostics/lua_cell_info_stack.h"
#include "diagnostics/navmesh_data_export_to_server_shower.h"
#include "diagnostics/profiler_tools.h"
#include "engine/gui/gui_behaviour.h"
#include "lua/class_builder.h"
#include "script/script_modules.h"

namespace orn::diagnostics {

namespace {
// staticField takes addresses, so these are namespace-scope constants: they have static storage
// and the pointers stay valid while the program runs.
const int kMaxLog = OrnConsole::MAX_LOG;
const int kWindowId = OrnConsole::WND_ID;
const float kEdgeX = OrnConsole::EDGE_X;
const float kEdgeY = OrnConsole::EDGE_Y;
// The script-side name is KBSIZE, yet the value is 1048576, the bytes in one MB.
const float kBytesPerMB = OrnProfilerTools::KBSIZE;
}  // namespace

// The component types are registered by name first, then each class is described to Lua with
// GuiBehaviour as its base. The console and the grid viewer go into "OrnHost", the profiler
// overlay into the framework module.
void registerDiagnosticsClasses(lua_State* L) {
    registerComponentTypes();
    lua::ClassBuilder<OrnConsole>(L, "OrnHost", "OrnConsole")
        .base<engine::GuiBehaviour>()
        .staticField("MAX_LOG", &kMaxLog)
        .staticField("WND_ID", &kWindowId)
        .staticField("EDGE_X", &kEdgeX)
        .staticField("EDGE_Y", &kEdgeY)
        .field("Visible", &OrnConsole::Visible)
        .field("cmd", &OrnConsole::cmd)
        .field("scrollPos", &OrnConsole::scrollPos)
        .property("logList",
                  [](const OrnConsole& console) {
                      // Scripts see the log as two parallel lists, texts here and kinds in
                      // logTypes, where the same position means the same entry. Each read builds a
                      // new list, so a script that loops over the log should read it once and keep
                      // the result; an empty log gives an empty list.
                      std::vector<std::string> texts;
                      for (const LogData& entry : console.logList()) texts.push_back(entry.str);
                      return texts;
                  })
        .property("logTypes",
                  [](const OrnConsole& console) {
                      std::vector<int> types;
                      for (const LogData& entry : console.logList()) types.push_back(entry.type);
                      return types;
                  })
        .method("SendCmd", &OrnConsole::SendCmd);
    // profileTools has a getter only and is null until the overlay's start has added the console.
    lua::ClassBuilder<OrnProfilerTools>(L, kFrameworkModule, "OrnProfilerTools")
        .base<engine::GuiBehaviour>()
        .staticField("KBSIZE", &kBytesPerMB)
        .field("updateInterval", &OrnProfilerTools::updateInterval)
        .field("accum", &OrnProfilerTools::accum)
        .field("frames", &OrnProfilerTools::frames)
        .field("timeleft", &OrnProfilerTools::timeleft)
        .field("fps", &OrnProfilerTools::fps)
        .field("totalMemory", &OrnProfilerTools::totalMemory)
        .field("totalReservedMemory", &OrnProfilerTools::totalReservedMemory)
        .field("totalUnusedReservedMemory", &OrnProfilerTools::totalUnusedReservedMemory)
        .field("maxMemSize", &OrnProfilerTools::maxMemSize)
        .property("profileTools", [](const OrnProfilerTools& p) { return p.profileTools; })
        .method("overlayText", &OrnProfilerTools::overlayText);
    // posList holds cellInfo values, so this binding relies on the table converter from
    // lua_cell_info_stack.h included above.
    lua::ClassBuilder<OrnNavmeshDataExportToServerShower>(L, "OrnHost", "OrnNavmeshDataExportToServerShower")
        .base<engine::GuiBehaviour>()
        .field("posList", &OrnNavmeshDataExportToServerShower::posList)
        .field("width", &OrnNavmeshDataExportToServerShower::width);
}

}  // namespace orn::diagnostics
