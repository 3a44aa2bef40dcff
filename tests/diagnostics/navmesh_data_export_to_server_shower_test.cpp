/*
 * Checks which lines the grid viewer draws between the cells of a row-major list. A cell's
 * position is made from its own column and row, so both ends of a drawn line can be turned back
 * into list indexes and compared, in drawing order, with the expected pairs. The last test checks
 * that nothing is drawn outside the editor or without a list.
 */
#include "diagnostics/navmesh_data_export_to_server_shower.h"

#include <vector>

#include "diagnostics_fixture.h"
#include "engine/application.h"
#include "engine/gui/gizmos.h"
#include "engine/scene/scene_object.h"

namespace orn::diagnostics::testing {
namespace {

struct GridCase {
    const char* name;
    int width;
    std::vector<bool> walkable;  // row-major; positions are (column, 0, row)
    std::vector<std::pair<int, int>> lines;
};

class GridViewerTest : public DiagnosticsTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridViewerTest, DrawsCyanLinesBetweenWalkableNeighbours) {
    const GridCase& c = GetParam();
    engine::Application::settings().isEditor = true;
    auto viewer = engine::SceneObject::create("grid")->addComponent<OrnNavmeshDataExportToServerShower>();
    viewer->width = c.width;
    std::vector<cellInfo> cells;
    // A width of 0 would divide by zero below, so the positions use one column instead; the viewer
    // itself still gets the 0.
    const int columns = c.width > 0 ? c.width : 1;
    for (std::size_t i = 0; i < c.walkable.size(); ++i)
        cells.push_back(
            {c.walkable[i], glm::vec3(static_cast<float>(i % columns), 0, static_cast<float>(i / columns))});
    viewer->posList = cells;
    step();
    std::vector<std::pair<int, int>> lines;
    for (const engine::GizmoLine& line : engine::Gizmos::lines()) {
        EXPECT_EQ(line.color, glm::vec4(0, 1, 1, 1));
        // The reverse of the position formula above: with 3 columns, (1, 0, 2) gives 2 * 3 + 1 =
        // 7.
        auto index = [&](const glm::vec3& p) { return static_cast<int>(p.z) * columns + static_cast<int>(p.x); };
        lines.emplace_back(index(line.from), index(line.to));
    }
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, GridViewerTest,
    ::testing::Values(
        GridCase{"TwoByTwo", 2, {true, true, true, true}, {{0, 1}, {0, 2}, {2, 3}}},
        GridCase{"WidthZero", 0, {true, true, true, true}, {}}, GridCase{"WidthOne", 1, {true, true, true}, {}},
        GridCase{"OneCell", 3, {true}, {}},
        GridCase{"IsolatedWalkable", 3, {false, false, false, false, true, false, false, false, false}, {}},
        GridCase{"BlockedCellsBreakLines", 3, {true, false, true, true, true, true}, {{0, 3}, {3, 4}, {4, 5}}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST_F(DiagnosticsTest, OutsideTheEditorAndWithoutAListTheViewerDrawsNothing) {
    auto viewer = engine::SceneObject::create("grid")->addComponent<OrnNavmeshDataExportToServerShower>();
    viewer->width = 2;
    // Four walkable cells at width 2 would give lines in the editor, so the empty result comes
    // from the editor flag alone. Below, the flag is set and the list is what is lacking.
    viewer->posList = std::vector<cellInfo>(4, cellInfo{true, {}});
    step();
    EXPECT_TRUE(engine::Gizmos::lines().empty());
    engine::Application::settings().isEditor = true;
    viewer->posList.reset();
    step();
    EXPECT_TRUE(engine::Gizmos::lines().empty());
}

}  // namespace
}  // namespace orn::diagnostics::testing
