/*
 * Helpers that insert an order with its customer fields, a repair of an order, and a parts line of
 * a repair, then read counts and single columns back. The insert helpers record a test failure
 * when the insert gives no id, and return 0 so the calling test can go on. Repairs point at their
 * order through F_code, and parts lines point at their repair through F_WXcode.
 */
#pragma once

// Rows the repair order tests build on: orders with their customer, repairs with parts lines,
// and read-backs of what a save or delete left in the database. Code lists and snapshots are
// the record tests' own (record_rows.h).

#include "data/database.h"
#include "records/record_rows.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlRecord>
#include <QStringList>

namespace RepairTestData {

using RecordRows::addCode;
using RecordRows::merged;
using RecordRows::snapshot;

inline qint64 addOrder(Database& db, const QString& code, const SqlValues& fields = {})
{
    // Every customer field is built from the code so rows stay apart: code "00000001" gives phone
    // "010-600000001". The caller's fields go through merged together with these defaults.
    const auto id = db.insert("t_client", merged({{"F_code", code},
                                                  {"F_client", "顾客" + code},
                                                  {"F_phone", "010-6" + code},
                                                  {"F_movePhone", "139" + code},
                                                  {"F_address", "学院路" + code + "号"},
                                                  {"F_area", "海淀区"},
                                                  {"F_buyAddress", "\\\\总店"},
                                                  {"F_buyDate", QDate(2024, 3, 8)},
                                                  {"F_FWemp", "李师傅"},
                                                  {"F_status", "已服务"}},
                                                 fields));
    EXPECT_TRUE(id.has_value()) << db.lastError().toStdString();
    // 0 stands for a failed insert; the EXPECT above has already marked the test failed.
    return id.value_or(0);
}

inline qint64 addRepair(Database& db, const QString& order, const QString& code, const SqlValues& fields = {})
{
    // F_code takes the order's code and F_WXcode the repair's own code; addPart links its lines to
    // the latter.
    const auto id = db.insert("t_WXrec", merged({{"F_code", order},
                                                 {"F_WXcode", code},
                                                 {"F_FWtype", "上门维修"},
                                                 {"F_BXflag", "保内"},
                                                 {"F_reasonFlag", "产品原因"},
                                                 {"F_BXdate", QDate(2024, 5, 10)},
                                                 {"F_SMtime", QDate(2024, 5, 11)},
                                                 {"F_XFdate", QDate(2024, 5, 12)},
                                                 {"F_WXflag", 0},
                                                 {"F_memo1", "不制冷"}},
                                                fields));
    EXPECT_TRUE(id.has_value()) << db.lastError().toStdString();
    return id.value_or(0);
}

inline void addPart(Database& db, const QString& repair, const QString& name, double amount, double price,
                    bool charged = true)
{
    // The stored line total is worked out here: amount 2 at price 15.5 is stored as 31.
    EXPECT_TRUE(db.insert("t_PJdetail", {{"F_WXcode", repair},
                                         {"F_name", name},
                                         {"F_spec", "原装"},
                                         {"F_amount", amount},
                                         {"F_price", price},
                                         {"F_totalprice", amount * price},
                                         {"F_IFshouFei", charged}}))
        << db.lastError().toStdString();
}

inline int count(Database& db, const QString& sql, const QVariantList& values = {})
{
    // When scalar gives no value the result is -1, so a failed read is never taken for a count of
    // zero.
    return db.scalar(sql, values).value_or(QVariant(-1)).toInt();
}

// One column of the rows a statement gives, in its order.
inline QStringList column(Database& db, const QString& sql, const QVariantList& values = {})
{
    QStringList found;
    auto query = db.exec(sql, values);
    EXPECT_TRUE(query.has_value()) << db.lastError().toStdString() << " in " << sql.toStdString();
    // The optional query is tested before next(), so a failed statement yields an empty list after
    // the EXPECT above has failed.
    while (query && query->next())
        found << query->value(0).toString();
    return found;
}

} // namespace RepairTestData
