/*
 * Carries out the catalogue window's delete and type-change commands on t_goods, asking through
 * the Messenger first, and writes stored values into the list's rows without reading the list
 * again. applyTypeChange() updates the selected rows one by one inside a single transaction, and
 * only after the commit passes the new type to showStored() for the rows that changed.
 */
#include "goods/goods_catalogue.h"

#include "data/data_services.h"
#include "data/database.h"
#include "data/messenger.h"
#include "data/record_set.h"

GoodsCatalogue::Removal GoodsCatalogue::remove(DataServices& services, Messenger& messenger, qint64 id,
                                               const QString& name)
{
    // Any answer other than No goes on to the delete.
    if (messenger.show(deleteQuestion(name), Messenger::Question) == Messenger::No)
        return Removal::Declined;
    return services.deleteById(QStringLiteral("t_goods"), id) ? Removal::Removed : Removal::Failed;
}

bool GoodsCatalogue::confirmTypeChange(Messenger& messenger)
{
    return messenger.show(typeChangeQuestion(), Messenger::Question) != Messenger::No;
}

int GoodsCatalogue::applyTypeChange(Database& db, Messenger& messenger, RecordSet& list,
                                    const QList<int>& rows, const QString& type)
{
    const QString path = type.trimmed();
    if (path.isEmpty())
        return 0;
    if (rows.isEmpty()) {
        messenger.info(noSelectionMessage());
        return 0;
    }
    QList<int> changed;
    {
        // A failed update stops the loop, and the commit is then never attempted.
        Transaction transaction(db);
        bool ok = transaction.isActive();
        for (int row : rows) {
            if (!ok)
                break;
            const QVariant id = list.value(row, QStringLiteral("F_ID"));
            // A row with no F_ID value is skipped and not counted.
            if (!id.isValid())
                continue;
            const auto updated =
                db.exec(QStringLiteral("UPDATE t_goods SET F_type = ? WHERE F_ID = ?"), {path, id});
            ok = updated.has_value();
            // Zero affected rows means the article no longer exists: with three rows selected and
            // one deleted meanwhile, the result is 2.
            if (ok && updated->numRowsAffected() > 0)
                changed << row;
        }
        if (!ok || !transaction.commit()) {
            messenger.error(DataServices::failureMessage());
            return -1;
        }
    }
    // The list is changed only after a successful commit, so after a failure it still shows the
    // old types.
    for (int row : std::as_const(changed))
        showStored(list, row, QStringLiteral("F_type"), path);
    return int(changed.size());
}

void GoodsCatalogue::showStored(RecordSet& list, int row, const QString& field, const QVariant& value)
{
    // A cached edit made the record set's own state at once: nothing is left to write.
    if (list.setValue(row, field, value))
        list.acceptUpdates();
}
