#pragma once

#include "data/sql_statement.h"

#include <QList>
#include <QString>

#include <optional>

class Database;
class DataServices;
class Dialect;
class RecordSet;
class SqlCondition;

// What decides which articles the goods catalogue window lists.
struct GoodsCatalogueFilter {
    // Row of GoodsCatalogueQuery::searchTypes() chosen under "查询类型："; -1 while none is.
    int searchType = -1;
    // The text typed under "查询内容：", or the brand chosen from the brand list; trimmed when
    // used. An empty text adds no condition.
    QString text;
    // "包含已停用": withdrawn articles (F_useFlag true) are listed too.
    bool includeWithdrawn = false;
    // Path of the selected goods-type node; the root's path ("\\") or empty lists every type.
    QString typePath;
};

// The list of the goods catalogue window (TfrmGoodSet) and its row count. Every value is bound.
//
// Filters:
//   - a search type with a non-empty text: the text anywhere in the column (a % or _ the user
//     types stays a wildcard, a quote is a character); for 品牌 the chosen brand is matched
//     literally as the start of the stored brand;
//   - withdrawn articles are left out unless includeWithdrawn;
//   - a goods-type node other than the root: the node and the types below it, not a sibling whose
//     name merely starts the same way;
//   - rows in code order.
// The list reads the columns the grid, its field chooser and the print template use, and none that
// the table stores after the picture: F_goodImage, F_imagePath and F_suppler stay on disk however
// many rows are listed (on SQLite a column behind a large picture is reached only by reading it).
class GoodsCatalogueQuery {
public:
    struct SearchType {
        QString caption; // item of the 查询类型 list
        QString column;
        bool brand = false; // chosen from the brand list and matched as a prefix
    };

    // "编号", "名称", "条码", "规格", "品牌", "产地", "保修期", "备注" in this order.
    static const QList<SearchType>& searchTypes();
    static QStringList searchTypeCaptions();
    // True when the search type wants the brand list (of the 'pinpai' code list, in entry order)
    // instead of the text box; switching between the two empties both and re-runs the query.
    static bool isBrandSearch(int searchType);

    static SqlCondition condition(const GoodsCatalogueFilter& filter, const Dialect& dialect);
    static SqlStatement list(const GoodsCatalogueFilter& filter, const Dialect& dialect);
    static SqlStatement count(const GoodsCatalogueFilter& filter, const Dialect& dialect);
    // The columns the list reads, F_ID first.
    static QString listColumns();

    // Counts the articles and opens the list on them (its first rows; the rest as the grid scrolls).
    // The count, or nothing when a statement failed (`error` says why; the record set is left as it
    // was when the count failed, closed when the list failed). After a save, a booking or a deletion
    // the window opens it again, so that the count follows.
    static std::optional<qint64> open(Database& db, const GoodsCatalogueFilter& filter, RecordSet& records,
                                      QString* error = nullptr);

    // The row is a withdrawn article, drawn in red on the button-face colour.
    static bool isWithdrawn(const RecordSet& records, int row);

    // Status panel 2: "记录数：" and the count.
    static QString rowCountText(qint64 rows);
    // Status panel 3: the company caption (sysInfo's F_Code) followed by two blanks; a failed read
    // is reported by the services and leaves the two blanks.
    static QString companyCaption(DataServices& services);

    // The window's grid key; its number formats are those of grid kind 3 (GridFormats): "price"
    // columns in the money format, "amount" columns in the quantity format.
    static QString gridKey() { return QStringLiteral("goodset"); }
    static constexpr int gridFormatKind = 3;
};
