#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Database;
class DataServices;
class Messenger;
class RecordSet;

// The commands of the goods catalogue window (TfrmGoodSet) beside its list (GoodsCatalogueQuery),
// with their texts. The window collects the user's choice, calls these and shows the list again
// where a command says so.
//
//   F2 "添加商品(F2)"   the goods editor in mode 0 (GoodsSaver, GoodsStore).
//   F3 "修改商品(F3)"   empty list: error emptyListEditMessage(); else the editor in mode 1 on the
//                       current row (also on a double-click).
//   F4 "删除商品(F4)"   remove().
//   F5 "商品进退货(F5)" empty list: error emptyListStockMessage(); else the stock dialog
//                       (StockBooking) on the current row.
//   F8 "查询(F8)"       run the query again.
//   "打印" (list not empty) / "设置": the report templateName() with frDBDataSet1 on the list.
//   "导出": the grid to a workbook titled exportTitle().
//   Esc: ask closeQuestion(window caption); close on Yes.
// Function keys act only while their button is enabled.
class GoodsCatalogue {
public:
    enum class Removal { Removed, Declined, Failed };

    // Asks deleteQuestion(name) and, unless the answer is No, deletes the article's row by F_ID
    // (through the services, which report a failure with their delete message). Goods lines,
    // repair parts and stock movements that name its code are kept. On Removed the window runs
    // its query again.
    static Removal remove(DataServices& services, Messenger& messenger, qint64 id, const QString& name);

    // "更改商品类型" of the context menu, in this order:
    //   1. confirmTypeChange(): asks typeChangeQuestion(); stop on No;
    //   2. the window opens the node name dialog (TDLGenterCaption) captioned typeNamePrompt(),
    //      with its goods-type tree button, and stops when it returns an empty text;
    //   3. applyTypeChange() with the grid's selected rows.
    static bool confirmTypeChange(Messenger& messenger);
    // No selected row: information noSelectionMessage() and nothing changes. Otherwise sets F_type of
    // the selected articles to the trimmed text in one transaction, skipping articles that no longer
    // exist, and shows the new type in those rows of the list without reading it again. The number
    // of articles changed, or -1 after a failure reported with the services' failure message.
    static int applyTypeChange(Database& db, Messenger& messenger, RecordSet& list, const QList<int>& rows,
                               const QString& type);

    // Shows a value just stored (the stock after a booking, StockBooking::Result::stock) in the list's
    // row without reading the list again. The list carries no edits of its own.
    static void showStored(RecordSet& list, int row, const QString& field, const QVariant& value);

    static QString caption() { return QStringLiteral("商品资料管理"); }
    static QString heading() { return QStringLiteral("商品资料日常管理"); }
    static QString templateName() { return QStringLiteral("frGoodMan.frf"); }
    static QString exportTitle() { return QStringLiteral("商品资料统计列表"); }

    static QString emptyListEditMessage() { return QStringLiteral("此表为空，没有记录需要修改！"); }
    static QString emptyListStockMessage() { return QStringLiteral("商品列表为空，请选择进货的商品！"); }
    static QString deleteQuestion(const QString& name)
    {
        return QStringLiteral("真的要删除当前商品\"%1\"？").arg(name);
    }
    static QString typeChangeQuestion() { return QStringLiteral("真的要改变当前所选商品的类型吗？"); }
    static QString typeNamePrompt() { return QStringLiteral("类型名称"); }
    static QString noSelectionMessage() { return QStringLiteral("请选择需要更改商品类型的商品资料！"); }
    // Esc in the catalogue window and in the stock dialog.
    static QString closeQuestion(const QString& windowCaption)
    {
        return QStringLiteral("真的要退 \"%1\" 操作界面吗？").arg(windowCaption);
    }
};
