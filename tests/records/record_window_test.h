#pragma once

// What the record window tests share: the data module on each engine with a scripted messenger
// (DataModuleTest), the system operator logged in, and typing as a person does.

#include "records/record_rows.h"
#include "support/data_module_test.h"
#include "support/typing.h"

#include "widgets/data_grid.h"

#include <QHeaderView>

class RecordWindowTest : public SystemOperatorTest {
protected:
    static void typeText(QWidget* widget, const QString& text) { Typing::typeText(widget, text); }
    static void retype(QLineEdit* edit, const QString& text) { Typing::retype(edit, text); }

    // Opens the cell of the grid's row and field for editing, types the text and presses Enter.
    static void typeIntoCell(DataGrid* grid, int row, const QString& field, const QString& text)
    {
        const int position = grid->positionOf(field);
        ASSERT_GE(position, 0) << field.toStdString();
        Typing::typeIntoCell(grid, grid->model()->index(row, grid->horizontalHeader()->logicalIndex(position)),
                             text);
    }

    template <typename T> static T* child(QWidget* window, const QString& name)
    {
        return Typing::child<T>(window, name);
    }
};
