#pragma once

// The repair order editors: TfrmWXrecEdit from the main window's repair tab and TfrmWXrecEdit1
// from the repair management window ("维修记录编辑"). One window, two ways of being opened.
//
// Entry: RepairEditor::open(data, mode, opener, place, parent)
//   from the main window's repair tab: 新增 (mode New) and 修改 (Edit, the tab's current repair),
//   after the command's own checks; the repair belongs to the list's current order, whose
//   customer the Place carries and the window shows in a memo;
//   from the repair management window with Place::chooseOrder: the customer order is picked in
//   the window and shown in seven fields, and a service category is required.
// It shows the window modally and returns true when at least one save succeeded. The parts
// lines are the opener's record set: a new repair pins them to its code, the editor adds,
// changes and deletes them in its cache, the save writes them in the repair's transaction, and
// closing without saving throws the cache away. After each save the opener lists its repairs
// again, standing on the saved one (by F_ID).

#include "records/repair_edit_mode.h"
#include "records/repair_form.h"

#include "widgets/editor_dialog.h"

#include <functional>
#include <memory>

class DataModule;
class EditorOpener;
class QComboBox;
class QLineEdit;
class RecordNavigator;
class RecordSet;
struct RepairCustomer;

namespace Ui {
class RepairEditor;
}

class RepairEditor : public EditorDialog {
    Q_OBJECT
public:
    using Mode = RepairEditMode;

    // The customer order the repair belongs to.
    struct Place {
        // The repair management window's editor: the customer order is chosen in the window.
        bool chooseOrder = false;
        // Otherwise: the order and its customer as the opener shows it.
        QString orderCode;
        QString customerInfo;
    };
    // The customer order picker: the chosen order's code, or `current` when cancelled.
    using OrderPicker = std::function<QString(const QString& current)>;
    // The multi-choice list of 维护信息: the new text, or `current` when cancelled.
    using InfoChooser = std::function<QString(const QString& current)>;

    RepairEditor(DataModule& data, Mode mode, EditorOpener& opener, const Place& place,
                 QWidget* parent = nullptr);
    ~RepairEditor() override;

    static bool open(DataModule& data, Mode mode, EditorOpener& opener, const Place& place,
                     QWidget* parent = nullptr);

    void setOrderPicker(OrderPicker picker) { m_pickOrder = std::move(picker); }
    void setInfoChooser(InfoChooser chooser) { m_chooseInfo = std::move(chooser); }

    Mode mode() const { return m_mode; }
    // The repair as the window shows it now.
    RepairForm form() const;
    // The customer order the repair belongs to.
    QString orderCode() const { return m_orderCode; }

    static QString caption() { return QStringLiteral("维修记录编辑"); }
    // The slip prints a stored repair as stored: one not saved yet, or edited since, waits.
    static QString saveBeforePrintMessage() { return QStringLiteral("请先保存当前维修记录，再打印派工表单！"); }

protected:
    void save() override;
    bool hasUnsavedChanges() const override;
    void closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "售后维修派工表单" of the repair on screen.
    void printSlip();
    void setUpWidgets();
    void setUpGrid();
    void startNewRepair();
    void loadCurrentRepair();
    void showForm(const RepairForm& form);
    void showCustomer(const QString& orderCode);
    void showCustomerFields(const RepairCustomer& customer);
    void setComboText(QComboBox* combo, const QString& stored);

    void chooseOrder();
    void chooseInfo();
    void addLine();
    void deleteLine();
    void partsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void showPartsCharge();
    void showTotal();
    void feeEntered();

    std::unique_ptr<Ui::RepairEditor> m_ui;
    DataModule& m_data;
    const Mode m_mode;
    EditorOpener& m_opener;
    const Place m_place;
    RecordNavigator* m_navigator = nullptr;
    OrderPicker m_pickOrder;
    InfoChooser m_chooseInfo;
    QString m_orderCode;
    qint64 m_repairId = 0;
    qint64 m_rowVersion = 0; // of the repair as loaded: a save after another workstation's is refused
    RepairForm m_loaded;
    double m_partsCharge = 0;
    bool m_showing = false;
};
