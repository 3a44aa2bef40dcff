#pragma once

namespace orn::diagnostics {

// Makes OrnConsole, OrnProfilerTools and OrnNavmeshDataExportToServerShower addable by name
// (SceneObject::addComponent).
void registerComponentTypes();

}  // namespace orn::diagnostics
