/*
 * Calls MaintenanceCommands' backup, restore and import directly with a program home and checks
 * each result's ok flag, output text and error message. Before each test, the fixture creates an
 * embedded database in the home's default data folder. count reopens that file with its own
 * connection, so the tests see what a command left on disk. In the backup test, the backup is
 * taken before a client row is inserted and restored afterwards, so a successful restore brings
 * the client table back to empty.
 */
#include "app/maintenance_commands.h"

#include "app/program_home.h"
#include "data/database.h"
#include "data/database_opener.h"
#include "maintenance/data_backup.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The commands work on the program home's database, as the program finds it; these run on the
// embedded engine, which a home folder alone sets up (both engines are covered beneath them).
class MaintenanceCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectionSettings settings;
        settings.sqliteFile =
            ProgramHome::defaultDatabaseFolder(home.path()) + ProgramHome::databaseFileName();
        Database db;
        // Opening with creation allowed must report Created, so every test starts from a new,
        // empty database.
        ASSERT_EQ(DatabaseOpener::open(db, settings, true, nullptr), DatabaseOpener::Result::Created);
        file = settings.sqliteFile;
    }
    qint64 count(const QString& sql)
    {
        Database db;
        ConnectionSettings settings;
        settings.sqliteFile = file;
        EXPECT_TRUE(db.open(settings));
        // Returns -1 when the query gives no value, so a failed read does not pass as an empty
        // table.
        return db.scalar(sql).value_or(-1).toLongLong();
    }
    QTemporaryDir home;
    QString file;
};

TEST_F(MaintenanceCommandsTest, BackupAndRestoreFromATerminal)
{
    const QDate day(2024, 6, 3);
    // Without a target folder the backup fails and explains why.
    auto none = MaintenanceCommands::backup(home.path(), QString(), day);
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.error.isEmpty());

    const QString folder = QDir(home.path()).filePath("nightly");
    auto made = MaintenanceCommands::backup(home.path(), folder, day);
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    // The name is dp plus the day as yyyyMMdd plus .back; 2024-06-03 gives dp20240603.back.
    const QString backup = QDir(folder).filePath("dp20240603.back");
    EXPECT_EQ(made.output, "backup: " + QDir::toNativeSeparators(backup));
    // Run again the same night, it replaces the day's file.
    EXPECT_TRUE(MaintenanceCommands::backup(home.path(), folder, day).ok);
    // A second backup on the same day leaves a single file in the folder, not two.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"dp20240603.back"});

    // Without confirmation the restore is refused, and the message points to --yes.
    auto unasked = MaintenanceCommands::restore(home.path(), backup, false);
    EXPECT_FALSE(unasked.ok);
    EXPECT_TRUE(unasked.error.contains("--yes"));

    {
        Database db;
        ConnectionSettings settings;
        settings.sqliteFile = file;
        ASSERT_TRUE(db.open(settings));
        // The client row is inserted after the backup, so the restore must remove it.
        ASSERT_TRUE(db.insert("t_client", {{"F_code", "00000001"}}));
    }
    auto restored = MaintenanceCommands::restore(home.path(), backup, true);
    ASSERT_TRUE(restored.ok) << restored.error.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM t_client"), 0);

    QFile garbage(QDir(folder).filePath("garbage.back"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a database at all");
    garbage.close();
    auto refused = MaintenanceCommands::restore(home.path(), garbage.fileName(), true);
    EXPECT_FALSE(refused.ok);
    // A file that is not a database gets the same text DataBackup::refusalMessage returns for that
    // argument.
    EXPECT_EQ(refused.error, DataBackup::refusalMessage(1));
}

TEST_F(MaintenanceCommandsTest, ImportAndItsDryRun)
{
    const QString sample = QDir(sourceTreePath("samples")).filePath("sample1.xls");
    // A dry run reports the sheet, its columns and the row counts but writes nothing; the count
    // check below confirms this.
    auto dry = MaintenanceCommands::import(home.path(), "t_goods", sample, QString(), true);
    ASSERT_TRUE(dry.ok) << dry.error.toStdString();
    EXPECT_EQ(dry.output,
              QStringLiteral("sheet: 商品资料\n"
                             "columns: 商品编号, 商品名称, 商品类型, 条码, 规格型号, 品牌, 单位, 预售单价, "
                             "进货单价, 库存数量, 产地, 保修期, 供应商, 备注\n"
                             "rows read: 4\n"
                             "rows to import: 4"));
    EXPECT_EQ(count("SELECT count(*) FROM t_goods"), 0);

    // The table name is accepted in upper case, and naming the sheet picks the same one the dry
    // run found on its own.
    auto real =
        MaintenanceCommands::import(home.path(), "T_GOODS", sample, QStringLiteral("商品资料"), false);
    ASSERT_TRUE(real.ok) << real.error.toStdString();
    EXPECT_TRUE(real.output.endsWith("rows imported: 4"));
    EXPECT_EQ(count("SELECT count(*) FROM t_goods"), 4);

    const QString types = sourceTreePath("tests/fixtures/workbooks/xlwt-types.xls");
    const struct {
        QString table;
        QString file;
        QString sheet;
        const char* error;
    } refusals[] = {
        {"t_code", sample, {}, "只能导入 t_goods（商品资料）或 t_client（顾客资料），不能导入“t_code”"},
        {"t_client", QDir(home.path()).filePath("none.xls"), {}, "请选择要导入的excel源文件！"},
        {"t_client",
         sourceTreePath("tests/fixtures/workbooks/xlwt-password.xls"),
         {},
         "文件“xlwt-password.xls”设有密码保护，请先在 Excel 中取消密码并另存，再导入！"},
        {"t_client", types, "no such", "工作簿中没有工作表“no such”，只有：商品、空表、第三页"},
    };
    // Each refusal runs as a dry run, so it is the refusal message, not a write, that is checked.
    for (const auto& r : refusals) {
        auto result = MaintenanceCommands::import(home.path(), r.table, r.file, r.sheet, true);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, QString::fromUtf8(r.error));
    }
    // The second sheet, empty, imports nothing and says so.
    auto empty = MaintenanceCommands::import(home.path(), "t_client", types, QStringLiteral("空表"), true);
    ASSERT_TRUE(empty.ok) << empty.error.toStdString();
    EXPECT_EQ(empty.output, QStringLiteral("sheet: 空表\ncolumns: \nrows read: 0\nrows to import: 0"));
}
