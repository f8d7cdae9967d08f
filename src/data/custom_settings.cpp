/*
 * Reads the KeyValue rows in F_ID order, keeping at most RowCount of them, and turns them into
 * settings on a LoginState: rows 12-15 become the price, quantity and money formats and the
 * reminder period, and rows 1-11 supply captions for the custom fields of t_client. readRows comes
 * first, and its list then feeds apply, fieldCaption and applyFieldCaptions.
 */
#include "data/custom_settings.h"

#include "data/database.h"
#include "data/grid_column.h"
#include "data/login_state.h"
#include "data/number_format.h"

namespace {

constexpr int kDefaultDecimals = 2;
constexpr int kDefaultReminderMonths = 1;

// Rows 12-15 hold whole numbers in the ranges the settings window offers (0-8 decimals,
// 1-12 months).
int settingValue(const QStringList& rows, int row, int minimum, int maximum, int fallback)
{
    bool ok = false;
    // Rows count from 1, so row 12 is index 11. A list too short to reach the row gives an empty
    // string, which fails toInt. An out-of-range value also gives the fallback: a decimals row of
    // " 9 " trims to 9, is above 8, and gives 2.
    const int value = rows.value(row - 1).trimmed().toInt(&ok);
    return ok && value >= minimum && value <= maximum ? value : fallback;
}

} // namespace

namespace CustomSettings {

std::optional<QStringList> readRows(Database& db, QString* error)
{
    auto query = db.exec(QStringLiteral("select F_Value from KeyValue order by F_ID"));
    if (!query) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    QStringList rows;
    // The loop stops after RowCount rows, so any further KeyValue rows are never read.
    while (rows.size() < RowCount && query->next())
        rows << query->value(0).toString();
    return rows;
}

void apply(const QStringList& rows, LoginState& state)
{
    state.customValues = rows;
    // Each row falls back on its own: a list of only 13 rows keeps its own price and quantity
    // decimals but gets 2 money decimals and a 1-month period.
    state.priceFormat = NumberFormat::build(settingValue(rows, 12, 0, 8, kDefaultDecimals), 2);
    state.quantityFormat = NumberFormat::build(settingValue(rows, 13, 0, 8, kDefaultDecimals), 1);
    state.moneyFormat = NumberFormat::build(settingValue(rows, 14, 0, 8, kDefaultDecimals), 3);
    state.reminderMonths = settingValue(rows, 15, 1, 12, kDefaultReminderMonths);
}

namespace {

// The position of a custom field among the captions; -1 for any other field.
int customFieldIndex(const QString& fieldName)
{
    static const char* const kFields[CaptionCount] = {"f_zf1", "f_zf2", "f_zf3", "f_zf4", "f_zf5", "f_sz1",
                                                      "f_sz2", "f_sz3", "f_rq1", "f_rq2", "f_rq3"};
    // Trimming and lower-casing make " F_ZF1 " match index 0 and "f_rq3" match index 10.
    const QString name = fieldName.trimmed().toLower();
    for (int i = 0; i < CaptionCount; ++i) {
        if (name == QLatin1String(kFields[i]))
            return i;
    }
    return -1;
}

} // namespace

bool isCustomField(const QString& fieldName)
{
    return customFieldIndex(fieldName) >= 0;
}

QString fieldCaption(const QStringList& rows, const QString& fieldName)
{
    const int index = customFieldIndex(fieldName);
    // Caption indexes line up with rows 1-11, so index 0 reads the first row; a list too short for
    // the index gives empty text.
    return index < 0 ? QString() : rows.value(index).trimmed();
}

void applyFieldCaptions(const QStringList& rows, QList<GridColumn>& columns)
{
    for (GridColumn& column : columns) {
        const QString caption = fieldCaption(rows, column.fieldName);
        // An empty caption leaves the title already set, both for fields that are not custom and
        // for custom fields left unnamed.
        if (!caption.isEmpty())
            column.title = caption;
    }
}

} // namespace CustomSettings
