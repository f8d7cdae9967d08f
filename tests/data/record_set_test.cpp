/*
 * Exercises RecordSet, a table model over one SQL statement, on each engine the fixture is
 * instantiated for. Rows are read in chunks as views ask, and locate and readUntil read on only as
 * far as they need. sums asks the engine for totals. Edits stay cached until applyUpdates writes
 * them in the caller's transaction, and acceptUpdates or cancelUpdates then settles the cache.
 * Sorting keeps the current record. Helpers fill t_code and t_goods and read columns back, either
 * from the loaded rows or straight from the table, so a test can compare what the set shows with
 * what was stored.
 */
#include "data/record_set.h"

#include "data/sql_value.h"
#include "support/test_database.h"

#include <QDate>
#include <QPersistentModelIndex>
#include <QStringList>

namespace {

// Adds `count` rows of one type to t_code in one statement: codes and names C1.., N1...
void fillCodes(Database& db, int count, const QString& type)
{
    // The recursive CTE counts i from 1 up to count and inserts one row per i, so a count of 3
    // gives C1/N1, C2/N2 and C3/N3 in one statement; the type goes through CAST(? AS TEXT) so it
    // is stored as text.
    ASSERT_TRUE(db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO t_code (F_code, F_name, F_type) SELECT 'C' || i, 'N' || i, CAST(? AS TEXT) FROM n",
        {count, type}))
        << db.lastError().toStdString();
}

void addGoods(Database& db, const QString& code, const QString& name, double price = 0, bool inUse = true)
{
    // A failing ASSERT inside a void helper only leaves this helper; the calling test carries on,
    // marked as failed.
    ASSERT_TRUE(
        db.insert("t_goods", {{"F_code", code}, {"F_name", name}, {"F_price1", price}, {"F_useFlag", inUse}}))
        << db.lastError().toStdString();
}

// Only rows already loaded are listed, so callers fetchAll first when they need the whole result.
QStringList column(const RecordSet& records, const QString& field)
{
    QStringList values;
    for (int row = 0; row < records.rowCountLoaded(); ++row)
        values << records.value(row, field).toString();
    return values;
}

// "code|name|price" of every goods row, in code order.
QStringList goodsTable(Database& db)
{
    QStringList rows;
    // Reads the table straight through the connection, bypassing any RecordSet cache, so tests see
    // what was actually written.
    auto query = db.exec("SELECT F_code, F_name, F_price1 FROM t_goods ORDER BY F_code");
    EXPECT_TRUE(query.has_value()) << db.lastError().toStdString();
    // A failed query leaves an empty optional; the loop then adds nothing, and the EXPECT above
    // has already failed the test.
    while (query && query->next())
        rows << QStringList{query->value(0).toString(), query->value(1).toString(),
                            query->value(2).toString()}
                    .join(QLatin1Char('|'));
    return rows;
}

// F_useFlag is included for the yes/no checks, and ordering by code puts G1, G2, G3 in rows 0, 1,
// 2.
const char* const kGoodsSql = "SELECT F_ID, F_code, F_name, F_price1, F_useFlag FROM t_goods ORDER BY F_code";

} // namespace

class RecordSetTest : public EngineTest {};

TEST_P(RecordSetTest, ReadsRowsInChunksAsTheyAreNeeded)
{
    fillCodes(db(), 1000, "lazy");
    RecordSet records;
    records.setChunkSize(100);
    int inserted = 0;
    QObject::connect(&records, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });

    ASSERT_TRUE(
        records.open(db(), "SELECT F_ID, F_code FROM t_code WHERE F_type = ? ORDER BY F_ID", {"lazy"}))
        << records.lastError().toStdString();
    // Opening reads only the first chunk, 100 of the 1000 rows.
    EXPECT_EQ(records.rowCount(), 100);
    EXPECT_TRUE(records.canFetchMore({}));
    EXPECT_FALSE(records.isFullyLoaded());

    // Each fetchMore adds one chunk: 100 + 100 = 200.
    records.fetchMore({});
    EXPECT_EQ(records.rowCount(), 200);
    // Other windows go on using the connection while the list still has rows to read.
    ASSERT_TRUE(db().scalar("SELECT count(*) FROM t_code"));
    ASSERT_TRUE(records.fetchAll()) << records.lastError().toStdString();
    EXPECT_EQ(records.rowCount(), 1000);
    // Rows read by open itself are not reported through rowsInserted; only the 900 read afterwards
    // are.
    EXPECT_EQ(inserted, 900);
    EXPECT_TRUE(records.isFullyLoaded());
    EXPECT_FALSE(records.canFetchMore({}));
    EXPECT_EQ(records.value(999, "F_code").toString(), "C1000");
}

TEST_P(RecordSetTest, LargeResultOpensWithOneChunkAndLocateReadsOn)
{
    fillCodes(db(), 200000, "big");
    RecordSet records;
    ASSERT_TRUE(records.open(db(), "SELECT F_ID, F_code, F_name FROM t_code WHERE F_type = ? ORDER BY F_ID",
                             {"big"}));
    // Without setChunkSize, the first chunk is 256 rows.
    EXPECT_EQ(records.rowCountLoaded(), 256);
    EXPECT_TRUE(records.canFetchMore({}));

    // With no match, locate reads every remaining row before giving up, and the current row stays
    // at 0.
    EXPECT_FALSE(records.locate("F_code", "C0"));
    EXPECT_EQ(records.currentRow(), 0);
    EXPECT_TRUE(records.isFullyLoaded());

    // The field name matches regardless of case, and code C150000 sits at row 149999 because codes
    // count from 1 and rows from 0.
    ASSERT_TRUE(records.locate("f_code", "C150000"));
    EXPECT_EQ(records.currentRow(), 149999);
    EXPECT_EQ(records.current("F_name").toString(), "N150000");
}

// An incremental search looks at the unread rows through the searched column and reads on only
// as far as its match; without a match nothing more is read.
TEST_P(RecordSetTest, ReadUntilReadsAsFarAsTheFirstMatch)
{
    fillCodes(db(), 3000, "list");
    RecordSet records;
    records.setChunkSize(50);
    ASSERT_TRUE(records.open(db(), "SELECT F_ID, F_code, F_name FROM t_code WHERE F_type = ? ORDER BY F_ID",
                             {"list"}));
    const int name = records.fieldIndex("F_name");
    // named builds a predicate that compares a cell's text with the wanted name exactly.
    const auto named = [](const char* wanted) {
        return [wanted](const QVariant& value) { return value.toString() == QLatin1String(wanted); };
    };
    // N20 is within the first chunk of 50, so it is found at row 19 without reading further.
    EXPECT_EQ(records.readUntil(name, named("N20")), 19) << "among the rows read";
    // With no match the result is -1, and the next check shows that no row beyond the 50 loaded
    // was read.
    EXPECT_EQ(records.readUntil(name, named("nothing")), -1);
    EXPECT_EQ(records.rowCountLoaded(), 50);
    // Reading stops at the match: row 1199 leaves exactly 1200 rows loaded, not a further whole
    // chunk.
    EXPECT_EQ(records.readUntil(name, named("N1200")), 1199);
    EXPECT_EQ(records.rowCountLoaded(), 1200);
    EXPECT_EQ(records.readUntil(name, named("N2999")), 2998);
    EXPECT_EQ(records.rowCountLoaded(), 2999);
    // The last row (N3000) is still unread, so more can be fetched.
    EXPECT_TRUE(records.canFetchMore({}));
}

// Footer totals of a long list come from the engine over the list's own statement and values.
TEST_P(RecordSetTest, SumsAddUpEveryRowOfTheStatement)
{
    // Odd i go to one area and even i to the other, so the filtered list holds the 50 odd-numbered
    // clients.
    for (int i = 1; i <= 100; ++i)
        ASSERT_TRUE(db().insert("t_client", {{"F_code", QStringLiteral("K%1").arg(i)},
                                             {"F_FWprice", i * 1.5},
                                             {"F_area", i % 2 ? "东区" : "西区"}}));
    RecordSet records;
    // A chunk of 10 keeps the 50-row list only partly read, so the totals cannot come from loaded
    // rows.
    records.setChunkSize(10);
    ASSERT_TRUE(records.open(db(), "SELECT F_ID, F_code, F_FWprice, F_area FROM t_client WHERE F_area = ? "
                                   "ORDER BY F_code",
                             {"东区"}));
    ASSERT_FALSE(records.isFullyLoaded());
    // 1.5 * (1 + 3 + ... + 99)
    EXPECT_EQ(records.sums({"f_fwprice", "F_ID"}).value_or(QList<double>()).value(0), 3750.0);
    // One unknown field empties the whole result rather than giving a partial list.
    EXPECT_FALSE(records.sums({"F_nothing"}).has_value());
    EXPECT_EQ(records.rowCountLoaded(), 10) << "no row is read for a total";

    // Once a row is edited but not yet written, sums returns nothing instead of an engine total
    // that would leave the edit out.
    ASSERT_TRUE(records.setValue(0, "F_FWprice", 1000.0));
    EXPECT_FALSE(records.sums({"F_FWprice"}).has_value()) << "the engine does not know cached edits";
}

TEST_P(RecordSetTest, RowsLeftUnreadHoldNoStatement)
{
    fillCodes(db(), 30, "held");
    // scratch serves only as a table to drop; the drop succeeds only while no statement of the
    // connection is still reading.
    ASSERT_TRUE(db().exec("CREATE TABLE scratch (n INTEGER)"));
    // Without a key the rest is read at once; with one, by key. Neither keeps a statement.
    for (const char* sql : {"SELECT F_code FROM t_code WHERE F_type = ?",
                            "SELECT F_ID, F_code FROM t_code WHERE F_type = ? ORDER BY F_code DESC"}) {
        SCOPED_TRACE(sql);
        RecordSet records;
        records.setChunkSize(10);
        // Opening reads 10 of the 30 rows, and the drop that follows must still succeed.
        ASSERT_TRUE(records.open(db(), sql, {"held"})) << records.lastError().toStdString();
        // SQLite refuses to drop a table while any statement of the connection still reads.
        ASSERT_TRUE(db().exec("DROP TABLE scratch")) << db().lastError().toStdString();
        ASSERT_TRUE(db().exec("CREATE TABLE scratch (n INTEGER)"));

        // After the second chunk, 10 rows are still unread and the connection must again hold no
        // statement.
        records.fetchMore({});
        ASSERT_TRUE(db().exec("DROP TABLE scratch")) << db().lastError().toStdString();
        ASSERT_TRUE(db().exec("CREATE TABLE scratch (n INTEGER)"));
        // The third chunk ends exactly at row 30.
        records.fetchMore({});
        EXPECT_EQ(records.rowCount(), 30);
        EXPECT_TRUE(records.isFullyLoaded()) << "no further fetch is needed to learn that the rows ended";
        QStringList codes = column(records, "F_code");
        // Thirty distinct codes out of 30 rows show that resuming the read neither repeated nor
        // skipped a row.
        codes.removeDuplicates();
        EXPECT_EQ(codes.size(), 30);
    }
}

// Three workstations on one database: this one lists every order and saves, another holds the
// same long list open, a third writes meanwhile. A list read only in part used to keep a read
// snapshot on the connection that writes, and every save failed with "database is locked".
TEST_P(RecordSetTest, SavesSucceedWhileLongListsStayOpenAndOthersWrite)
{
    // 2000 clients make the list longer than its first chunk, which canFetchMore confirms below.
    ASSERT_TRUE(db().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                          "INSERT INTO t_client (F_code, F_client) SELECT 'A' || i, 'N' || i FROM n"));
    // Two more connections opened with the same settings stand in for the other workstations.
    Database other;
    Database third;
    ASSERT_TRUE(other.open(database().settings())) << other.lastError().toStdString();
    ASSERT_TRUE(third.open(database().settings())) << third.lastError().toStdString();
    const char* const list = "SELECT * FROM t_client ORDER BY F_code";
    RecordSet mine;
    RecordSet theirs;
    ASSERT_TRUE(mine.open(db(), list)) << mine.lastError().toStdString();
    ASSERT_TRUE(theirs.open(other, list)) << theirs.lastError().toStdString();
    ASSERT_TRUE(mine.canFetchMore({}));

    // save inserts one client inside its own Transaction and succeeds only when both the insert
    // and the commit do.
    const auto save = [](Database& db, const QString& code) {
        Transaction t(db);
        return db.insert("t_client", {{"F_code", code}, {"F_client", "顾客"}}).has_value() && t.commit();
    };
    ASSERT_TRUE(save(third, "Z1")) << third.lastError().toStdString();
    EXPECT_TRUE(save(db(), "B1")) << db().lastError().toStdString();
    EXPECT_TRUE(save(other, "B2")) << other.lastError().toStdString();

    // Scrolling on, and sorting the whole list, still leave the connection free.
    mine.fetchMore({});
    // The second member of a sort key is its ascending flag, so false sorts F_client descending.
    mine.setSort({{"F_client", false}});
    ASSERT_TRUE(save(third, "Z2")) << third.lastError().toStdString();
    EXPECT_TRUE(save(db(), "B3")) << db().lastError().toStdString();

    mine.setSort({});
    // After clearing the sort, requery reads the table again, so the rows saved meanwhile appear:
    // 2000 + Z1, B1, B2, Z2, B3 = 2005.
    ASSERT_TRUE(mine.requery()) << mine.lastError().toStdString();
    ASSERT_TRUE(mine.fetchAll());
    EXPECT_EQ(mine.rowCount(), 2005);
    for (const char* code : {"Z1", "Z2", "B1", "B2", "B3"})
        EXPECT_TRUE(mine.locate("F_code", code)) << code;
}

TEST_P(RecordSetTest, DatesNumbersAndYesNoComeBackTyped)
{
    // F_setupDate stores the explicit no-date value, while F_RQ1 is left unset.
    ASSERT_TRUE(db().insert("t_client", {{"F_code", "A1"},
                                         {"F_buyDate", QDate(2024, 3, 5)},
                                         {"F_setupDate", SqlDates::noDate()},
                                         {"F_FWprice", 1234.5}}));
    ASSERT_TRUE(db().insert("t_client", {{"F_code", "A2"}, {"F_FWprice", 0.1 + 0.2}}));
    RecordSet records;
    // The copy has no column of its own in the data model, so its type is declared.
    records.setFieldType("f_copy", ColumnType::Date);
    ASSERT_TRUE(records.open(db(),
                             "SELECT F_code, F_buyDate, F_setupDate, F_RQ1, F_FWprice, F_buyDate AS F_copy "
                             "FROM t_client ORDER BY F_code"))
        << records.lastError().toStdString();

    struct Case {
        int row;
        const char* field;
        QVariant value;
        QString display;
    };
    // A null QVariant typed as QDate: unset dates, and rows without a date in the copied column,
    // must come back as this rather than as an invalid variant.
    const QVariant noDate{QMetaType(QMetaType::QDate)};
    const Case cases[] = {
        {0, "F_buyDate", QDate(2024, 3, 5), "2024-03-05"},
        {0, "F_setupDate", SqlDates::noDate(), ""},
        {0, "F_RQ1", noDate, ""},
        {0, "F_copy", QDate(2024, 3, 5), "2024-03-05"},
        {1, "F_copy", noDate, ""},
        {0, "F_FWprice", 1234.5, "1234.5"},
        {1, "F_FWprice", 0.1 + 0.2, "0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const int column = records.fieldIndex(c.field);
        ASSERT_GE(column, 0);
        const QModelIndex index = records.index(c.row, column);
        const QVariant value = records.data(index, Qt::EditRole);
        // Type and nullness are compared on their own, so a null date is told apart from a missing
        // value; values are compared only when they are set.
        EXPECT_EQ(value.typeId(), c.value.typeId());
        EXPECT_EQ(value.isNull(), c.value.isNull());
        if (!c.value.isNull()) {
            EXPECT_EQ(value, c.value);
        }
        // The display text shows dates as yyyy-MM-dd and both kinds of empty date as "", and 0.1 +
        // 0.2 (stored as 0.30000000000000004) shows as "0.3".
        EXPECT_EQ(records.data(index).toString(), c.display);
    }

    addGoods(db(), "G1", "冰箱", 0, true);
    addGoods(db(), "G2", "空调", 0, false);
    ASSERT_TRUE(records.open(db(), kGoodsSql));
    const int flag = records.fieldIndex("F_useFlag");
    // F_useFlag comes back typed Bool, read as true in EditRole.
    EXPECT_EQ(records.fieldType(flag), ColumnType::Bool);
    EXPECT_EQ(records.data(records.index(0, flag), Qt::EditRole), QVariant(true));
    // Yes/no cells show as check boxes through CheckStateRole, with empty display text.
    EXPECT_EQ(records.data(records.index(0, flag), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(records.data(records.index(1, flag), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(records.data(records.index(0, flag)).toString().isEmpty());
}

TEST_P(RecordSetTest, FieldNamesMatchWithoutRegardToCase)
{
    ASSERT_TRUE(db().insert("t_client", {{"F_code", "A1"}, {"F_buyDate", QDate(2024, 3, 5)}}));
    RecordSet records;
    ASSERT_TRUE(records.open(db(), "SELECT F_code, F_buyDate FROM t_client"));

    for (const char* name : {"F_buyDate", "f_buydate", "F_BUYDATE"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(records.fieldIndex(name), 1);
        EXPECT_EQ(records.value(0, name), QVariant(QDate(2024, 3, 5)));
    }
    // fieldName gives the engine's spelling, so it is compared regardless of case.
    EXPECT_EQ(records.fieldName(1).compare("F_buyDate", Qt::CaseInsensitive), 0);
    // The column header is the field name.
    EXPECT_EQ(records.headerData(1, Qt::Horizontal).toString(), records.fieldName(1));
    EXPECT_EQ(records.fieldType(1), ColumnType::Date);
    EXPECT_EQ(records.fieldIndex("F_none"), -1);
    EXPECT_FALSE(records.value(0, "F_none").isValid());
    // Cells are editable even though no update table was set.
    EXPECT_TRUE(records.flags(records.index(0, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_P(RecordSetTest, OpenFailureLeavesTheSetClosed)
{
    addGoods(db(), "G1", "冰箱");
    RecordSet records;
    ASSERT_TRUE(records.open(db(), kGoodsSql));
    // The failed open also drops the rows and columns of the earlier successful open, as the
    // checks below show.
    EXPECT_FALSE(records.open(db(), "SELECT F_nothing FROM t_missing"));
    EXPECT_FALSE(records.lastError().isEmpty());
    EXPECT_FALSE(records.isOpen());
    EXPECT_EQ(records.rowCount(), 0);
    EXPECT_EQ(records.columnCount(), 0);
    EXPECT_EQ(records.currentRow(), -1);
}

TEST_P(RecordSetTest, CurrentRowFollowsNavigationAndRemoval)
{
    RecordSet records;
    // An empty result leaves no current row, and current() gives an invalid value.
    ASSERT_TRUE(records.open(db(), "SELECT F_code FROM t_code WHERE F_type = ?", {"none"}));
    EXPECT_EQ(records.currentRow(), -1);
    EXPECT_FALSE(records.current("F_code").isValid());

    fillCodes(db(), 50, "nav");
    records.setChunkSize(10);
    ASSERT_TRUE(
        records.open(db(), "SELECT F_ID, F_code FROM t_code WHERE F_type = ? ORDER BY F_ID", {"nav"}));
    // A non-empty open makes row 0 current.
    EXPECT_EQ(records.currentRow(), 0);
    QList<int> changes;
    QObject::connect(&records, &RecordSet::currentRowChanged, [&](int row) { changes << row; });

    // A negative row is clamped to 0. No signal is sent, because the row does not change. A row
    // past the end reads on and is clamped to the last one, so 1000 becomes 49. That explains
    // changes being {25, 49}.
    records.setCurrentRow(-3);
    EXPECT_EQ(records.currentRow(), 0);
    records.setCurrentRow(25);
    EXPECT_EQ(records.current("F_code").toString(), "C26");
    records.setCurrentRow(1000);
    EXPECT_EQ(records.currentRow(), 49);
    EXPECT_TRUE(records.isFullyLoaded());
    EXPECT_EQ(changes, (QList<int>{25, 49}));

    ASSERT_TRUE(records.locate("F_code", "C7"));
    EXPECT_EQ(records.currentRow(), 6);
    // Only the current row stays as it was after the failed search.
    EXPECT_FALSE(records.locate("F_code", "c7")) << "text is matched exactly";
    EXPECT_EQ(records.currentRow(), 6);
    // The value is converted to the column's type first.
    ASSERT_TRUE(records.locate("F_ID", records.value(3, "F_ID").toString()));
    EXPECT_EQ(records.currentRow(), 3);

    changes.clear();
    // Removing row 3 (C4) moves C5 into row 3, and currentRowChanged still fires with 3.
    ASSERT_TRUE(records.removeRow(3));
    EXPECT_EQ(records.currentRow(), 3);
    EXPECT_EQ(records.current("F_code").toString(), "C5");
    EXPECT_EQ(changes, QList<int>{3}) << "the current record changed although its row number did not";
    // Removing a row above the current one moves it up from 3 to 2; it is still C5.
    ASSERT_TRUE(records.removeRow(0));
    EXPECT_EQ(records.currentRow(), 2);
    EXPECT_EQ(records.current("F_code").toString(), "C5");
}

TEST_P(RecordSetTest, AppliedEditsAreWrittenInTheCallersTransaction)
{
    addGoods(db(), "G1", "冰箱", 100);
    addGoods(db(), "G2", "洗衣机", 200);
    addGoods(db(), "G3", "空调", 300);
    RecordSet records;
    // The update table names the table that applyUpdates writes to.
    records.setUpdateTable("t_goods");
    ASSERT_TRUE(records.open(db(), kGoodsSql));
    // Another workstation renames G1 meanwhile; only the price is ours to write.
    ASSERT_TRUE(db().exec("UPDATE t_goods SET F_name = ? WHERE F_code = ?", {"冰箱（新款）", "G1"}));

    // Only the price is edited, and goodsTable below expects the name changed meanwhile to
    // survive, so unedited columns of an existing row are not written back.
    ASSERT_TRUE(records.setData(records.index(0, records.fieldIndex("F_price1")), 120.5));
    ASSERT_TRUE(records.removeRow(1));
    // The appended row becomes current and starts with null fields.
    const int added = records.appendRow();
    EXPECT_EQ(records.currentRow(), added);
    EXPECT_TRUE(records.value(added, "F_code").isNull());
    ASSERT_TRUE(records.setValue(added, "F_code", "G4"));
    ASSERT_TRUE(records.setValue(added, "F_name", "电视"));
    // The price is given as text and stored as the number 3999.5.
    ASSERT_TRUE(records.setValue(added, "F_price1", "3999.5"));
    // Added and removed again before saving: never written.
    const int dropped = records.appendRow();
    ASSERT_TRUE(records.setValue(dropped, "F_code", "G5"));
    ASSERT_TRUE(records.removeRow(dropped));
    EXPECT_EQ(records.rowCount(), 3);
    EXPECT_TRUE(records.hasPendingUpdates());

    {
        // applyUpdates writes within the caller's Transaction, and the cache is settled with
        // acceptUpdates only after the commit succeeds.
        Transaction transaction(db());
        ASSERT_TRUE(records.applyUpdates()) << records.lastError().toStdString();
        ASSERT_TRUE(transaction.commit());
    }
    records.acceptUpdates();

    EXPECT_FALSE(records.hasPendingUpdates());
    EXPECT_EQ(goodsTable(db()), (QStringList{"G1|冰箱（新款）|120.5", "G3|空调|300", "G4|电视|3999.5"}));
    const auto newId = db().scalar("SELECT F_ID FROM t_goods WHERE F_code = ?", {"G4"});
    ASSERT_TRUE(newId && newId->isValid());
    // After the write, the appended row holds the F_ID the engine assigned.
    EXPECT_EQ(records.value(added, "F_ID").toLongLong(), newId->toLongLong());
    EXPECT_EQ(column(records, "F_code"), (QStringList{"G1", "G3", "G4"}));
}

TEST_P(RecordSetTest, CacheSurvivesFailedAndRolledBackWrites)
{
    addGoods(db(), "G1", "冰箱", 100);
    addGoods(db(), "G2", "洗衣机", 200);
    const QStringList before = goodsTable(db());
    RecordSet records;
    ASSERT_TRUE(records.open(db(), kGoodsSql));
    ASSERT_TRUE(records.setValue(0, "F_name", "双门冰箱"));
    ASSERT_TRUE(records.removeRow(1));
    const int added = records.appendRow();
    // G1 is already in the table, so the second applyUpdates below fails on this row.
    ASSERT_TRUE(records.setValue(added, "F_code", "G1")); // taken

    // Without an update table, applyUpdates fails before any write is attempted.
    EXPECT_FALSE(records.applyUpdates()) << "no update table";
    EXPECT_FALSE(records.lastError().isEmpty());
    records.setUpdateTable("t_goods");
    {
        Transaction transaction(db());
        EXPECT_FALSE(records.applyUpdates());
        EXPECT_FALSE(records.lastError().isEmpty());
    }
    // With a free code, the write now succeeds.
    ASSERT_TRUE(records.setValue(added, "F_code", "G3"));
    {
        Transaction transaction(db());
        ASSERT_TRUE(records.applyUpdates()) << records.lastError().toStdString();
    }
    // The transaction was never committed, so the table is unchanged, and applyUpdates alone does
    // not clear the cached edits.
    EXPECT_EQ(goodsTable(db()), before);
    EXPECT_TRUE(records.hasPendingUpdates());

    {
        Transaction transaction(db());
        ASSERT_TRUE(records.applyUpdates()) << records.lastError().toStdString();
        ASSERT_TRUE(transaction.commit());
    }
    records.acceptUpdates();
    // G1 is renamed and G2 removed; G3 has only its code set, so its name is empty and its price
    // 0.
    EXPECT_EQ(goodsTable(db()), (QStringList{"G1|双门冰箱|100", "G3||0"}));
}

TEST_P(RecordSetTest, CancelRestoresTheRowsAsOpened)
{
    addGoods(db(), "G1", "冰箱", 100);
    addGoods(db(), "G2", "洗衣机", 200);
    addGoods(db(), "G3", "空调", 300);
    RecordSet records;
    ASSERT_TRUE(records.open(db(), kGoodsSql));
    ASSERT_TRUE(records.setValue(0, "F_name", "双门冰箱"));
    ASSERT_TRUE(records.removeRow(1));
    ASSERT_TRUE(records.setValue(1, "F_price1", 1.5));
    records.appendRow();
    // Row 0 is G1, which was already edited; removing it too must still be undone.
    ASSERT_TRUE(records.removeRow(0));

    // Every loaded row comes back as opened: removed rows return, appended rows disappear and
    // edits revert, in the original order.
    records.cancelUpdates();

    EXPECT_FALSE(records.hasPendingUpdates());
    EXPECT_EQ(column(records, "F_code"), (QStringList{"G1", "G2", "G3"}));
    EXPECT_EQ(column(records, "F_name"), (QStringList{"冰箱", "洗衣机", "空调"}));
    EXPECT_EQ(column(records, "F_price1"), (QStringList{"100", "200", "300"}));
}

TEST_P(RecordSetTest, SortsByKeysInOrderKeepingTheCurrentRecord)
{
    struct Client {
        const char* code;
        const char* area;
        const char* client; // nullptr: NULL
        double price;
        QDate bought;
    };
    // K3 has a null date and K5 the explicit no-date value, so the date sort can tell the two
    // apart.
    const Client clients[] = {
        {"K1", "东区", "张三", 100, QDate(2024, 1, 5)},
        {"K2", "西区", "李四", 9, QDate(2023, 12, 31)},
        {"K3", "东区", "王五", 10, QDate()},
        {"K4", "西区", "赵六", 9.5, QDate(2024, 2, 1)},
        {"K5", "东区", nullptr, 0, SqlDates::noDate()},
    };
    for (const Client& c : clients) {
        SqlValues values{
            {"F_code", c.code}, {"F_area", c.area}, {"F_FWprice", c.price}, {"F_buyDate", c.bought}};
        if (c.client)
            values.append({QStringLiteral("F_client"), QString::fromUtf8(c.client)});
        ASSERT_TRUE(db().insert("t_client", values)) << db().lastError().toStdString();
    }

    struct Case {
        const char* sort;
        QStringList order;
    };
    const Case cases[] = {
        // Pinyin order (li, wang, zhang, zhao), not code point order; no name sorts first.
        {"F_client", {"K5", "K2", "K3", "K1", "K4"}},
        {"F_area ASC, F_client DESC", {"K1", "K3", "K5", "K4", "K2"}},
        {"f_fwprice", {"K5", "K2", "K4", "K3", "K1"}},
        {"F_buyDate desc", {"K4", "K1", "K2", "K5", "K3"}},
        {"F_nothing, F_code DESC", {"K5", "K4", "K3", "K2", "K1"}},
    };
    // In descending date order the no-date row K5 comes after every real date and before the
    // null-date row K3. An unknown field such as F_nothing is skipped, and the next key decides.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort);
        RecordSet records;
        ASSERT_TRUE(records.open(db(), "SELECT F_code, F_area, F_client, F_FWprice, F_buyDate FROM t_client "
                                       "ORDER BY F_code"));
        ASSERT_TRUE(records.locate("F_code", "K3"));
        // The persistent index on row 1 (K2 when opened) must follow K2 to its new place, so
        // sorting moves rows through one layoutChanged instead of a reset.
        const QPersistentModelIndex held(records.index(1, 0));
        int layoutChanges = 0;
        QObject::connect(&records, &QAbstractItemModel::layoutChanged, [&] { ++layoutChanges; });

        // parseSortText turns the text into keys, applied in order.
        records.setSort(RecordSet::parseSortText(c.sort));

        EXPECT_EQ(column(records, "F_code"), c.order);
        EXPECT_EQ(records.current("F_code").toString(), "K3");
        EXPECT_EQ(held.data().toString(), "K2");
        EXPECT_EQ(layoutChanges, 1);
    }

    RecordSet records;
    ASSERT_TRUE(records.open(db(), "SELECT F_code, F_client, F_FWprice FROM t_client ORDER BY F_code"));
    // The model's sort(column, order) sets a single key with that direction.
    records.sort(records.fieldIndex("F_FWprice"), Qt::DescendingOrder);
    EXPECT_EQ(column(records, "F_code"), (QStringList{"K1", "K3", "K4", "K2", "K5"}));
    ASSERT_EQ(records.sortKeys().size(), 1);
    EXPECT_EQ(records.sortKeys().first().field.compare("F_FWprice", Qt::CaseInsensitive), 0);
    EXPECT_FALSE(records.sortKeys().first().ascending);

    // A requery keeps the order for rows that were not there before.
    ASSERT_TRUE(db().insert("t_client", {{"F_code", "K6"}, {"F_FWprice", 50.0}}));
    // The sort key survives requery, so K6 at price 50 lands between K1 (100) and K3 (10).
    ASSERT_TRUE(records.requery());
    EXPECT_EQ(column(records, "F_code"), (QStringList{"K1", "K6", "K3", "K4", "K2", "K5"}));
}

// A long list is sorted by its keys and sorted columns, reading only the rows it shows; it must
// come out as the same list read whole and sorted in memory, edits and all.
TEST_P(RecordSetTest, PartlyReadListSortsAsTheWholeList)
{
    // Mixed Chinese and Latin names in two letter cases, with every eighth row left without a
    // name.
    const char* const names[] = {"张三", "李四", "王五", "赵六", "li", "LI", "Zhang", nullptr};
    for (int i = 0; i < 400; ++i) {
        // Zero-padded codes K0000 to K0399 make code order the same as insertion order. Prices and
        // dates repeat often, so ties are frequent and the order within them matters.
        SqlValues values{{"F_code", QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0'))},
                         {"F_FWprice", double((i * 37) % 11)},
                         {"F_buyDate", QDate(2024, 1, 1).addDays((i * 13) % 29)}};
        if (const char* name = names[i % 8])
            values.append({QStringLiteral("F_client"), QString::fromUtf8(name)});
        ASSERT_TRUE(db().insert("t_client", values)) << db().lastError().toStdString();
    }
    const char* const sql = "SELECT F_ID, F_code, F_client, F_FWprice, F_buyDate FROM t_client ORDER BY F_code";
    for (const char* sort : {"F_client", "F_client DESC", "F_FWprice DESC, F_buyDate", "F_buyDate, F_client"}) {
        SCOPED_TRACE(sort);
        RecordSet whole;
        ASSERT_TRUE(whole.open(db(), sql));
        ASSERT_TRUE(whole.fetchAll());
        whole.setSort(RecordSet::parseSortText(sort));

        RecordSet part;
        part.setChunkSize(30);
        ASSERT_TRUE(part.open(db(), sql));
        part.fetchMore({});
        // Opening reads 30 rows and one fetchMore adds 30 more.
        ASSERT_EQ(part.rowCount(), 60);
        int resets = 0;
        QObject::connect(&part, &QAbstractItemModel::modelReset, [&] { ++resets; });
        // Sorting a partly read list keeps its 60 rows without resetting the model.
        part.setSort(RecordSet::parseSortText(sort));
        EXPECT_EQ(part.rowCount(), 60) << "only the rows shown are read";
        EXPECT_FALSE(part.isFullyLoaded());
        EXPECT_EQ(resets, 0);
        ASSERT_TRUE(part.fetchAll());
        // Read to the end, the partly sorted list must equal the whole list sorted in memory.
        EXPECT_EQ(column(part, "F_code"), column(whole, "F_code"));

        // A second title click while the rows after the first screen still wait to be ordered
        // (another column, or the same ones the other way round): its ties keep the order the
        // first click gave.
        QList<RecordSet::SortKey> reversed = RecordSet::parseSortText(sort);
        // Flips every key, so the second sort runs over the same columns in the other direction.
        for (RecordSet::SortKey& key : reversed)
            key.ascending = !key.ascending;
        // The second sort is tried once with a different column and once with the reversed keys;
        // each is compared with the same two sorts done on a fully read list.
        for (const QList<RecordSet::SortKey>& then : {RecordSet::parseSortText("F_FWprice"), reversed}) {
            RecordSet first;
            ASSERT_TRUE(first.open(db(), sql));
            ASSERT_TRUE(first.fetchAll());
            first.setSort(RecordSet::parseSortText(sort));
            first.setSort(then);

            RecordSet twice;
            twice.setChunkSize(30);
            ASSERT_TRUE(twice.open(db(), sql));
            twice.setSort(RecordSet::parseSortText(sort));
            twice.setSort(then);
            ASSERT_TRUE(twice.fetchAll());
            EXPECT_EQ(column(twice, "F_code"), column(first, "F_code"));
        }

        // Sorting again and back to the statement's order, still read in part.
        RecordSet again;
        again.setChunkSize(30);
        ASSERT_TRUE(again.open(db(), sql));
        again.setSort(RecordSet::parseSortText(sort));
        // An empty key list returns to the statement's order, and fetchAll then yields all 400
        // rows from K0000 to K0399.
        again.setSort({});
        ASSERT_TRUE(again.fetchAll());
        EXPECT_EQ(column(again, "F_code").first(), "K0000");
        EXPECT_EQ(column(again, "F_code").last(), "K0399");
        EXPECT_EQ(column(again, "F_code").size(), 400);
    }
}

TEST(RecordSetSortText, ParsesFieldsAndDirections)
{
    using Keys = QList<RecordSet::SortKey>;
    // Direction words match regardless of case, empty entries between commas are skipped, words
    // after the direction are ignored, and field names keep the spelling written.
    const struct {
        const char* text;
        Keys keys;
    } cases[] = {
        {"F_code ASC, F_name DESC", {{"F_code", true}, {"F_name", false}}},
        {"  F_code   desc ,, f_name ", {{"F_code", false}, {"f_name", true}}},
        {"F_code Desc Nulls", {{"F_code", false}}},
        {"", {}},
        {" , ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordSet::parseSortText(c.text), c.keys) << c.text;
}

TEST_P(RecordSetTest, TextRoundTripsVerbatim)
{
    // The texts include quotes, the LIKE wildcards "%" and "_", backslashes, a line break and
    // surrounding spaces.
    const QStringList texts = {"O'Brien", "100% 折扣_", R"(C:\temp\new)", R"(引号"和'单引号)",
                               "张三丰",  "两行\n文字", "  两边空格  ",   "%",
                               "_",       R"(\)"};
    RecordSet records;
    records.setUpdateTable("t_code");
    // The filter matches no rows yet, so every row in the set is appended below.
    ASSERT_TRUE(records.open(
        db(), "SELECT F_ID, F_code, F_name, F_type FROM t_code WHERE F_type = ? ORDER BY F_ID", {"text"}));
    for (const QString& text : texts) {
        const int row = records.appendRow();
        ASSERT_TRUE(records.setValue(row, "F_name", text));
        ASSERT_TRUE(records.setValue(row, "F_type", "text"));
    }
    {
        Transaction transaction(db());
        ASSERT_TRUE(records.applyUpdates()) << records.lastError().toStdString();
        ASSERT_TRUE(transaction.commit());
    }
    records.acceptUpdates();

    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        RecordSet found;
        // Bound as a parameter and compared with "=", each text finds exactly one row, so no
        // character was changed or treated as a wildcard.
        ASSERT_TRUE(found.open(db(), "SELECT F_name FROM t_code WHERE F_name = ?", {text}));
        ASSERT_EQ(found.rowCount(), 1);
        EXPECT_EQ(found.value(0, "F_name").toString(), text);
        // The display text is the stored text unchanged, line break and spaces included.
        EXPECT_EQ(found.data(found.index(0, 0)).toString(), text);
    }
    // After requery the texts are expected in the order they were appended.
    ASSERT_TRUE(records.requery());
    EXPECT_EQ(column(records, "F_name"), texts);
}

INSTANTIATE_ENGINES(RecordSetTest);
