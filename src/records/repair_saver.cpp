/*
 * Checks a repair form and writes the repair with its parts lines in one transaction. save trims
 * the input and refuses a missing code, a missing required service type or a blank parts line. It
 * then computes the parts charge and the total and lets CodeAllocator run write with the shown
 * code or a free one. write inserts the t_WXrec row, or updates it under its row version, before
 * it stamps and applies the parts lines. Only after the commit are the cached parts updates
 * accepted and the form replaced by the stored values.
 */
#include "records/repair_saver.h"

#include "data/code_allocator.h"
#include "data/line_totals.h"
#include "data/data_module.h"
#include "data/data_services.h"
#include "data/database.h"
#include "data/messenger.h"
#include "data/record_set.h"
#include "data/row_version.h"
#include "records/repair_parts.h"

RepairSaver::RepairSaver(DataModule& data) : m_data(data) {}

RepairSaver::Result RepairSaver::save(const Context& context, RepairForm& form, RecordSet* parts)
{
    RepairForm values = form.trimmed();
    if (values.repairCode.isEmpty()) {
        m_data.messenger().info(codeMissingMessage());
        return {Outcome::Refused, Field::RepairCode};
    }
    if (context.serviceTypeRequired && values.serviceType.isEmpty()) {
        m_data.messenger().info(serviceTypeMissingMessage());
        return {Outcome::Refused, Field::ServiceType};
    }
    const bool withParts = parts && parts->isOpen();
    if (withParts) {
        const int empty = RepairParts::firstEmptyLine(*parts);
        if (empty >= 0) {
            m_data.messenger().info(emptyLineMessage(empty + 1));
            return {Outcome::Refused, Field::PartsLine, empty};
        }
    }
    values.partsCharge = withParts ? LineTotals::sum(*parts) : 0.0;
    values.total = values.partsCharge + values.serviceFee;

    Database& db = m_data.db();
    QString error;
    std::optional<QString> code;
    std::optional<qint64> version;
    bool stale = false;
    qint64 id = context.repairId;
    {
        Transaction transaction(db);
        bool present = transaction.isActive();
        if (present && context.mode == RepairEditMode::Edit) {
            // Changing a repair another workstation deleted meanwhile would change nothing.
            const auto found =
                db.scalar(QStringLiteral("SELECT count(*) FROM t_WXrec WHERE F_ID = ?"), {context.repairId});
            // A failed count query leaves `found` empty, which also counts as absent, so nothing
            // is written.
            present = found && found->toLongLong() == 1;
        }
        if (present) {
            code = CodeAllocator::writeWithFreeCode(
                db, values.repairCode, maxCodeQuery(), codeWidth,
                [&](const QString& candidate) {
                    // The allocator may call this once per candidate code; `id` and `stale` go by
                    // pointer so that the inserted id and any version conflict of the last attempt
                    // reach save.
                    return write(context, values, withParts ? parts : nullptr, candidate, &id, &stale,
                                 &error);
                },
                &error);
        }
        if (code)
            version = RowVersion::stored(db, QStringLiteral("t_WXrec"), id);
        // A missing code, a missing version or a failed commit all leave `code` empty, which save
        // reports below as a failed save.
        if (!code || !version || !transaction.commit())
            code.reset();
    }
    if (stale) {
        m_data.messenger().error(RowVersion::staleMessage());
        return {Outcome::Refused, Field::None};
    }
    if (!code) {
        m_data.messenger().error(saveFailedMessage());
        return {Outcome::Failed, Field::None};
    }
    // The cached updates are accepted only after the commit, so on any earlier failure the lines
    // keep their pending edits and a later save writes them again.
    if (withParts)
        parts->acceptUpdates();
    values.repairCode = *code;
    form = values;
    return {Outcome::Saved, Field::None, -1, *code, id, *version};
}

bool RepairSaver::write(const Context& context, RepairForm& form, RecordSet* parts, const QString& code,
                        qint64* id, bool* stale, QString* error)
{
    Database& db = m_data.db();
    form.repairCode = code;
    // The repair first: a taken code fails here, before any parts line was written.
    if (context.mode == RepairEditMode::New) {
        const auto inserted = db.insert(QStringLiteral("t_WXrec"), form.columnValues());
        if (!inserted) {
            if (error)
                *error = db.lastError();
            return false;
        }
        *id = *inserted;
    } else {
        if (!RowVersion::update(db, QStringLiteral("t_WXrec"), form.columnValues(), context.repairId,
                                context.rowVersion, stale, error))
            return false;
    }
    if (!parts)
        return true;
    if (!RepairParts::setRepairCode(*parts, code) || !parts->applyUpdates()) {
        if (error)
            *error = parts->lastError();
        return false;
    }
    return true;
}

QString RepairSaver::maxCodeQuery()
{
    return DataServices::highestCodeQuery(QStringLiteral("t_WXrec"), QStringLiteral("F_WXcode"), codeWidth);
}
