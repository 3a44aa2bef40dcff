/*
 * Adds attached behaviours to the shared list that the GUI and gizmo passes walk.
 */
#include "engine/gui/gui_behaviour.h"

#include "engine/gui/gui_state.h"

namespace orn::engine {

void GuiBehaviour::attached() {
    Behaviour::attached();
    guiState().behaviours.push_back(sharedAs<GuiBehaviour>());
}

}  // namespace orn::engine
