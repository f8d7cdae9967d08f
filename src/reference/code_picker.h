#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class DataModule;
class RecordSet;

// What the code picker ("基础代码选择", TDLGcodeNewXZ) does, without the dialog: an editor
// window lets the user choose a name of one code list, or add one, without leaving the record.
//
// The caller creates the dialog with one of the uses below (type and caption) and hands it its
// drop-down list. The dialog then:
//   - on entry calls enter(the drop-down's current text) and shows records() (column F_name,
//     titled nameColumnTitle()) with the row current that enter() made so;
//   - on every change of the "名    称：" box and on "查询" calls filter(text);
//   - on "新增" asks for a name through the name entry (TDLGaddText) and calls add(name);
//   - closes with OK on "确定", a double-click or Enter in the grid, and cancels on "关闭"/Esc;
//   - then applies finish(accepted) to the caller's drop-down: refill its items when `refill`,
//     then, when `select`, select the item equal to `chosen` (DataServices::matchComboItem).
class CodePicker {
public:
    // Who opens the picker, for which list, under which caption.
    struct Use {
        QString type;
        QString caption;
    };
    // The goods editor's "增加商品品牌" (cbbPinPai) and "增加单位资料" (cbbUnit).
    static Use brand() { return {QStringLiteral("pinpai"), QStringLiteral("商品品牌资料")}; }
    static Use unit() { return {QStringLiteral("unit"), QStringLiteral("计量单位资料")}; }
    // The customer order editor's "增加派送类别" (cbbPStype) and "增加服务态度" (cbbFWtaidu).
    static Use deliveryCategory() { return {QStringLiteral("pstype"), QStringLiteral("派送类别资料")}; }
    static Use serviceAttitude() { return {QStringLiteral("fwtaidu"), QStringLiteral("服务态度资料")}; }

    static QString defaultCaption() { return QStringLiteral("基础代码选择"); }
    static QString nameColumnTitle() { return QStringLiteral("名称"); }
    static QString addFailedMessage() { return QStringLiteral("保存失败，请检测数据库连接！"); }

    // What becomes of the caller's drop-down when the picker closes.
    struct ComboUpdate {
        bool refill = false; // replace the drop-down's items with `items`
        QStringList items;   // the list's distinct non-blank names (CodeListSource::distinctNames)
        bool select = false; // select the item equal to `chosen`
        QString chosen;      // the name chosen with OK; empty after cancel
    };

    CodePicker(DataModule& data, const QString& type);
    ~CodePicker();
    CodePicker(const CodePicker&) = delete;
    CodePicker& operator=(const CodePicker&) = delete;

    QString type() const { return m_type; }
    // The names shown (F_name, F_type), the current row being the one chosen.
    RecordSet& records() { return *m_records; }

    // The list's non-blank names sorted by name, the one equal to `comboText` (trimmed, letter
    // case ignored) current. Clears the added flag. False after a reported failure.
    bool enter(const QString& comboText);
    // Every row of the list in entry order, blank names included, narrowed when the trimmed
    // text is not empty to names containing the text; "%" and "_" typed stay wildcards.
    bool filter(const QString& text);
    // Writes a row with the name (exactly as typed) and this picker's type at once, shows it
    // as the current row and sets the added flag. A name of blanks is refused without a write
    // (the name entry already refuses it with its message). On failure nothing is written and
    // addFailedMessage() (kind 3) is shown.
    bool add(const QString& name);
    bool added() const { return m_added; }

    // The current row's name, or empty.
    QString chosenName() const;
    // After OK: the chosen name, and the items again if a name was added. After cancel: the
    // items again if a name was added (it stays stored), the drop-down otherwise as it was.
    // When the items cannot be read the failure is reported and the drop-down keeps its own.
    ComboUpdate finish(bool accepted);

private:
    DataModule& m_data;
    QString m_type;
    std::unique_ptr<RecordSet> m_records;
    bool m_added = false;
};
