/*
 * Backs the role editor with reads and writes on PartList (roles), Limits (items that can be
 * offered) and PartLimit (role-to-item links). permissionItems() and load() fill the editor; on
 * failure they report through the messenger and return nothing. save() normalises a copy of the
 * form, checks for a blank code, a duplicate code and a duplicate name, then calls write().
 * write() replaces the role row and all of its links inside one transaction. Only a successful
 * save copies the trimmed, de-duplicated values back into the caller's form.
 */
#include "operators/role_store.h"

#include "data/data_module.h"
#include "data/database.h"
#include "data/messenger.h"
#include "operators/operator_admin.h"

#include <QSet>
#include <QSqlQuery>

namespace {

using Field = AdminSaveResult::Field;

} // namespace

RoleStore::RoleStore(DataModule& data) : m_data(data) {}

std::optional<QList<RoleStore::PermissionItem>> RoleStore::permissionItems()
{
    // Only Limits rows whose F_Flag is true are offered, and ordering by F_Code fixes the order of
    // the check list.
    auto query = m_data.db().exec(
        QStringLiteral("select F_Code, F_Name from Limits where F_Flag = ? order by F_Code"), {true});
    if (!query) {
        m_data.messenger().error(DataServices::openFailureMessage());
        return std::nullopt;
    }
    QList<PermissionItem> items;
    while (query->next())
        items.append({query->value(0).toString(), query->value(1).toString()});
    return items;
}

std::optional<RoleForm> RoleStore::load(const QString& code)
{
    Database& db = m_data.db();
    auto role = db.exec(
        QStringLiteral("select F_Code, F_Name, F_Mem, F_Flag from PartList where F_Code = ? order by F_ID"),
        {code.trimmed()});
    // A failed query and an unknown code both end here with the same message. If several rows
    // share the code, the one with the lowest F_ID is read.
    if (!role || !role->next()) {
        m_data.messenger().error(OperatorAdmin::selectRowMessage());
        return std::nullopt;
    }
    RoleForm form;
    form.code = role->value(0).toString();
    form.name = role->value(1).toString();
    form.description = role->value(2).toString();
    form.disabled = role->value(3).toBool();
    // Links to items no longer offered are not shown as granted (and a save drops them).
    auto links =
        db.exec(QStringLiteral("select distinct L.F_Code from PartLimit P join Limits L on P.F_LmtCode = "
                               "L.F_Code where P.F_PartCode = ? and L.F_Flag = ? order by L.F_Code"),
                {form.code, true});
    if (!links) {
        m_data.messenger().error(OperatorAdmin::selectRowMessage());
        return std::nullopt;
    }
    // Like permissionItems(), this orders by F_Code, so grantedCodes follows the check list's
    // order.
    while (links->next())
        form.grantedCodes << links->value(0).toString();
    return form;
}

AdminSaveResult RoleStore::save(AdminMode mode, RoleForm& form)
{
    Messenger& messenger = m_data.messenger();
    Database& db = m_data.db();
    // Used for the two lookup failures below. It reports them the same way as a failed write, with
    // no role code attached.
    const auto failed = [&] {
        return AdminSave::reportWrite(AdminWrite::Failed, messenger, goneMessage(), {});
    };

    // The work is done on a copy, so a refused or failed save leaves exactly what the user typed.
    // removeDuplicates keeps each code's first occurrence, so {"101","102","101"} becomes
    // {"101","102"} and write() never inserts the same link twice.
    RoleForm stored = form;
    stored.code = form.code.trimmed();
    stored.name = form.name.trimmed();
    stored.description = form.description.trimmed();
    stored.grantedCodes.removeDuplicates();

    if (stored.code.isEmpty()) {
        messenger.info(codeMissingMessage());
        return AdminSaveResult::refused(Field::Code);
    }
    // In edit mode the code box cannot change, so the typed code is the edited role's.
    const auto id = AdminSave::idOf(db, QStringLiteral("PartList"), QStringLiteral("F_Code"), stored.code);
    // An empty optional means the lookup itself failed. Otherwise the checks below treat 0 as "no
    // role has this code" and a positive value as that role's F_ID.
    if (!id)
        return failed();
    if (mode == AdminMode::New && *id > 0) {
        messenger.info(duplicateCodeMessage());
        return AdminSaveResult::refused(Field::Code);
    }
    // An edited role whose code no longer exists was deleted after the editor loaded it.
    if (mode == AdminMode::Edit && *id == 0)
        return AdminSave::reportWrite(AdminWrite::Gone, messenger, goneMessage(), {});
    // A blank name skips the duplicate-name check, so several roles may share an empty name.
    if (!stored.name.isEmpty()) {
        const auto sameName =
            AdminSave::idOf(db, QStringLiteral("PartList"), QStringLiteral("F_Name"), stored.name);
        if (!sameName)
            return failed();
        // In new mode any match is a clash. In edit mode a match is allowed only when it is the
        // row being edited: renaming role 7 to its own name finds id 7 and passes.
        if (*sameName > 0 && (mode == AdminMode::New || *sameName != *id)) {
            messenger.info(duplicateNameMessage());
            return AdminSaveResult::refused(Field::Name);
        }
    }

    // Edit mode passes the looked-up id so write() updates that row; new mode passes 0 so it
    // inserts. The caller's form is replaced only on Saved.
    const AdminSaveResult result = AdminSave::reportWrite(write(stored, mode == AdminMode::Edit ? *id : 0),
                                                          messenger, goneMessage(), stored.code);
    if (result.outcome == AdminSaveResult::Outcome::Saved)
        form = stored;
    return result;
}

AdminWrite RoleStore::write(const RoleForm& form, qint64 id)
{
    Database& db = m_data.db();
    // Rolled back on every early return, before the caller shows a message.
    Transaction transaction(db);
    if (!transaction.isActive())
        return AdminWrite::Failed;
    // An id of 0 means a new role row; otherwise the existing row is updated by F_ID and its code
    // stays unchanged.
    if (id == 0) {
        if (!db.insert(QStringLiteral("PartList"), {{QStringLiteral("F_Code"), form.code},
                                                    {QStringLiteral("F_Name"), form.name},
                                                    {QStringLiteral("F_Mem"), form.description},
                                                    {QStringLiteral("F_Flag"), form.disabled}}))
            return AdminWrite::Failed;
    } else {
        auto query =
            db.exec(QStringLiteral("update PartList set F_Name = ?, F_Mem = ?, F_Flag = ? where F_ID = ?"),
                    {form.name, form.description, form.disabled, id});
        if (!query)
            return AdminWrite::Failed;
        // No row was affected, so the role vanished between the lookup and the update; the
        // transaction rolls back.
        if (query->numRowsAffected() == 0)
            return AdminWrite::Gone;
    }
    // Links are keyed by role code, not id. All of them are removed and then re-inserted from
    // grantedCodes, so an empty list leaves the role with none.
    if (!db.exec(QStringLiteral("delete from PartLimit where F_PartCode = ?"), {form.code}))
        return AdminWrite::Failed;
    for (const QString& code : form.grantedCodes) {
        if (!db.insert(QStringLiteral("PartLimit"),
                       {{QStringLiteral("F_PartCode"), form.code}, {QStringLiteral("F_LmtCode"), code}}))
            return AdminWrite::Failed;
    }
    // A failed commit counts as a failure, and none of the earlier statements are kept.
    return transaction.commit() ? AdminWrite::Done : AdminWrite::Failed;
}
