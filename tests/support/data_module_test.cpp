/*
 * Builds the data module fixture on top of EngineTest and gives suites helpers to log in, read the
 * recorded messages and make a table refuse changes. SetUp creates the module only after the base
 * class has prepared the engine's database. TearDown destroys the module first, while the
 * database, messenger and settings it was built over still exist.
 */
#include "support/data_module_test.h"

#include <QDir>

void DataModuleTest::SetUp()
{
    EngineTest::SetUp();
    // A skipped engine or a failed base setup returns with module still null, so a suite must not
    // call data() in that case.
    if (IsSkipped() || HasFatalFailure())
        return;
    config.load(QDir(home.path()).filePath(QStringLiteral("config.ini")));
    module = std::make_unique<DataModule>(db(), messenger, config, home.path(), deliveredFolder);
    // Pins the module's clock to today(), so results that depend on the date do not change with
    // the day the tests run.
    module->setClock([] { return today(); });
}

void DataModuleTest::TearDown()
{
    module.reset();
    EngineTest::TearDown();
}

void DataModuleTest::logInAsSystemOperator()
{
    module->login().operatorCode = LoginState::superuserCode();
    module->login().operatorName = QStringLiteral("系统管理员");
}

QStringList DataModuleTest::shown() const
{
    QStringList list;
    // Each message becomes its numeric kind, a colon and its text; for example, kind 2 with text
    // "x" becomes "2:x".
    for (const auto& m : messenger.messages())
        list << QString::number(m.kind) + ':' + m.text;
    return list;
}

void DataModuleTest::refuseChanges(const QString& table, const QString& event)
{
    // SQLite can raise the error inside the trigger body itself; PostgreSQL needs a trigger
    // function, which is created or replaced on every call, and a row-level trigger that calls it.
    // Both name the trigger refuse_<table>_<event>, for example refuse_t_client_UPDATE.
    if (GetParam() == TestEngine::Sqlite) {
        ASSERT_TRUE(db().exec(
            QString("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(table, event)))
            << db().lastError().toStdString();
    } else {
        ASSERT_TRUE(db().exec("CREATE OR REPLACE FUNCTION refuse_change() RETURNS trigger LANGUAGE plpgsql AS "
                              "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"))
            << db().lastError().toStdString();
        ASSERT_TRUE(db().exec(
            QString("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 FOR EACH ROW EXECUTE FUNCTION refuse_change()")
                .arg(table, event)))
            << db().lastError().toStdString();
    }
}

void DataModuleTest::allowChanges(const QString& table, const QString& event)
{
    // PostgreSQL's DROP TRIGGER must name the table (" ON t_client") and SQLite's must not, so the
    // third argument is empty only on SQLite; the trigger name matches the one refuseChanges
    // built.
    ASSERT_TRUE(db().exec(QString("DROP TRIGGER refuse_%1_%2%3")
                              .arg(table, event,
                                   GetParam() == TestEngine::Sqlite ? QString() : QString(" ON ") + table)))
        << db().lastError().toStdString();
}
