/*
 * GoodsSaver::save trims the editor's values, refuses an empty code, then inside one transaction
 * checks in edit mode that the row still exists and hands write() to
 * CodeAllocator::writeWithFreeCode as the callback that tries a code. write() builds one column
 * list and either inserts the article or updates it by F_ID. Only after the transaction commits is
 * the caller's record replaced by the trimmed values, the final code and the F_ID; on any failure
 * the record keeps the editor's input and saveFailedMessage() is shown.
 */
#include "goods/goods_saver.h"

#include "data/code_allocator.h"
#include "data/database.h"
#include "data/messenger.h"
#include "goods/goods_store.h"

#include <QFileInfo>
#include <QStringList>

GoodsSaver::GoodsSaver(Database& db, Messenger& messenger) : m_db(db), m_messenger(messenger) {}

GoodsSaver::Result GoodsSaver::save(const Context& context, GoodsRecord& record)
{
    // Trimming comes before the check, so a code of blanks only counts as empty.
    GoodsRecord values = record.trimmed();
    if (values.code.isEmpty()) {
        m_messenger.info(codeMissingMessage());
        // Nothing in the database is touched; the Result carries only the control to focus.
        return {Outcome::Refused, GoodsRecord::Field::Code, {}, 0};
    }

    QString error;
    std::optional<QString> code;
    {
        Transaction transaction(m_db);
        // When the transaction could not be begun, present stays false and nothing is written.
        bool present = transaction.isActive();
        if (present && context.mode == GoodsEditMode::Edit) {
            // Changing an article another workstation deleted meanwhile would change nothing.
            const auto found =
                m_db.scalar(QStringLiteral("SELECT count(*) FROM t_goods WHERE F_ID = ?"), {values.id});
            // Anything but exactly one row, or a failed count, counts as gone.
            present = found && found->toLongLong() == 1;
        }
        if (present) {
            code = CodeAllocator::writeWithFreeCode(
                m_db, values.code, GoodsStore::maxCodeQuery(), GoodsStore::codeWidth,
                [&](const QString& candidate) { return write(context, values, candidate, &error); }, &error);
        }
        // A failed commit counts like a failed write: the code is dropped so that save reports
        // Failed.
        if (!code || !transaction.commit())
            code.reset();
    }
    if (!code) {
        m_messenger.error(saveFailedMessage());
        return {Outcome::Failed, GoodsRecord::Field::None, {}, 0};
    }
    // values.id was set by write() through the lambda's reference when a new article was inserted.
    values.code = *code;
    // The caller's record changes only here, after a commit.
    record = values;
    return {Outcome::Saved, GoodsRecord::Field::None, *code, values.id};
}

bool GoodsSaver::write(const Context& context, GoodsRecord& record, const QString& code, QString* error)
{
    // Only a new article writes F_amount and always writes the picture columns; an edit leaves the
    // stock alone and writes the picture columns only when they changed.
    const bool isNew = context.mode == GoodsEditMode::New;
    SqlValues columns = {{QStringLiteral("F_code"), code},
                         {QStringLiteral("F_name"), record.name},
                         {QStringLiteral("F_type"), record.type},
                         {QStringLiteral("F_TMcode"), record.tmCode},
                         {QStringLiteral("F_spec"), record.spec},
                         {QStringLiteral("F_pinPai"), record.pinPai},
                         {QStringLiteral("F_price1"), record.price1},
                         {QStringLiteral("F_price2"), record.price2},
                         {QStringLiteral("F_address"), record.address},
                         {QStringLiteral("F_unit"), record.unit},
                         {QStringLiteral("F_BXqi"), record.bxQi},
                         {QStringLiteral("F_useFlag"), record.withdrawn},
                         {QStringLiteral("F_Memo1"), record.memo1}};
    if (isNew || context.pictureChanged) {
        // An article without a picture stores no bytes at all, and the name of none.
        const bool hasPicture = !record.picture.isEmpty();
        // A null QVariant stores NULL rather than an empty byte array.
        columns.append({QStringLiteral("F_goodImage"), hasPicture ? QVariant(record.picture) : QVariant()});
        // Only the name without folder is kept, e.g. "C:/pics/a.jpg" becomes "a.jpg".
        columns.append(
            {QStringLiteral("F_imagePath"), hasPicture ? QFileInfo(record.imagePath).fileName() : QString()});
    }
    if (isNew) {
        columns.append({QStringLiteral("F_amount"), record.amount});
        const auto id = m_db.insert(QStringLiteral("t_goods"), columns);
        if (!id) {
            if (error)
                *error = m_db.lastError();
            return false;
        }
        // record here is save's values, so save returns this F_ID.
        record.id = *id;
        return true;
    }

    QStringList assignments;
    QVariantList values;
    // Builds "F_code = ?, F_name = ?, …" with the values in the same order; F_ID is appended last
    // for the WHERE.
    for (const auto& [column, value] : std::as_const(columns)) {
        assignments << column + QStringLiteral(" = ?");
        values << value;
    }
    values << record.id;
    const auto updated = m_db.exec(
        QStringLiteral("UPDATE t_goods SET %1 WHERE F_ID = ?").arg(assignments.join(QStringLiteral(", "))),
        values);
    if (!updated) {
        if (error)
            *error = m_db.lastError();
        return false;
    }
    // Another workstation deleted the article meanwhile: nothing was saved.
    if (updated->numRowsAffected() != 1) {
        if (error)
            *error = QStringLiteral("the article %1 no longer exists").arg(record.id);
        return false;
    }
    return true;
}
