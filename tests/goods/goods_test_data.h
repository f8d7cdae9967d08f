/*
 * Helpers shared by the goods tests: an Article describing a t_goods row, an insert with fixed
 * prices and optional extra columns, a stock lookup and a row count. addArticle and countRows turn
 * a database error into a test failure that carries the last error text, then return 0 instead of
 * stopping.
 */
#pragma once

// Catalogue articles the goods tests build on.

#include "data/database.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace GoodsTestData {

// The text fields are UTF-8 C strings converted on insert. Stock and the withdrawn flag have
// defaults, so most tests give only the four strings.
struct Article {
    const char* code;
    const char* name;
    const char* type;
    const char* brand;
    double stock = 0;
    bool withdrawn = false;
};

// Inserts the article and returns its F_ID (0 after a failed insert, which fails the test).
inline qint64 addArticle(Database& db, const Article& a, const SqlValues& more = {})
{
    // Every article gets prices 100 and 80 unless more overrides them.
    SqlValues row = {{"F_code", QString::fromUtf8(a.code)},
                     {"F_name", QString::fromUtf8(a.name)},
                     {"F_type", QString::fromUtf8(a.type)},
                     {"F_pinPai", QString::fromUtf8(a.brand)},
                     {"F_amount", a.stock},
                     {"F_useFlag", a.withdrawn},
                     {"F_price1", 100.0},
                     {"F_price2", 80.0}};
    // A column in more replaces the default of the same name, compared without letter case, so
    // F_PRICE1 overrides F_price1. Any other column is appended.
    for (const auto& [column, value] : more) {
        auto same = std::find_if(row.begin(), row.end(), [&](const auto& cell) {
            return cell.first.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (same != row.end())
            same->second = value;
        else
            row.append({column, value});
    }
    const auto id = db.insert("t_goods", row);
    EXPECT_TRUE(id.has_value()) << db.lastError().toStdString();
    return id.value_or(0);
}

inline double storedStock(Database& db, qint64 id)
{
    // A missing row or failed query gives a null QVariant, which reads as 0.
    return db.scalar("SELECT F_amount FROM t_goods WHERE F_ID = ?", {id}).value_or(QVariant()).toDouble();
}

inline int countRows(Database& db, const QString& table, const QString& condition = "1 = 1",
                     const QVariantList& values = {})
{
    // Table and condition are pasted into the SQL; only the values are bound to its ?
    // placeholders.
    const auto n = db.scalar("SELECT count(*) FROM " + table + " WHERE " + condition, values);
    EXPECT_TRUE(n.has_value()) << db.lastError().toStdString();
    return n.value_or(QVariant()).toInt();
}

} // namespace GoodsTestData
