#pragma once

#include <QString>
#include <QVariant>

class RecordSet;

// What a record editor needs from the window that opened it, and all it knows of that window.
// The main window, the repair list and the customer picker implement it; a window that opens
// an editor on lists of its own builds one in a few lines.
class EditorOpener {
public:
    virtual ~EditorOpener() = default;

    // The list the editor's record navigator moves through, standing on the record to edit;
    // null when there is none to move through.
    virtual RecordSet* records() = 0;
    // The lines the editor's grid edits in their cache (goods or parts lines); null when none.
    virtual RecordSet* lines() = 0;
    // Shows the lines of this code whatever the list's current record, until relinkLines() lets
    // them follow the list again. An empty code is a new record: its lines open empty, never
    // read by the code it expects to take.
    virtual void pinLines(const QString& code) = 0;
    virtual void relinkLines() = 0;
    // After a save: the list read again, standing on the saved record.
    virtual void reload(const QString& keyField, const QVariant& key) = 0;
    // Whether the window offers its printed form of the current record to this login, and
    // printing it.
    virtual bool mayPrint() const = 0;
    virtual void print() = 0;
};
