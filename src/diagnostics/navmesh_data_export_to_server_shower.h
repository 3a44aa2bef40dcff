#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/gui/gui_behaviour.h"

namespace orn::diagnostics {

// One cell of an exported navigation grid.
struct cellInfo {
    bool canMove = false;  // walkable
    glm::vec3 pos{0, 0, 0};
};

// Shows an exported navigation grid in the editor: in each gizmo pass, a cyan line from every
// walkable cell to its walkable right-hand neighbour in the same row and to the walkable cell
// one row on. A row's last cell draws no lines. Nothing is drawn without a list, with fewer
// than two cells, or with fewer than two cells a row.
class OrnNavmeshDataExportToServerShower : public engine::GuiBehaviour {
public:
    std::string_view typeName() const override { return "OrnNavmeshDataExportToServerShower"; }
    bool isKindOf(std::string_view type) const override {
        return type == "OrnNavmeshDataExportToServerShower" || GuiBehaviour::isKindOf(type);
    }

    std::optional<std::vector<cellInfo>> posList;  // row-major
    int width = 0;                                 // cells a row

    void onDrawGizmos() override;
};

}  // namespace orn::diagnostics
