#include "support/data_module_test.h"

#include <QDir>

void DataModuleTest::SetUp()
{
    EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    config.load(QDir(home.path()).filePath(QStringLiteral("config.ini")));
    data = std::make_unique<DataModule>(db(), messenger, config, home.path());
    data->setClock([] { return today(); });
}

void DataModuleTest::logInAsSystemOperator()
{
    data->login().operatorCode = LoginState::superuserCode();
    data->login().operatorName = QStringLiteral("系统管理员");
}

void DataModuleTest::TearDown()
{
    data.reset();
    EngineTest::TearDown();
}
