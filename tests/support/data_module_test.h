#pragma once

// Base of the suites that need what every window receives: a database on each engine (see
// EngineTest), the settings file in a home folder of their own, a scripted messenger that records
// every message, and the data module over them, whose clock shows a fixed day. Nobody is logged
// in until the suite says so.
//
//   class OrderSaverTest : public DataModuleTest {};
//   TEST_P(OrderSaverTest, ...) { OrderSaver saver(data()); ... messenger.texts() ... }
//   INSTANTIATE_ENGINES(OrderSaverTest);

#include "support/scripted_messenger.h"
#include "support/test_database.h"

#include "data/data_module.h"
#include "data/ini_file.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class DataModuleTest : public EngineTest {
public:
    // The day the data module's clock shows, so that what depends on today holds at midnight too.
    static QDate today() { return QDate(2024, 5, 20); }

protected:
    void SetUp() override;
    void TearDown() override;

    DataModule& data() { return *module; }
    // The login state of the system operator "731", who may use every command.
    void logInAsSystemOperator();

    // The texts and kinds of the messages shown so far, as "kind:text".
    QStringList shown() const;

    // Makes every `event` ("INSERT", "UPDATE", "DELETE") on the table fail until allowChanges.
    void refuseChanges(const QString& table, const QString& event);
    void allowChanges(const QString& table, const QString& event);

    QTemporaryDir home;
    // The folder of the files delivered with the program, for suites that set it before SetUp;
    // none by default, so that the home's own files are all there is.
    QString deliveredFolder;
    IniFile config;
    ScriptedMessenger messenger;
    std::unique_ptr<DataModule> module;
};

// The suites of windows opened by the system operator, who may use every command.
class SystemOperatorTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            logInAsSystemOperator();
    }
};
