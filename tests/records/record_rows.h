/*
 * Seeds the repair and customer dialog tests' database with orders, goods lines, visits and code
 * entries. It reads tables back as counts, text snapshots and ordered order codes. Every insert
 * helper builds its row with merged, so a test names only the columns it cares about over fixed
 * defaults. Failures are reported through EXPECT with the database's last error, so a test goes on
 * after a failed insert, and addOrder and addVisit then return id 0.
 */
#pragma once

// Rows that the return-visit and customer dialog tests put into a fresh database.

#include "data/database.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlRecord>
#include <QStringList>

namespace RecordRows {

// Adds the fields to the defaults, replacing a default of the same column.
inline SqlValues merged(SqlValues defaults, const SqlValues& fields)
{
    // Each given field overwrites every default whose name matches it ignoring case. The default's
    // spelling of the name is kept, so merging f_status into {F_code, F_status} keeps the column
    // called F_status with the new value.
    for (const auto& [column, value] : fields) {
        bool replaced = false;
        for (auto& [name, old] : defaults) {
            if (name.compare(column, Qt::CaseInsensitive) == 0) {
                old = value;
                replaced = true;
            }
        }
        // Unmatched fields are appended, so the defaults come first and new columns follow in the
        // caller's order.
        if (!replaced)
            defaults.append({column, value});
    }
    return defaults;
}

inline qint64 addOrder(Database& db, const QString& code, const SqlValues& fields = {})
{
    const SqlValues row = merged({{"F_code", code},
                                  {"F_client", "顾客" + code},
                                  {"F_buyDate", QDate(2024, 5, 20)}, // the window tests' day
                                  {"F_status", "未服务"},
                                  {"F_OperName", "杨东"}},
                                 fields);
    const auto id = db.insert("t_client", row);
    EXPECT_TRUE(id.has_value()) << db.lastError().toStdString();
    return id.value_or(0);
}

inline void addLine(Database& db, const QString& order, const SqlValues& fields)
{
    // Only the order code is preset; every other column of the line comes from the caller's
    // fields.
    EXPECT_TRUE(db.insert("t_HPrec", merged({{"F_code", order}}, fields))) << db.lastError().toStdString();
}

inline qint64 addVisit(Database& db, const QString& order, const SqlValues& fields = {})
{
    // A visit gets a fixed visit date unless fields overrides F_HFdate.
    const auto id =
        db.insert("t_HFrec", merged({{"F_code", order}, {"F_HFdate", QDate(2024, 5, 2)}}, fields));
    EXPECT_TRUE(id.has_value()) << db.lastError().toStdString();
    return id.value_or(0);
}

inline void addCode(Database& db, const QString& type, const QString& name)
{
    EXPECT_TRUE(db.insert("t_code", {{"F_type", type}, {"F_name", name}})) << db.lastError().toStdString();
}

inline int count(Database& db, const QString& table)
{
    // -1 signals a failed query, distinct from an empty table's 0.
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).value_or(QVariant(-1)).toInt();
}

// Every row of the table as text, so that "nothing changed" can be compared.
inline QStringList snapshot(Database& db, const QString& table)
{
    QStringList lines;
    // Unlike the order tests' snapshot, every column is kept and lines carry no table name.
    auto query = db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY F_ID").arg(table));
    EXPECT_TRUE(query.has_value()) << db.lastError().toStdString();
    while (query && query->next()) {
        QStringList values;
        for (int i = 0; i < query->record().count(); ++i)
            values << query->value(i).toString();
        lines << values.join('|');
    }
    return lines;
}

// Codes of the orders a statement lists, in its order.
inline QStringList codes(Database& db, const QString& sql, const QVariantList& values)
{
    QStringList found;
    auto query = db.exec(sql, values);
    EXPECT_TRUE(query.has_value()) << db.lastError().toStdString() << " in " << sql.toStdString();
    while (query && query->next())
        found << query->value(query->record().indexOf("F_code")).toString();
    return found;
}

} // namespace RecordRows
