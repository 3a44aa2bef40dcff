/*
 * Draws the walkable links of a grid in one pass over its flat cell list.
 */
#include "diagnostics/navmesh_data_export_to_server_shower.h"

#include "engine/gui/gizmos.h"

namespace orn::diagnostics {

void OrnNavmeshDataExportToServerShower::onDrawGizmos() {
    if (!posList || posList->size() < 2 || width <= 1) return;
    const std::vector<cellInfo>& cells = *posList;
    engine::Gizmos::color = {0, 1, 1, 1};
    const std::size_t rowLength = static_cast<std::size_t>(width);
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        // With width 3, cells 2 and 5 end their rows; index i + 1 would be in the next row.
        if (!cells[i].canMove || (i % rowLength) + 1 >= rowLength) continue;
        if (cells[i + 1].canMove) engine::Gizmos::drawLine(cells[i].pos, cells[i + 1].pos);
        // The bound leaves out the last row, which has no successor.
        if (i + rowLength < cells.size() && cells[i + rowLength].canMove)
            engine::Gizmos::drawLine(cells[i].pos, cells[i + rowLength].pos);
    }
}

}  // namespace orn::diagnostics
