#pragma once

// The customer order editor (TfrmCltEdit, "产品记录编辑").
//
// Entry: OrderEditor::open(data, mode, opener, parent, entry)
//   from the main window's 新增 (mode New), 修改 and the goods tab's 新增/修改 (Edit), 派工
//   (Dispatch) and 完工 (Complete), after the command's own checks; modes Edit to Complete edit
//   the opener's current order, and the record navigator moves through the opener's list.
//   Entry::Picker is the customer picker's "新增安装派工": a new order, only the name required,
//   no navigator, no "连续新增".
// It shows the window modally and returns true when at least one save succeeded. The goods
// lines are the opener's record set: a new order pins them to its code, the editor adds,
// changes and deletes them in its cache, the save writes them in the order's transaction, and
// closing without saving throws the cache away. After each save the opener lists its orders
// again, standing on the saved one.

#include "records/order_edit_mode.h"
#include "records/order_form.h"
#include "records/order_line_stock.h"

#include "widgets/editor_dialog.h"

#include <QHash>

#include <memory>

class DataModule;
class EditorOpener;
class OrderLineDelegate;
class QComboBox;
class QWidget;
class RecordNavigator;
class RecordSet;

namespace Ui {
class OrderEditor;
}

class OrderEditor : public EditorDialog {
    Q_OBJECT
public:
    using Mode = OrderEditMode;
    // Opened from a list of orders, or from the customer picker (a new order, only the name
    // required).
    enum class Entry { List, Picker };

    OrderEditor(DataModule& data, Mode mode, EditorOpener& opener, Entry entry = Entry::List,
                QWidget* parent = nullptr);
    ~OrderEditor() override;

    static bool open(DataModule& data, Mode mode, EditorOpener& opener, QWidget* parent = nullptr,
                     Entry entry = Entry::List);

    Mode mode() const { return m_mode; }
    // The order as the window shows it now.
    OrderForm form() const;

    static QString newCaption() { return QStringLiteral("产品记录 - 新增"); }
    static QString editCaption() { return QStringLiteral("产品记录 - 修改"); }
    static QString goodsMissingMessage(const QString& typed);
    static QString deleteLineQuestion(const QString& brand, const QString& spec);

protected:
    void save() override;
    bool hasUnsavedChanges() const override;
    void closing() override;

private:
    void setUpWidgets();
    void setUpGrid();
    void fillLists();
    void startNewOrder();
    void loadCurrentOrder(bool navigated);
    void showForm(const OrderForm& form);
    void lockControls();
    void lock(QWidget* widget, bool locked);
    void setComboText(QComboBox* combo, const QString& stored);

    void focusField(OrderForm::Field field);
    void addLine();
    void deleteLine();
    void openGoodsPicker();
    void lookUpTypedCode(int row);
    bool gridKey(int key, Qt::KeyboardModifiers modifiers);
    void moveInGrid();

    void installerChosen();
    void phoneAppointmentToggled(bool checked);
    void setupDateEdited();
    void pickBuyAddress();

    void linesChanged();

    std::unique_ptr<Ui::OrderEditor> m_ui;
    DataModule& m_data;
    const Mode m_mode;
    EditorOpener& m_opener;
    const Entry m_entry;
    RecordSet* m_lines = nullptr;
    RecordNavigator* m_navigator = nullptr;
    OrderLineDelegate* m_delegate = nullptr;
    OrderLineStock m_stock;

    // The order as loaded: its identity, stored code and values (for the navigator's question
    // and for values the window shows rounded).
    qint64 m_orderId = 0;
    QString m_storedCode;
    qint64 m_rowVersion = 0; // of the order as loaded: a save after another workstation's is refused
    OrderForm m_loaded;
    bool m_wageEdited = false;
    bool m_buyDateEdited = false;
    bool m_showing = false;
    QHash<QWidget*, Qt::FocusPolicy> m_focusPolicies;
};
