#pragma once

#include "widgets/data_grid.h"

#include <functional>

// The one colouring of orders and repairs by how far their service is: in service blue text on
// the tooltip colour, served red text on the button colour, waiting as the grid draws it.
namespace StatusColours {

enum class Stage { Waiting = 0, InService = 1, Served = 2 };

DataGrid::RowColours of(Stage stage, const QPalette& palette);
// Colours the grid's rows by the stage of each row.
void apply(DataGrid& grid, std::function<Stage(int row)> stageOf);
// The stage of a repair's progress flag (F_WXflag: 0, 1, 2); anything else is waiting.
Stage ofFlag(int flag);

} // namespace StatusColours
