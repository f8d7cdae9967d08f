/*
 * Maps each service stage to a pair of row colours and installs that mapping on a grid as its row
 * colour rule. Waiting falls through the switch to a default-constructed RowColours.
 */
#include "widgets/status_colours.h"

namespace StatusColours {

DataGrid::RowColours of(Stage stage, const QPalette& palette)
{
    switch (stage) {
    case Stage::InService:
        return {QColor(0, 0, 230), palette.color(QPalette::ToolTipBase)};
    case Stage::Served:
        return {QColor(200, 0, 0), palette.color(QPalette::Button)};
    case Stage::Waiting:
        break;
    }
    return {};
}

void apply(DataGrid& grid, std::function<Stage(int row)> stageOf)
{
    // The lambda reads grid.palette() for every row it colours, so a palette change shows the next
    // time rows are coloured; stageOf is moved in and lives as long as the rule.
    grid.setRowColourRule([&grid, stageOf = std::move(stageOf)](int row) { return of(stageOf(row), grid.palette()); });
}

Stage ofFlag(int flag)
{
    // Only 1 and 2 have a stage of their own; 0, 3 or -1 all give Waiting.
    return flag == 1 ? Stage::InService : flag == 2 ? Stage::Served : Stage::Waiting;
}

} // namespace StatusColours
