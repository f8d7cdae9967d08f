#pragma once

#include "goods/goods_record.h"

#include <QString>

#include <optional>

class Database;

// Reads articles of the catalogue and numbers new ones.
namespace GoodsStore {

// The article with F_ID `id`, its picture included unless `withPicture` is false. Nothing when the
// read failed or the row no longer exists; `error` says which.
std::optional<GoodsRecord> load(Database& db, qint64 id, bool withPicture = true, QString* error = nullptr);

// The code a new article gets: the greatest stored code counted up as a six-digit number
// ("000001" for an empty catalogue, "000124" after "000123"). Nothing when the read failed or the
// greatest stored code does not end in a number; `error` says why. A save that finds the code taken
// meanwhile takes the next free one itself.
std::optional<QString> nextCode(Database& db, QString* error = nullptr);

// A new article: every field empty, the stock 0 and the next code (mode 0, and again after each
// save while "连续新增" is ticked). Nothing when the code could not be read.
std::optional<GoodsRecord> newRecord(Database& db, QString* error = nullptr);

// The query whose greatest code the next goods code follows, and the code's width.
inline QString maxCodeQuery()
{
    return QStringLiteral("SELECT max(F_code) FROM t_goods");
}
constexpr int codeWidth = 6;

} // namespace GoodsStore
