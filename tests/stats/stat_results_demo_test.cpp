// Each statistics member's rows on a generated demo shop, checked against the same rows worked
// out here from plain reads of the tables (no statement of the production code): on a small
// shop generated per engine, and on the large demo database when CORVALIN_BENCH_DB names one.

#include "support/test_database.h"

#include "data/sql_value.h"
#include "maintenance/demo_data_generator.h"
#include "stat_test_support.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QSqlRecord>

#include <algorithm>
#include <functional>

namespace {

using Row = QStringList;

// One form for values read either way: dates yyyy-MM-dd, numbers with two decimals, no value as "".
QString plain(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'f', 2);
    default:
        return value.toString();
    }
}

// Every date test below goes through this one conversion, so rows without a usable date are judged
// the same way in every check.
QDate dateOf(const QVariant& value)
{
    return SqlDates::toDate(value);
}

// Every row of a plain select, by field name.
QList<QHash<QString, QVariant>> readAll(Database& db, const QString& sql)
{
    QList<QHash<QString, QVariant>> rows;
    auto query = db.exec(sql);
    // A failed statement counts as a test failure but still returns an empty list, so the later
    // checks go on running.
    EXPECT_TRUE(query.has_value()) << db.lastError().toStdString();
    while (query && query->next()) {
        QHash<QString, QVariant> row;
        const QSqlRecord record = query->record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toLower(), query->value(i));
        rows << row;
    }
    return rows;
}

// The member's rows as the window gets them: the fields asked for, in the member's order.
QList<Row> produced(Database& db, const StatMember& member, const StatValues& values, const QStringList& fields,
                    int reminderMonths = 1)
{
    RecordSet records;
    QString error;
    // reminderMonths is the maintenance period passed through to StatRun::open; members that do
    // not use it get 1.
    const auto count = StatRun::open(db, member, values, reminderMonths, records, &error);
    EXPECT_TRUE(count.has_value()) << error.toStdString();
    // A failed open or fetch gives no rows, which expectSameRows then reports as a size mismatch,
    // since every check expects rows.
    if (!count || !records.fetchAll())
        return {};
    // The count that open reports must equal the number of rows actually fetched.
    EXPECT_EQ(*count, records.rowCount());
    QList<Row> rows;
    for (int r = 0; r < records.rowCount(); ++r) {
        Row row;
        for (const QString& field : fields)
            row << plain(records.value(r, field));
        rows << row;
    }
    return rows;
}

// Same rows, whatever their order; then the member's own order by its first field(s).
void expectSameRows(QList<Row> actual, QList<Row> expected, int orderedFields)
{
    // Only the first orderedFields values of each row are compared, as string lists; equal
    // neighbours pass, and 0 skips the check. Dates in yyyy-MM-dd order the same as text as they
    // do by date.
    for (int i = 1; i < actual.size() && orderedFields > 0; ++i) {
        const Row a = actual.at(i - 1).mid(0, orderedFields);
        const Row b = actual.at(i).mid(0, orderedFields);
        ASSERT_FALSE(b < a) << "row " << i << " is out of order";
    }
    // After sorting both sides, the order no longer matters, but a row present twice must appear
    // twice on both sides.
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    // The size is checked first so the loop below never indexes past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        ASSERT_EQ(actual.at(i), expected.at(i)) << "row " << i;
}

bool startsWith(const QVariant& value, const QString& prefix)
{
    // Case-insensitive, in line with the filters whose letter case is ignored.
    return value.toString().startsWith(prefix, Qt::CaseInsensitive);
}

bool contains(const QVariant& value, const QString& part)
{
    return value.toString().contains(part, Qt::CaseInsensitive);
}

bool inRange(const QVariant& value, const QDate& from, const QDate& to)
{
    const QDate date = dateOf(value);
    // Both ends are inclusive, and an invalid date is never in range.
    return date.isValid() && date >= from && date <= to;
}

int monthsFrom(const QDate& from, const QDate& to)
{
    // Calendar months only, days ignored: 2024-02-29 to 2024-05-31 gives 3, and 2024-08-31 to
    // 2024-05-01 gives -3.
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

// The most frequent non-blank value of a field, so that a filter finds something in any shop.
QString mostFrequent(const QList<QHash<QString, QVariant>>& rows, const QString& field, int length)
{
    // Counts the first length characters of each value. QMap walks its keys in ascending order and
    // only a strictly higher count replaces best, so a tie goes to the smallest key. The result is
    // empty when every value is blank.
    QMap<QString, int> seen;
    for (const auto& row : rows) {
        const QString value = row.value(field).toString().left(length);
        if (!value.trimmed().isEmpty())
            ++seen[value];
    }
    QString best;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        if (best.isEmpty() || it.value() > seen.value(best))
            best = it.key();
    }
    return best;
}

// The checks, on a shop whose last business day is `end`.
void checkEveryMember(Database& db, const QDate& end)
{
    // Every table is read whole once; each block below builds its expected rows from these lists,
    // not from any production statement.
    const auto orders = readAll(db, "select * from t_client");
    QHash<QString, QHash<QString, QVariant>> orderByCode;
    for (const auto& order : orders)
        orderByCode.insert(order.value("f_code").toString(), order);
    const auto lines = readAll(db, "select * from t_HPrec");
    const auto visits = readAll(db, "select * from t_HFrec");
    const auto repairs = readAll(db, "select * from t_WXrec");
    const auto parts = readAll(db, "select * from t_PJdetail");
    // A row whose f_code has no order gets an empty hash, so every order field reads as invalid
    // and plain turns it into an empty string.
    const auto order = [&](const QHash<QString, QVariant>& row) { return orderByCode.value(row.value("f_code").toString()); };
    // The expected side counts yearAgo to end inclusive, while the blocks move only the first
    // range's From to yearAgo.
    const QDate yearAgo = end.addYears(-1);

    {
        SCOPED_TRACE("maintenance: served orders, every third month");
        const StatMember& member = StatTest::member("TfrmBYdetailTJ");
        StatValues values = StatValues::opening(member, end);
        StatTest::setText(values, member, "状态", "已服务");
        QList<Row> expected;
        for (const auto& o : orders) {
            const QDate base = dateOf(o.value("f_awokedate"));
            // An order without a valid base counts 0 months and is therefore never expected.
            const int months = base.isValid() ? monthsFrom(base, end) : 0;
            // The same rules the query test pins down: after 1901-08-14, a non-zero multiple of 3,
            // the period passed to produced, and a status starting with 已服务.
            if (base > QDate(1901, 8, 14) && months != 0 && months % 3 == 0 && startsWith(o.value("f_status"), "已服务"))
                expected << Row{plain(o.value("f_setupdate")), plain(o.value("f_code")), QString::number(months)};
        }
        EXPECT_FALSE(expected.isEmpty());
        expectSameRows(produced(db, member, values, {"F_setupDate", "F_code", "F_num"}, 3), expected, 1);
    }
    {
        SCOPED_TRACE("goods installed in the last year in one district");
        const StatMember& member = StatTest::member("TfrmSPdetailTj");
        StatValues values = StatValues::opening(member, end);
        values.ranges[0].from = yearAgo;
        // Two characters of the commonest area become a starts-with filter.
        const QString area = mostFrequent(orders, "f_area", 2);
        StatTest::setText(values, member, "区域", area);
        QList<Row> expected;
        for (const auto& line : lines) {
            const auto o = order(line);
            // Each goods line of an order set up within the year is a row of its own, so an order
            // with several lines gives several rows.
            if (inRange(o.value("f_setupdate"), yearAgo, end) && startsWith(o.value("f_area"), area))
                expected << Row{plain(o.value("f_setupdate")), plain(line.value("f_hpcode")), plain(o.value("f_client")),
                                plain(line.value("f_amount")), plain(line.value("f_totalprice"))};
        }
        EXPECT_FALSE(expected.isEmpty());
        expectSameRows(produced(db, member, values, {"F_setupDate", "F_HPcode", "F_client", "F_amount", "F_totalprice"}),
                       expected, 1);
    }
    {
        SCOPED_TRACE("goods installed, summed, one service type, every date");
        const StatMember& member = StatTest::member("TfrmSPtotalTj");
        StatValues values = StatValues::opening(member, end);
        StatTest::untickAll(values);
        StatTest::setText(values, member, "服务类别", "送货");
        // The group key is these seven line fields and then six order fields, in the same order as
        // the produced columns, followed by the summed amount and total price.
        const QStringList lineKeys = {"f_hpcode", "f_hpname", "f_type", "f_spec", "f_pinpai", "f_address", "f_unit"};
        const QStringList orderKeys = {"f_buyaddress", "f_fwtype", "f_status", "f_fwemp", "f_xsemp", "f_setuppos"};
        QMap<Row, QPair<double, double>> sums;
        for (const auto& line : lines) {
            const auto o = order(line);
            // Lines of orders without a valid setup date are left out of the groups, even though
            // every range is unticked.
            if (!dateOf(o.value("f_setupdate")).isValid() || !startsWith(o.value("f_fwtype"), "送货"))
                continue;
            Row key;
            for (const QString& k : lineKeys)
                key << plain(line.value(k));
            for (const QString& k : orderKeys)
                key << plain(o.value(k));
            sums[key].first += line.value("f_amount").toDouble();
            sums[key].second += line.value("f_totalprice").toDouble();
        }
        QList<Row> expected;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            expected << (Row(it.key()) << QString::number(it.value().first, 'f', 2)
                                       << QString::number(it.value().second, 'f', 2));
        EXPECT_FALSE(expected.isEmpty());
        // orderedFields is 0, so only the set of groups is compared, not their order.
        expectSameRows(produced(db, member, values,
                                {"F_HPcode", "F_HPname", "F_type", "F_spec", "F_pinPai", "F_address", "F_unit",
                                 "F_buyAddress", "F_FWtype", "F_status", "F_FWemp", "F_XSemp", "F_setupPos",
                                 "F_amount", "F_totalprice"}),
                       expected, 0);
    }
    {
        SCOPED_TRACE("return visits of the last year by one caller");
        const StatMember& member = StatTest::member("TfrmHFdetailTj");
        StatValues values = StatValues::opening(member, end);
        values.ranges[0].from = yearAgo;
        // One character of the commonest caller, used as a starts-with filter.
        const QString caller = mostFrequent(visits, "f_hfemp", 1);
        StatTest::setText(values, member, "回访人员", caller);
        QList<Row> expected;
        for (const auto& visit : visits) {
            if (inRange(visit.value("f_hfdate"), yearAgo, end) && startsWith(visit.value("f_hfemp"), caller))
                expected << Row{plain(visit.value("f_hfdate")), plain(visit.value("f_hfemp")),
                                plain(order(visit).value("f_client")), plain(visit.value("f_memo1"))};
        }
        EXPECT_FALSE(expected.isEmpty());
        expectSameRows(produced(db, member, values, {"F_HFdate", "F_HFemp", "F_client", "F_memo1"}), expected, 1);
    }
    {
        SCOPED_TRACE("visit charges with an item in any slot, every date");
        const StatMember& member = StatTest::member("TfrmFWitemDetailTJ");
        StatValues values = StatValues::opening(member, end);
        StatTest::untickAll(values);
        // The item comes from slot 2 but must match in any of the five slots, while the row shows
        // slot 1's item.
        const QString item = mostFrequent(visits, "f_hfitem2", 2);
        StatTest::setText(values, member, "回访项目", item);
        QList<Row> expected;
        for (const auto& visit : visits) {
            bool found = false;
            for (int slot = 1; slot <= 5; ++slot)
                found = found || contains(visit.value(QStringLiteral("f_hfitem%1").arg(slot)), item);
            // Visits without a valid date are left out even with every range unticked.
            if (found && dateOf(visit.value("f_hfdate")).isValid())
                expected << Row{plain(visit.value("f_hfdate")), plain(order(visit).value("f_client")),
                                plain(visit.value("f_hfitem1")), plain(visit.value("f_hftotalprice"))};
        }
        EXPECT_FALSE(expected.isEmpty());
        expectSameRows(produced(db, member, values, {"F_HFdate", "F_client", "F_HFitem1", "F_HFtotalprice"}), expected,
                       1);
    }

    // Repairs: which have a part of the most used name.
    QHash<QString, QStringList> partsOf;
    // Part names per repair code; a repair without parts maps to an empty list, for which hasPart
    // is false.
    for (const auto& part : parts)
        partsOf[part.value("f_wxcode").toString()] << part.value("f_name").toString();
    // Up to ten characters of the commonest part name, matched anywhere within a part's name.
    const QString partName = mostFrequent(parts, "f_name", 10);
    const auto hasPart = [&](const QHash<QString, QVariant>& repair) {
        for (const QString& name : partsOf.value(repair.value("f_wxcode").toString())) {
            if (name.contains(partName, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    {
        SCOPED_TRACE("repairs served with one part, every report date, any warranty");
        const StatMember& member = StatTest::member("TfrmWXdetailTj");
        StatValues values = StatValues::opening(member, end);
        StatTest::untickAll(values);
        StatTest::choose(values, member, "维修状态", "已服务");
        StatTest::choose(values, member, "维修类别", "全部");
        StatTest::setText(values, member, "配件名称", partName);
        QList<Row> expected;
        for (const auto& repair : repairs) {
            // All three dates must be valid and F_WXflag must be 2; warranty is 全部, so F_BXflag is
            // not tested.
            const bool dated = dateOf(repair.value("f_bxdate")).isValid() && dateOf(repair.value("f_smtime")).isValid() &&
                               dateOf(repair.value("f_xfdate")).isValid();
            if (dated && repair.value("f_wxflag").toInt() == 2 && hasPart(repair))
                expected << Row{plain(repair.value("f_bxdate")), plain(repair.value("f_wxcode")),
                                plain(order(repair).value("f_client")), plain(repair.value("f_sftotalprice"))};
        }
        EXPECT_FALSE(expected.isEmpty());
        expectSameRows(produced(db, member, values, {"F_bxDate", "F_WXcode", "F_client", "F_SFtotalprice"}), expected,
                       1);
    }
    {
        SCOPED_TRACE("repairs of the last year in warranty, summed");
        const StatMember& member = StatTest::member("TfrmWXtotalTJ");
        StatValues values = StatValues::opening(member, end);
        values.ranges[0].from = yearAgo;
        QMap<Row, QList<double>> sums;
        for (const auto& repair : repairs) {
            // Only 保内 repairs reported within the year and carrying both F_SMtime and F_XFdate
            // count, as only the From date is changed from the opening values.
            if (!inRange(repair.value("f_bxdate"), yearAgo, end) || repair.value("f_bxflag").toString() != "保内" ||
                !dateOf(repair.value("f_smtime")).isValid() || !dateOf(repair.value("f_xfdate")).isValid())
                continue;
            Row key;
            for (const char* k : {"f_fwtype", "f_bxflag", "f_wxstatus", "f_fwemp", "f_reasonflag", "f_xzemp"})
                key << plain(repair.value(k));
            QList<double>& s = sums[key];
            // A new group starts as four zeros; resizing an existing group keeps its sums.
            s.resize(4);
            int i = 0;
            // The sums go in the same order as the four total columns produced below.
            for (const char* k : {"f_pjtotalprice", "f_fwtotalprice", "f_sftotalprice", "f_xzprice"})
                s[i++] += repair.value(k).toDouble();
        }
        QList<Row> expected;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
            Row row = it.key();
            for (double s : it.value())
                row << QString::number(s, 'f', 2);
            expected << row;
        }
        EXPECT_FALSE(expected.isEmpty());
        expectSameRows(produced(db, member, values,
                                {"F_FWtype", "F_BXflag", "F_WXstatus", "F_FWemp", "F_reasonFlag", "F_XZemp",
                                 "F_PJtotalprice", "F_FWtotalPrice", "F_SFtotalprice", "F_XZprice"}),
                       expected, 0);
    }

    // Stock: receipts, returns and the lines of served orders, per goods code.
    const auto goods = readAll(db, "select * from t_goods");
    const auto movements = readAll(db, "select * from t_goodJHrec");
    // An order counts as served only on the exact status 已服务, and a line whose order is missing is
    // never served.
    const auto served = [&](const QHash<QString, QVariant>& line) {
        const auto it = orderByCode.constFind(line.value("f_code").toString());
        return it != orderByCode.cend() && it->value("f_status").toString() == "已服务";
    };
    {
        SCOPED_TRACE("stock summary of every item");
        QHash<QString, QList<double>> totals; // receipts, returns, sold, sales amount
        for (const auto& movement : movements) {
            QList<double>& t = totals[movement.value("f_goodcode").toString()];
            t.resize(4);
            // Only flags 1 and -1 count, as receipts and returns in slots 0 and 1; any other flag
            // still creates a zero entry for its code.
            const int kind = movement.value("f_operflag").toInt();
            if (kind == 1 || kind == -1)
                t[kind == 1 ? 0 : 1] += movement.value("f_amount").toDouble();
        }
        for (const auto& line : lines) {
            if (!served(line))
                continue;
            QList<double>& t = totals[line.value("f_hpcode").toString()];
            t.resize(4);
            t[2] += line.value("f_amount").toDouble();
            t[3] += line.value("f_totalprice").toDouble();
        }
        QList<Row> expected;
        // Rows are driven by t_goods, so totals for a code missing from t_goods are dropped, and
        // an item with no movements shows zeros.
        for (const auto& item : goods) {
            QList<double> t = totals.value(item.value("f_code").toString());
            t.resize(4);
            const double stock = item.value("f_amount").toDouble();
            // The stock value is the on-hand amount times F_price2.
            expected << Row{plain(item.value("f_code")), plain(stock), plain(stock * item.value("f_price2").toDouble()),
                            plain(t[0]), plain(t[1]), plain(t[2]), plain(t[3])};
        }
        EXPECT_FALSE(expected.isEmpty());
        const StatMember& member = StatTest::member("TfrmKCHPdetailTJ");
        expectSameRows(produced(db, member, StatValues::opening(member, end),
                                {"F_code", "F_amount", "F_totalprice", "F_enter", "F_out", "F_sale", "F_salePrice"}),
                       expected, 1);
    }
    {
        SCOPED_TRACE("movements of one brand, newest first");
        const StatMember& member = StatTest::member("TfrmHpJTHdetailTJ");
        StatValues values = StatValues::opening(member, end);
        const QString brand = mostFrequent(goods, "f_pinpai", 2);
        StatTest::setText(values, member, "品牌", brand);
        QHash<QString, QHash<QString, QVariant>> goodsByCode;
        for (const auto& item : goods)
            goodsByCode.insert(item.value("f_code").toString(), item);
        const auto ofBrand = [&](const QString& code) {
            return goodsByCode.contains(code) && startsWith(goodsByCode.value(code).value("f_pinpai"), brand);
        };
        QList<Row> expected;
        for (const auto& movement : movements) {
            const int kind = movement.value("f_operflag").toInt();
            const QString code = movement.value("f_goodcode").toString();
            if ((kind != 1 && kind != -1) || !ofBrand(code))
                continue;
            // Amounts take the flag's sign, so a return of 2 at price 10 gives -2 and -20; F_flag
            // is 1 for a receipt and 2 for a return.
            const double amount = movement.value("f_amount").toDouble() * kind;
            expected << Row{plain(movement.value("f_editdate")), QString::number(kind == 1 ? 1 : 2), code, plain(amount),
                            plain(amount * movement.value("f_price2").toDouble())};
        }
        for (const auto& line : lines) {
            if (served(line) && ofBrand(line.value("f_hpcode").toString()))
                expected << Row{plain(order(line).value("f_buydate")), "3", plain(line.value("f_hpcode")),
                                plain(-line.value("f_amount").toDouble()), plain(-line.value("f_totalprice").toDouble())};
        }
        EXPECT_FALSE(expected.isEmpty());
        const QList<Row> listed =
            produced(db, member, values, {"F_editDate", "F_flag", "F_code", "F_amount", "F_totalprice"});
        // Newest first is checked on the first column alone, the ISO date, allowing ties; the full
        // comparison that follows ignores order.
        for (int i = 1; i < listed.size(); ++i)
            ASSERT_FALSE(listed.at(i - 1).first() < listed.at(i).first()) << "row " << i << " is not newest first";
        expectSameRows(listed, expected, 0);
    }
    {
        SCOPED_TRACE("wages of every order and repair, every date");
        const StatMember& member = StatTest::member("TfrmAZGtotalTj");
        StatValues values = StatValues::opening(member, end);
        StatTest::untickAll(values);
        StatTest::choose(values, member, "状态", "全部");
        QMap<QString, QPair<double, int>> wages;
        for (const auto& o : orders) {
            // Orders with a valid setup date add F_fwprice and one count, and repairs with a valid
            // F_SMtime add F_XZprice; both go under the same F_FWemp key.
            if (dateOf(o.value("f_setupdate")).isValid()) {
                auto& w = wages[o.value("f_fwemp").toString()];
                w.first += o.value("f_fwprice").toDouble();
                ++w.second;
            }
        }
        for (const auto& repair : repairs) {
            if (dateOf(repair.value("f_smtime")).isValid()) {
                auto& w = wages[repair.value("f_fwemp").toString()];
                w.first += repair.value("f_xzprice").toDouble();
                ++w.second;
            }
        }
        QList<Row> expected;
        for (auto it = wages.cbegin(); it != wages.cend(); ++it)
            expected << Row{it.key(), plain(it.value().first), QString::number(it.value().second)};
        EXPECT_FALSE(expected.isEmpty());
        expectSameRows(produced(db, member, values, {"F_FWemp", "F_XZprice", "F_count"}), expected, 1);
    }
    {
        SCOPED_TRACE("charges of the last year's visits, per item");
        const StatMember& member = StatTest::member("TfrmFWitemTotalTJ");
        StatValues values = StatValues::opening(member, end);
        values.ranges[0].from = yearAgo;
        QMap<QString, double> charges;
        for (const auto& visit : visits) {
            if (!inRange(visit.value("f_hfdate"), yearAgo, end))
                continue;
            for (int slot = 1; slot <= 5; ++slot) {
                const QString item = visit.value(QStringLiteral("f_hfitem%1").arg(slot)).toString();
                // Empty slots are skipped, and the same item in two slots of one visit adds both
                // prices.
                if (!item.isEmpty())
                    charges[item] += visit.value(QStringLiteral("f_hfprice%1").arg(slot)).toDouble();
            }
        }
        QList<Row> expected;
        for (auto it = charges.cbegin(); it != charges.cend(); ++it)
            expected << Row{it.key(), plain(it.value())};
        EXPECT_FALSE(expected.isEmpty());
        expectSameRows(produced(db, member, values, {"F_HFitem", "F_HFprice"}), expected, 1);
    }
}

// The last business day of the small generated shop.
const QDate kEnd(2024, 6, 30);

} // namespace

class StatDemoTest : public EngineTest {};

TEST_P(StatDemoTest, EveryMemberAgreesWithAnIndependentReadingOfASmallDemoShop)
{
    // Generator options scaled by 0.01 and ending on kEnd keep the per-engine shop small.
    DemoDataGenerator::Options options = DemoDataGenerator::scaled(0.01);
    options.endDate = kEnd;
    DemoDataGenerator generator(db(), options);
    ASSERT_TRUE(generator.run()) << generator.lastError().toStdString();
    // Each block expects at least one row, so the generated shop must hold data for every filter.
    checkEveryMember(db(), kEnd);
}

INSTANTIATE_ENGINES(StatDemoTest);

// The large demo database is read, never changed.
TEST(StatLargeDemo, EveryMemberAgreesWithAnIndependentReading)
{
    const QString file = qEnvironmentVariable("CORVALIN_BENCH_DB");
    // Skips unless the environment variable names an existing file.
    if (file.isEmpty() || !QFile::exists(file))
        GTEST_SKIP() << "CORVALIN_BENCH_DB names no demo database (bench/README.md)";
    // A separate connection to that SQLite file, opened outside the engine fixture.
    Database db;
    ConnectionSettings settings;
    settings.sqliteFile = file;
    ASSERT_TRUE(db.open(settings)) << db.lastError().toStdString();
    // The shop's end is its latest F_buyDate, from which yearAgo and the maintenance months are
    // counted.
    const auto last = db.scalar("select max(F_buyDate) from t_client");
    ASSERT_TRUE(last);
    checkEveryMember(db, SqlDates::toDate(*last));
}
