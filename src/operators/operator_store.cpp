/*
 * Reads one operator row together with his role's name, lists the roles that can be given, and
 * checks and stores a new or edited operator. save() validates the form, looks up the id by code
 * to tell a new operator from an existing one, trims the fields and passes them to write().
 * write() hashes any new password and then inserts or updates inside one transaction. An update
 * carries the row version read by load(), so a row that was changed elsewhere meanwhile yields
 * Stale instead of being overwritten.
 */
#include "operators/operator_store.h"

#include "data/data_module.h"
#include "data/database.h"
#include "data/messenger.h"
#include "operators/operator_admin.h"
#include "data/password_hash.h"

#include <QSqlQuery>

namespace {

using Field = AdminSaveResult::Field;

} // namespace

OperatorStore::OperatorStore(DataModule& data) : m_data(data) {}

OperatorForm OperatorStore::newForm()
{
    return {};
}

std::optional<OperatorForm> OperatorStore::load(const QString& code)
{
    // The left join keeps an operator whose role code matches no role; his role name then reads as
    // empty. Only the first row is used.
    auto query = m_data.db().exec(
        QStringLiteral(
            "select O.F_Code, O.F_Name, P.F_Name, O.F_Mem, O.F_Flag, O.F_xtFlag, O.F_rowVersion from "
            "OperList O "
            "left join PartList P on O.F_PartCode = P.F_Code where O.F_Code = ? order by O.F_ID, P.F_ID"),
        {code.trimmed()});
    // A failed query and a missing operator both show the same message.
    if (!query || !query->next()) {
        m_data.messenger().error(OperatorAdmin::selectRowMessage());
        return std::nullopt;
    }
    OperatorForm form;
    form.code = query->value(0).toString();
    form.name = query->value(1).toString();
    form.roleName = query->value(2).toString();
    form.description = query->value(3).toString();
    form.disabled = query->value(4).toBool();
    form.ownCustomersOnly = query->value(5).toBool();
    form.rowVersion = query->value(6).toLongLong();
    return form;
}

QStringList OperatorStore::roleNames()
{
    // A role counts as enabled when F_Flag is null or false.
    return m_data.services().comboItems(
        QStringLiteral("select F_Name from PartList where F_Flag is null or F_Flag = ? order by F_ID"),
        {false});
}

AdminSaveResult OperatorStore::save(AdminMode mode, OperatorForm& form)
{
    Messenger& messenger = m_data.messenger();
    Database& db = m_data.db();
    const QString code = form.code.trimmed();

    if (code.isEmpty()) {
        messenger.info(codeMissingMessage());
        return AdminSaveResult::refused(Field::Code);
    }
    if (form.roleName.trimmed().isEmpty()) {
        messenger.info(roleMissingMessage());
        return AdminSaveResult::refused(Field::Role);
    }
    // In edit mode the code box cannot change, so the typed code is the edited operator's.
    const auto id = AdminSave::idOf(db, QStringLiteral("OperList"), QStringLiteral("F_Code"), code);
    // No id at all means the lookup itself failed.
    if (!id)
        return AdminSave::reportWrite(AdminWrite::Failed, messenger, goneMessage(), code);
    // An id above zero means a row with this code exists; zero means there is none.
    if (mode == AdminMode::New && *id > 0) {
        messenger.info(duplicateCodeMessage());
        return AdminSaveResult::refused(Field::Code);
    }
    if (mode == AdminMode::Edit && *id == 0)
        return AdminSave::reportWrite(AdminWrite::Gone, messenger, goneMessage(), code);

    OperatorForm stored = form;
    stored.code = code;
    stored.name = form.name.trimmed();
    stored.roleName = form.roleName.trimmed();
    stored.description = form.description.trimmed();
    // A new operator always gets a hash, of the empty password when none was typed.
    if (mode == AdminMode::New && !stored.newPassword)
        stored.newPassword = QString();

    const AdminSaveResult result = AdminSave::reportWrite(write(stored, mode == AdminMode::Edit ? *id : 0),
                                                          messenger, goneMessage(), stored.code);
    if (result.outcome == AdminSaveResult::Outcome::Saved) {
        stored.newPassword.reset();
        // Matches the update's F_rowVersion + 1, so the returned form describes the stored row; a
        // new operator's form carries zero.
        stored.rowVersion = mode == AdminMode::Edit ? stored.rowVersion + 1 : 0;
        form = stored;
    }
    return result;
}

AdminWrite OperatorStore::write(const OperatorForm& form, qint64 id)
{
    // An empty hash counts as failure, and it is caught before any transaction starts.
    QString hash;
    if (form.newPassword) {
        hash = PasswordHash::hash(*form.newPassword);
        if (hash.isEmpty())
            return AdminWrite::Failed;
    }
    Database& db = m_data.db();
    // Rolled back on every early return, before the caller shows a message.
    Transaction transaction(db);
    if (!transaction.isActive())
        return AdminWrite::Failed;
    // A name that no role has gives an empty role code: the operator then has no permissions.
    const auto roleCode = db.scalar(
        QStringLiteral("select F_Code from PartList where F_Name = ? order by F_ID"), {form.roleName});
    if (!roleCode)
        return AdminWrite::Failed;
    // A role name that matches nothing gives a null value, which is stored as a non-null empty
    // string.
    const QString role = roleCode->isNull() ? QString("") : roleCode->toString();

    if (id == 0) {
        if (!db.insert(QStringLiteral("OperList"), {{QStringLiteral("F_Code"), form.code},
                                                    {QStringLiteral("F_Name"), form.name},
                                                    {QStringLiteral("F_PassWord"), hash},
                                                    {QStringLiteral("F_PartCode"), role},
                                                    {QStringLiteral("F_Mem"), form.description},
                                                    {QStringLiteral("F_Flag"), form.disabled},
                                                    {QStringLiteral("F_xtFlag"), form.ownCustomersOnly}}))
            return AdminWrite::Failed;
    } else {
        QString sql = QStringLiteral("update OperList set F_Name = ?, F_PartCode = ?, F_Mem = ?, F_Flag = ?, "
                                     "F_xtFlag = ?");
        QVariantList values{form.name, role, form.description, form.disabled, form.ownCustomersOnly};
        // Without a new password the stored hash is left exactly as it is.
        if (form.newPassword) {
            sql += QStringLiteral(", F_PassWord = ?");
            values << hash;
        }
        // The id and the version come last, to fill the where clause placeholders that follow the
        // optional password.
        values << id << form.rowVersion;
        auto query = db.exec(
            sql + QStringLiteral(", F_rowVersion = F_rowVersion + 1 where F_ID = ? and F_rowVersion = ?"),
            values);
        if (!query)
            return AdminWrite::Failed;
        // No row had both this id and the version read earlier, because another save changed it or
        // the row was deleted.
        if (query->numRowsAffected() == 0)
            return AdminWrite::Stale;
    }
    // A failed commit also counts as Failed.
    return transaction.commit() ? AdminWrite::Done : AdminWrite::Failed;
}
