#pragma once

#include "support/test_database.h"

#include "app/ini_file.h"
#include "data/data_module.h"
#include "data/scripted_messenger.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// An engine suite whose code under test takes the data module: a fresh database, a program
// home with its config.ini, and a scripted messenger that records every message.
class DataModuleTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        config.load(QDir(home.path()).filePath("config.ini"));
        module = std::make_unique<DataModule>(db(), messenger, config, home.path());
    }

    DataModule& data() { return *module; }

    // The texts and kinds of the messages shown so far, as "kind:text".
    QStringList shown() const
    {
        QStringList list;
        for (const auto& m : messenger.messages())
            list << QString::number(m.kind) + ':' + m.text;
        return list;
    }

    // Makes every `event` ("INSERT", "UPDATE", "DELETE") on the table fail until allowChanges.
    void refuseChanges(const QString& table, const QString& event)
    {
        if (GetParam() == TestEngine::Sqlite) {
            ASSERT_TRUE(
                db().exec(QString("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, "
                                  "'refused'); END")
                              .arg(table, event)))
                << db().lastError().toStdString();
        } else {
            ASSERT_TRUE(
                db().exec("CREATE OR REPLACE FUNCTION refuse_change() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"))
                << db().lastError().toStdString();
            ASSERT_TRUE(db().exec(QString("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 FOR EACH ROW EXECUTE "
                                          "FUNCTION refuse_change()")
                                      .arg(table, event)))
                << db().lastError().toStdString();
        }
    }
    void allowChanges(const QString& table, const QString& event)
    {
        ASSERT_TRUE(db().exec(
            QString("DROP TRIGGER refuse_%1_%2%3")
                .arg(table, event, GetParam() == TestEngine::Sqlite ? QString() : QString(" ON ") + table)))
            << db().lastError().toStdString();
    }

    QTemporaryDir home;
    IniFile config;
    ScriptedMessenger messenger;
    std::unique_ptr<DataModule> module;
};
