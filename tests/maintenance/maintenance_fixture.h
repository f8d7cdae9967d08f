#pragma once

#include "data/database.h"
#include "support/data_module_test.h"

// The data module on each engine with an operator logged in by name, as the maintenance
// commands record who imported what, and a row count for checking what they changed.
class MaintenanceTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        data().login().operatorName = QStringLiteral("系统管理员");
    }

    qint64 count(const QString& table, const QString& where = QString(), const QVariantList& values = {})
    {
        const QString sql = QStringLiteral("SELECT count(*) FROM ") + table
                            + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
        const auto n = db().scalar(sql, values);
        EXPECT_TRUE(n.has_value()) << db().lastError().toStdString();
        return n.value_or(QVariant(-1)).toLongLong();
    }
};
