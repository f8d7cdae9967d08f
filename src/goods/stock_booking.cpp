/*
 * Books a receipt or a return of one article. book() refuses non-positive or non-finite
 * quantities, runs write() inside one transaction, and turns write's Step into an Outcome with one
 * message for Short, Gone or Failed. write() changes the stored stock with a single UPDATE, reads
 * the article back for its code, prices and new stock, and only then records the movement in
 * t_goodJHrec.
 */
#include "goods/stock_booking.h"

#include "data/database.h"
#include "data/messenger.h"

#include <cmath>

namespace {

// Stock is a sum of decimal quantities; a return of exactly what is in stock must not fail on the
// last binary digit.
constexpr double kTolerance = 1e-9;

} // namespace

StockBooking::StockBooking(Database& db, Messenger& messenger, const QString& operatorName)
    : m_db(db), m_messenger(messenger), m_operatorName(operatorName)
{
}

QString StockBooking::word(Direction direction)
{
    return direction == Direction::Receipt ? QStringLiteral("进货") : QStringLiteral("退货");
}

StockBooking::Result StockBooking::book(qint64 goodsId, Direction direction, double quantity,
                                        const QString& memo, const QDate& day)
{
    // NaN compares false with 0, so the isfinite test is what refuses NaN and infinities.
    if (!std::isfinite(quantity) || quantity <= 0) {
        m_messenger.show(notPositiveMessage(direction), Messenger::Question);
        return {Outcome::Refused, 0};
    }
    double stock = 0;
    Step step = Step::Failed;
    {
        Transaction transaction(m_db);
        if (transaction.isActive())
            step = write(goodsId, direction, quantity, memo, day, &stock);
        if (step == Step::Done && !transaction.commit())
            step = Step::Failed;
    }
    switch (step) {
    case Step::Done:
        return {Outcome::Booked, stock};
    case Step::Short:
        m_messenger.info(shortMessage());
        return {Outcome::Refused, stock};
    case Step::Gone:
        m_messenger.error(goneMessage());
        return {Outcome::Failed, 0};
    case Step::Failed:
        break;
    }
    m_messenger.error(saveFailedMessage());
    return {Outcome::Failed, 0};
}

StockBooking::Step StockBooking::write(qint64 goodsId, Direction direction, double quantity,
                                       const QString& memo, const QDate& day, double* stock)
{
    // The stored stock is changed where it lies, so a booking made meanwhile elsewhere is kept;
    // a return takes only what the stored stock still holds.
    const auto changed =
        direction == Direction::Receipt
            ? m_db.exec(
                  QStringLiteral("UPDATE t_goods SET F_amount = coalesce(F_amount, 0) + ? WHERE F_ID = ?"),
                  {quantity, goodsId})
            : m_db.exec(QStringLiteral("UPDATE t_goods SET F_amount = coalesce(F_amount, 0) - ? "
                                       "WHERE F_ID = ? AND coalesce(F_amount, 0) >= ?"),
                        {quantity, goodsId, quantity - kTolerance});
    // With the tolerance, a stored stock of 4.9999999999 still covers a return of 5, since it is
    // at least 5 − 1e-9. Zero rows means either a return the stock no longer covers or an article
    // that no longer exists.
    if (!changed)
        return Step::Failed;
    const int rows = changed->numRowsAffected();

    auto article =
        m_db.exec(QStringLiteral(
                      "SELECT F_code, F_price1, F_price2, coalesce(F_amount, 0) FROM t_goods WHERE F_ID = ?"),
                  {goodsId});
    if (!article)
        return Step::Failed;
    // This SELECT tells those cases apart: no row means Gone, while a row found with rows ≠ 1
    // means Short.
    if (!article->next())
        return Step::Gone;
    const QString code = article->value(0).toString();
    const double price1 = article->value(1).toDouble();
    const double price2 = article->value(2).toDouble();
    *stock = article->value(3).toDouble();
    // Releases the SELECT's result set before the insert runs.
    article->finish();
    if (rows != 1)
        return Step::Short;

    // The quantity is recorded as a positive number, and the direction as F_OperFlag, which is 1
    // or −1.
    const bool recorded =
        m_db.insert(QStringLiteral("t_goodJHrec"), {{QStringLiteral("F_GoodCode"), code},
                                                    {QStringLiteral("F_editDate"), day},
                                                    {QStringLiteral("F_amount"), quantity},
                                                    {QStringLiteral("F_memo1"), memo},
                                                    {QStringLiteral("F_price1"), price1},
                                                    {QStringLiteral("F_price2"), price2},
                                                    {QStringLiteral("F_OperName"), m_operatorName},
                                                    {QStringLiteral("F_OperFlag"), int(direction)}})
            .has_value();
    return recorded ? Step::Done : Step::Failed;
}
