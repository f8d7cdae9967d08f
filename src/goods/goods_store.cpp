/*
 * GoodsStore reads one article by F_ID with a fixed column order, adding the picture columns at
 * the end only on request, and numbers new articles by counting up the greatest stored F_code
 * through DataServices::incrementCode. newRecord builds an empty record around that code; errors
 * from the database or from an unusable code reach the caller through `error`.
 */
#include "goods/goods_store.h"

#include "data/data_services.h"
#include "data/database.h"

namespace GoodsStore {

std::optional<GoodsRecord> load(Database& db, qint64 id, bool withPicture, QString* error)
{
    // Leaving the picture out saves reading its bytes; indexes 15 and 16 exist only when it is
    // asked for.
    const QString pictureColumns = withPicture ? QStringLiteral(", F_goodImage, F_imagePath") : QString();
    auto query =
        db.exec(QStringLiteral("SELECT F_ID, F_code, F_name, F_TMcode, F_type, F_spec, F_pinPai, F_price1, "
                               "F_price2, F_unit, F_address, F_amount, F_BXqi, F_Memo1, F_useFlag%1 "
                               "FROM t_goods WHERE F_ID = ?")
                    .arg(pictureColumns),
                {id});
    if (!query) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    // A query that runs but finds no row gets its own message, apart from a database error.
    if (!query->next()) {
        if (error)
            *error = QStringLiteral("the article %1 no longer exists").arg(id);
        return std::nullopt;
    }
    GoodsRecord r;
    // The indexes follow the SELECT's column order; a column added there shifts every later index.
    r.id = query->value(0).toLongLong();
    r.code = query->value(1).toString();
    r.name = query->value(2).toString();
    r.tmCode = query->value(3).toString();
    r.type = query->value(4).toString();
    r.spec = query->value(5).toString();
    r.pinPai = query->value(6).toString();
    r.price1 = query->value(7).toDouble();
    r.price2 = query->value(8).toDouble();
    r.unit = query->value(9).toString();
    r.address = query->value(10).toString();
    r.amount = query->value(11).toDouble();
    r.bxQi = query->value(12).toString();
    r.memo1 = query->value(13).toString();
    r.withdrawn = query->value(14).toBool();
    if (withPicture) {
        r.picture = query->value(15).toByteArray();
        r.imagePath = query->value(16).toString();
    }
    return r;
}

std::optional<QString> nextCode(Database& db, QString* error)
{
    const auto stored = db.scalar(maxCodeQuery());
    if (!stored) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    // max() over an empty table gives NULL, passed on as an empty code, which the header says
    // yields "000001".
    const QString current = stored->isNull() ? QString() : stored->toString();
    auto next = DataServices::incrementCode(current, codeWidth);
    if (!next && error)
        *error = QStringLiteral("the greatest goods code \"%1\" does not end in a number").arg(current);
    return next;
}

std::optional<GoodsRecord> newRecord(Database& db, QString* error)
{
    auto code = nextCode(db, error);
    // nextCode has already filled `error`.
    if (!code)
        return std::nullopt;
    GoodsRecord r;
    r.code = *code;
    return r;
}

} // namespace GoodsStore
