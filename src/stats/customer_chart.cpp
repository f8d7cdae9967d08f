/*
 * Static helpers behind the customer statistics window: they read the statistic names and the
 * customer count, run one stored select for a date range into a RecordSet, and turn its rows into
 * pie slices. run() looks up the statement by name and opens it through StoredQuery, passing the
 * dates as named text parameters. It then checks the two required columns and sums the counts.
 * Every failure closes the list and returns an error together with the default title. The
 * remaining functions describe the list's columns and the print request.
 */
#include "stats/customer_chart.h"

#include "data/data_services.h"
#include "data/database.h"
#include "data/record_set.h"
#include "data/stored_query.h"

#include <QVariantMap>

#include <cmath>

namespace {

// printRequest uses the same name both to tie the list and as the report's data source, so the
// template finds its rows.
const QString kSource = QStringLiteral("frDBDataSet1");
constexpr int kLabelLength = 50;

QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString CustomerChart::Slice::markText() const
{
    // Up to two decimals, no trailing zeros: "25 %", "33.33 %".
    QString number = QString::number(percent, 'f', 2);
    while (number.contains(QLatin1Char('.')) &&
           (number.endsWith(QLatin1Char('0')) || number.endsWith(QLatin1Char('.'))))
        number.chop(1);
    return label + QLatin1Char(' ') + number + QStringLiteral(" %");
}

QString CustomerChart::defaultTitle()
{
    return QStringLiteral("客户数分析图");
}

QString CustomerChart::chartTitle(const QString& name)
{
    return name + QLatin1Char('/') + defaultTitle();
}

std::optional<QStringList> CustomerChart::names(Database& db, QString* error)
{
    // Rows whose name is NULL are left out as well, because a comparison with NULL is never true.
    auto query = db.exec(QStringLiteral("SELECT F_Name FROM cfg_stat WHERE F_Name <> '' ORDER BY F_ID"));
    if (!query) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    QStringList names;
    while (query->next())
        names << query->value(0).toString();
    return names;
}

std::optional<QString> CustomerChart::customerCountText(Database& db, QString* error)
{
    const auto count = db.scalar(QStringLiteral("SELECT count(*) FROM t_client"));
    if (!count) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    return QStringLiteral("客户总数：%1").arg(count->toLongLong());
}

StatValues::Range CustomerChart::openingDates(const QDate& today)
{
    // Today 2024-05-17 gives 2024-05-01 to 2024-05-17, with both bounds ticked.
    return {QDate(today.year(), today.month(), 1), today, true, true};
}

CustomerChart::Result CustomerChart::run(Database& db, const QString& name, const StatValues::Range& dates,
                                         RecordSet& list)
{
    Result result;
    // The list is closed first, so the rows of a previous statistic never survive a failed run.
    list.close();
    // ok stays false; slices appended before a bad F_num remain in the result, and the window does
    // not use them.
    const auto failed = [&](const QString& why) {
        list.close();
        result.error = why;
        result.chartTitle = defaultTitle();
        return result;
    };

    // With the rows ordered by F_ID, the scalar's value comes from the lowest F_ID carrying that
    // name.
    const auto statement = db.scalar(
        QStringLiteral("SELECT F_SQLtext FROM cfg_stat WHERE F_Name = ? AND F_Name <> '' ORDER BY F_ID"),
        {name});
    if (!statement)
        return failed(DataServices::failureMessage());
    const QVariantMap values = {{QStringLiteral("fromDate"), dateText(dates.fromBound())},
                                {QStringLiteral("toDate"), dateText(dates.toBound())}};
    const StoredQuery::Result opened = StoredQuery::open(db, list, statement->toString(), values);
    if (opened.outcome != StoredQuery::Outcome::Opened) {
        // A statement StoredQuery refuses gets a different message from one that fails while
        // running.
        const QString why = opened.outcome == StoredQuery::Outcome::Refused
                                ? QStringLiteral("统计“%1”的语句不能执行：%2")
                                : QStringLiteral("统计“%1”的语句执行失败：%2");
        return failed(why.arg(name, opened.error));
    }
    const int label = list.fieldIndex(QStringLiteral("F_name"));
    const int count = list.fieldIndex(QStringLiteral("F_num"));
    if (label < 0 || count < 0)
        return failed(
            QStringLiteral("统计“%1”的语句须返回 F_name（项目名称）和 F_num（数量）两列").arg(name));

    double sizes = 0;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QVariant number = list.value(row, count);
        bool isNumber = true;
        // A NULL count counts as 0; text that does not convert fails the whole run.
        const double value = number.isNull() ? 0 : number.toDouble(&isNumber);
        if (!isNumber)
            return failed(QStringLiteral("统计“%1”的 F_num 列不是数字：“%2”").arg(name, number.toString()));
        result.slices.append({list.value(row, label).toString().left(kLabelLength), value, 0});
        result.total += value;
        sizes += std::abs(value);
    }
    // A pie's slice is as large as its value, whatever its sign.
    for (Slice& slice : result.slices)
        slice.percent = sizes > 0 ? std::abs(slice.value) * 100.0 / sizes : 0;
    result.ok = true;
    result.chartTitle = chartTitle(name);
    return result;
}

QList<GridColumn> CustomerChart::listColumns(const QString& name)
{
    GridColumn label;
    label.fieldName = QStringLiteral("F_name");
    label.title = name.isEmpty() ? QStringLiteral("项目名称") : name;
    label.width = 200;
    label.footer = GridColumn::Footer::Text;
    label.footerValue = QStringLiteral("合  计");
    GridColumn count;
    count.fieldName = QStringLiteral("F_num");
    count.title = QStringLiteral("数量");
    count.footer = GridColumn::Footer::Sum;
    count.alignment = GridColumn::Alignment::Right;
    return {label, count};
}

ReportRequest CustomerChart::printRequest(const QString& name, RecordSet* list)
{
    ReportRequest request;
    request.templateName = QStringLiteral("frStatFx.frf");
    // The list is passed as a pointer; the report reads its rows through the tie when it prints.
    request.ties << ReportRequest::Tie{kSource, list};
    request.reportDataSource = kSource;
    request.captions << qMakePair(QStringLiteral("Memo1"), chartTitle(name))
                     << qMakePair(QStringLiteral("Memo2"), name);
    return request;
}
