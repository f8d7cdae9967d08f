#pragma once

#include "reference/code_picker.h"

#include <QDialog>

#include <memory>

class DataModule;
class QAbstractButton;
class QComboBox;

namespace Ui {
class CodePickerDialog;
}

// The code picker ("基础代码选择", TDLGcodeNewXZ): an editor's button next to a drop-down list
// lets the user choose a name of that code list, or add one, without leaving the record.
//
// An editor wires its button once:
//   CodePickerDialog::attach(ui.btnAddPinPai, ui.cbbPinPai, m_data, CodePicker::brand(), this);
// or opens the picker itself:
//   CodePickerDialog::pick(m_data, CodePicker::unit(), ui.cbbUnit, this);
// On OK the drop-down shows the chosen name; a name added meanwhile is offered by it from then
// on, even when the picker was cancelled.
class CodePickerDialog : public QDialog {
    Q_OBJECT
public:
    CodePickerDialog(DataModule& data, const CodePicker::Use& use, QWidget* parent = nullptr);
    ~CodePickerDialog() override;

    // Shows the picker modally for the drop-down and updates it. The chosen name, empty when
    // the picker was cancelled.
    static QString pick(DataModule& data, const CodePicker::Use& use, QComboBox* combo, QWidget* parent);
    // Opens the picker for the drop-down whenever the button is clicked.
    static void attach(QAbstractButton* button, QComboBox* combo, DataModule& data,
                       const CodePicker::Use& use, QWidget* parent);

    // Loads the list with the drop-down's current text chosen.
    void enter(const QString& comboText);
    CodePicker& picker() { return m_picker; }
    // Refills and selects in the drop-down as the picker's outcome says.
    static void apply(const CodePicker::ComboUpdate& update, QComboBox* combo);

private:
    void filter();
    void add();
    void showCurrent();

    std::unique_ptr<Ui::CodePickerDialog> m_ui;
    DataModule& m_data;
    CodePicker m_picker;
};
