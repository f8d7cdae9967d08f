#pragma once

#include <QDate>
#include <QString>

class Database;
class Messenger;

// The stock dialog (TDLGgoodJTH, "商品进 (退) 货"): books goods received from a supplier (进货) or
// returned to it (退货) for one article. "确定" with the quantity n checks, in this order:
//   进货: n not greater than 0: question notPositiveMessage(Receipt) (the answer is not used);
//   退货: n not greater than 0: question notPositiveMessage(Return); n greater than the stored
//         stock: information shortMessage();
// and after a refusal the window focuses the quantity and stays open with nothing written.
// Otherwise one transaction changes the stock relative to the stored value (F_amount + n or − n; a
// return only while the stored stock still covers it, so two workstations booking at once lose
// nothing) and records the movement in t_goodJHrec: the article's code, the day, n, the remark as
// typed, the article's two prices as stored, the operator's name, and the flag 1 (进货) or −1
// (退货). The window then shows the stock of the result in the catalogue's row
// (GoodsCatalogue::showStored) and closes.
class StockBooking {
public:
    enum class Direction { Receipt = 1, Return = -1 };
    enum class Outcome { Booked, Refused, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        // The stored stock after the booking, or as it stood when a return was refused.
        double stock = 0;
    };

    StockBooking(Database& db, Messenger& messenger, const QString& operatorName);

    // Books n of the article with F_ID `goodsId` on `day`. A database failure or an article deleted
    // meanwhile is reported (saveFailedMessage(), goneMessage()) and changes nothing.
    Result book(qint64 goodsId, Direction direction, double quantity, const QString& memo,
                const QDate& day = QDate::currentDate());

    static QString caption() { return QStringLiteral("商品进 (退) 货"); }
    // "进货" or "退货": the choice's items, "进货" chosen at first.
    static QString word(Direction direction);
    // The quantity's caption: "进货数量：" when the dialog opens, the chosen word followed by "数量"
    // after each change of the choice.
    static QString initialQuantityCaption() { return QStringLiteral("进货数量："); }
    static QString quantityCaption(Direction direction) { return word(direction) + QStringLiteral("数量"); }

    static QString notPositiveMessage(Direction direction)
    {
        return word(direction) + QStringLiteral("数量必须大于0，请检查！");
    }
    static QString shortMessage() { return QStringLiteral("库存货品已经不足，请检查！"); }
    static QString goneMessage() { return QStringLiteral("该商品已被删除，不能进(退)货！"); }
    static QString saveFailedMessage() { return QStringLiteral("保存失败，请检测数据库连接！"); }

private:
    enum class Step { Done, Short, Gone, Failed };
    Step write(qint64 goodsId, Direction direction, double quantity, const QString& memo, const QDate& day,
               double* stock);

    Database& m_db;
    Messenger& m_messenger;
    QString m_operatorName;
};
