#pragma once

#include "data/database.h"
#include "data/password_hash.h"
#include "support/data_module_test.h"

#include <QStringList>

// The data module with roles and operators written straight into their tables, and what the
// operator suites read back from them.
class OperatorsTest : public DataModuleTest {
protected:
    void addRole(const QString& code, const QString& name, bool disabled, const QStringList& links,
                 const QString& memo = QString())
    {
        ASSERT_TRUE(db().insert("PartList",
                                {{"F_Code", code}, {"F_Name", name}, {"F_Mem", memo}, {"F_Flag", disabled}}));
        for (const QString& link : links)
            ASSERT_TRUE(db().insert("PartLimit", {{"F_PartCode", code}, {"F_LmtCode", link}}));
    }
    // An operator whose password is "pw" and his code.
    void addOperator(const QString& code, const QString& name, const QString& role, bool disabled = false,
                     const QString& memo = QString())
    {
        ASSERT_TRUE(db().insert("OperList", {{"F_Code", code},
                                             {"F_Name", name},
                                             {"F_PassWord", PasswordHash::hash("pw" + code)},
                                             {"F_PartCode", role},
                                             {"F_Mem", memo},
                                             {"F_Flag", disabled},
                                             {"F_xtFlag", true}}));
    }
    void loginAs(const QString& code)
    {
        data().login().operatorCode = code;
        data().login().operatorName = code;
    }
    // The column of the row with the code in OperList or PartList.
    QVariant column(const QString& table, const QString& column, const QString& code)
    {
        const auto value =
            db().scalar(QString("select %1 from %2 where F_Code = ?").arg(column, table), {code});
        EXPECT_TRUE(value);
        return value.value_or(QVariant());
    }
    // The permission codes of the role, in the order they were written.
    QStringList links(const QString& role)
    {
        QStringList codes;
        auto query = db().exec("select F_LmtCode from PartLimit where F_PartCode = ? order by F_ID", {role});
        while (query && query->next())
            codes << query->value(0).toString();
        return codes;
    }
};
