/*
 * Registers a factory for each of three diagnostics components; every call of a factory makes a
 * new shared instance.
 */
#include "diagnostics/components.h"

#include <memory>

#include "diagnostics/console.h"
#include "diagnostics/navmesh_data_export_to_server_shower.h"
#include "diagnostics/profiler_tools.h"
#include "engine/scene/component_types.h"

namespace orn::diagnostics {

void registerComponentTypes() {
    // The string is the lookup key and is independent of the class name, so renaming a class does
    // not change it.
    engine::ComponentTypes::add("OrnConsole", [] { return std::make_shared<OrnConsole>(); });
    engine::ComponentTypes::add("OrnProfilerTools", [] { return std::make_shared<OrnProfilerTools>(); });
    engine::ComponentTypes::add("OrnNavmeshDataExportToServerShower",
                                [] { return std::make_shared<OrnNavmeshDataExportToServerShower>(); });
}

}  // namespace orn::diagnostics
