#pragma once

#include <QObject>
#include <QString>

class DataModule;
class QComboBox;

// A drop-down list that offers the names of a flat code list (t_code rows of one type) and
// reads them again each time it is entered, so that names added meanwhile, in another window
// or on another workstation, are offered at once. Reading them again keeps what the list
// shows: the typed text of an editable list, the chosen entry of a fixed one (a value the
// code list no longer has stays as an entry). When the names cannot be read, the failure is
// reported and the list keeps the names it had.
//
//   CodeListCombo::attach(ui.cbbFWemp, m_data, QStringLiteral("fwemp"));
//   CodeListCombo::attach(ui.cbbArea, m_data, QStringLiteral("area"), {.blankFirst = true});
class CodeListCombo : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Every name in entry order instead of the distinct non-empty ones.
        bool allNames = false;
        // A fixed-choice list starts with an empty entry, so that a choice can be taken back.
        bool blankFirst = false;
        // Read the names again whenever the list is entered.
        bool refillOnFocus = true;
    };

    // Fills the list now and, unless told otherwise, whenever it is entered. The helper lives
    // as long as the list.
    static CodeListCombo* attach(QComboBox* combo, DataModule& data, const QString& type);
    static CodeListCombo* attach(QComboBox* combo, DataModule& data, const QString& type, Options options);

    // Reads the names again, keeping what the list shows; its signals stay quiet meanwhile.
    void refill();
    QString type() const { return m_type; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CodeListCombo(QComboBox* combo, DataModule& data, const QString& type, Options options);

    QComboBox* m_combo;
    DataModule& m_data;
    QString m_type;
    Options m_options;
};
