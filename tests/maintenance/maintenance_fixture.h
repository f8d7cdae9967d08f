#pragma once

#include "data/ini_file.h"
#include "data/data_module.h"
#include "support/scripted_messenger.h"
#include "support/test_database.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// A program home with its config.ini around a fresh database on each engine, and a scripted
// messenger that records every message.
class MaintenanceTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        config.load(QDir(home.path()).filePath("config.ini"));
        data = std::make_unique<DataModule>(db(), messenger, config, home.path());
        data->login().operatorName = QStringLiteral("系统管理员");
    }
    void TearDown() override
    {
        data.reset();
        EngineTest::TearDown();
    }

    qint64 count(const QString& table, const QString& where = QString(), const QVariantList& values = {})
    {
        const QString sql = QStringLiteral("SELECT count(*) FROM ") + table
                            + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
        const auto n = db().scalar(sql, values);
        EXPECT_TRUE(n.has_value()) << db().lastError().toStdString();
        return n.value_or(QVariant(-1)).toLongLong();
    }

    QTemporaryDir home;
    IniFile config;
    ScriptedMessenger messenger;
    std::unique_ptr<DataModule> data;
};
