#pragma once

#include <QDialog>

class DataGrid;
class KeyRules;
class Messenger;
class QAbstractButton;
class RecordNavigator;
class RecordSet;

// What every record editor shares: a save button (and Ctrl+S) that runs save(), a cancel
// button (and Esc) that closes without saving, Enter moving on (KeyRules), the record
// navigator's "discard changes?" question, and the grid of cached lines whose open cell is
// posted before a save or a move and whose edits go with the window when it closes unsaved.
//
// A subclass builds its form, then calls setUpEditor() and, where it has them, setLinesGrid()
// and setNavigator(); it implements save() (calling countSave() on success) and
// hasUnsavedChanges(), and reloads its record on RecordNavigator::moved.
class EditorDialog : public QDialog {
    Q_OBJECT
public:
    ~EditorDialog() override;

    // Saves that succeeded since the window opened.
    int saves() const { return m_saves; }

    // Asked before the record navigator leaves a record with changes not saved.
    static QString discardChangesQuestion() { return QStringLiteral("当前记录已修改，是否放弃修改？"); }

protected:
    EditorDialog(Messenger& messenger, QWidget* parent);

    virtual void save() = 0;
    // True when the window holds changes not saved (the lines' cached edits included).
    virtual bool hasUnsavedChanges() const { return false; }
    // Called as the window closes, saved or not (after unsaved line edits were thrown away).
    virtual void closing() {}

    void setUpEditor(QAbstractButton* saveButton, QAbstractButton* cancelButton);
    void setLinesGrid(DataGrid* grid);
    void setNavigator(RecordNavigator* navigator, bool askBeforeLeaving = true);

    KeyRules& keys() const { return *m_keys; }
    DataGrid* linesGrid() const { return m_linesGrid; }
    // The cached lines the grid shows; null without a grid or lines.
    RecordSet* lines() const;
    RecordNavigator* navigator() const { return m_navigator; }
    void countSave() { ++m_saves; }

    // Posts the edit of the grid's open cell into the lines; false when no cell was open.
    bool commitGridEdit();
    // Before the record is left: posts the open cell, asks the discard question when there are
    // changes not saved, and throws the lines' cached edits away when leaving. False when the
    // user keeps the record.
    bool mayLeaveRecord();
    // Throws away what the lines cache.
    void discardLineEdits();

    void done(int result) override;

private:
    Messenger& m_messenger;
    KeyRules* m_keys;
    DataGrid* m_linesGrid = nullptr;
    RecordNavigator* m_navigator = nullptr;
    int m_saves = 0;
};
