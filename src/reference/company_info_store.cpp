/*
 * Maps the nine CompanyInfo values to the columns of sysInfo through two parallel lists, kColumns
 * and members(), which load() and write() walk by index. load() takes the first row by F_ID.
 * save() trims the values, writes them inside a transaction and reports the outcome through the
 * messenger. statusCaption() reads only the name.
 */
#include "reference/company_info_store.h"

#include "data/data_module.h"
#include "data/data_services.h"
#include "data/database.h"
#include "data/messenger.h"

#include <QSqlRecord>

namespace {

// The columns of sysInfo in the order of the CompanyInfo members.
const char* const kColumns[] = {"F_Code",     "F_Name",  "F_Manager", "F_Phone", "F_HandPhone",
                                "F_Homepage", "F_Email", "F_Enroler", "F_Mem"};

// Pointers into info in the order of kColumns; both lists must keep the same order and the same
// nine entries, because each index of one is used on the other.
QList<QString*> members(CompanyInfo& info)
{
    return {&info.name,     &info.address, &info.manager, &info.phone,  &info.handPhone,
            &info.homepage, &info.email,   &info.enroler, &info.profile};
}

// UPDATE of the row (the table holds one), or INSERT of one when there is none, so that what the
// user typed is never reported saved while nothing was stored.
bool write(Database& db, CompanyInfo info)
{
    SqlValues values;
    const QList<QString*> fields = members(info);
    for (int i = 0; i < fields.size(); ++i)
        values.append({QString::fromLatin1(kColumns[i]), *fields.at(i)});

    QStringList assignments;
    QVariantList bound;
    for (const auto& [column, value] : values) {
        assignments << column + QStringLiteral(" = ?");
        bound << value;
    }
    // No WHERE clause: every row is updated, and that is the one company row.
    auto updated =
        db.exec(QStringLiteral("UPDATE sysInfo SET ") + assignments.join(QStringLiteral(", ")), bound);
    if (!updated)
        return false;
    if (updated->numRowsAffected() > 0)
        return true;
    // No row was updated, so the table is empty: one row is inserted with every value plus an
    // empty F_BakPath.
    values.append({QStringLiteral("F_BakPath"), QString()});
    return db.insert(QStringLiteral("sysInfo"), values).has_value();
}

} // namespace

CompanyInfoStore::CompanyInfoStore(DataModule& data) : m_data(data) {}

std::optional<CompanyInfo> CompanyInfoStore::load()
{
    auto query = m_data.db().exec(QStringLiteral("SELECT * FROM sysInfo ORDER BY F_ID"));
    if (!query) {
        m_data.messenger().error(DataServices::openFailureMessage());
        return std::nullopt;
    }
    CompanyInfo info;
    // Only the first row is read; with no row, the empty CompanyInfo is returned rather than
    // nothing.
    if (query->next()) {
        const QSqlRecord record = query->record();
        const QList<QString*> fields = members(info);
        for (int i = 0; i < fields.size(); ++i)
            *fields.at(i) = query->value(record.indexOf(QString::fromLatin1(kColumns[i]))).toString();
    }
    return info;
}

bool CompanyInfoStore::save(const CompanyInfo& info)
{
    Database& db = m_data.db();
    bool saved = false;
    {
        Transaction transaction(db);
        // Short-circuit: a transaction that did not start skips the write, and a failed write
        // skips the commit; the block ends the transaction before any message is shown.
        saved = transaction.isActive() && write(db, info.trimmed()) && transaction.commit();
    }
    if (!saved) {
        m_data.messenger().error(saveFailedMessage());
        return false;
    }
    m_data.messenger().info(savedMessage());
    return true;
}

QString CompanyInfoStore::statusCaption(DataServices& services)
{
    const QString name =
        services.lookupText(QStringLiteral("SELECT F_Code FROM sysInfo ORDER BY F_ID")).trimmed();
    return (name.isEmpty() ? QStringLiteral("Corvalin") : name) + QStringLiteral("  ");
}
