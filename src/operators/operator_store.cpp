#include "operators/operator_store.h"

#include "data/data_module.h"
#include "data/database.h"
#include "data/messenger.h"
#include "operators/operator_admin.h"
#include "operators/password_hash.h"

#include <QSqlQuery>

namespace {

using Field = AdminSaveResult::Field;

// The F_ID of the operator with the code, 0 when there is none; nothing when the read failed.
std::optional<qint64> idOfCode(Database& db, const QString& code)
{
    const auto id = db.scalar(QStringLiteral("select min(F_ID) from OperList where F_Code = ?"), {code});
    if (!id)
        return std::nullopt;
    return id->isNull() ? 0 : id->toLongLong();
}

} // namespace

OperatorStore::OperatorStore(DataModule& data) : m_data(data) {}

OperatorForm OperatorStore::newForm()
{
    return {};
}

std::optional<OperatorForm> OperatorStore::load(const QString& code)
{
    auto query = m_data.db().exec(
        QStringLiteral(
            "select O.F_Code, O.F_Name, P.F_Name, O.F_Mem, O.F_Flag, O.F_xtFlag from OperList O "
            "left join PartList P on O.F_PartCode = P.F_Code where O.F_Code = ? order by O.F_ID, P.F_ID"),
        {code.trimmed()});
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
    return form;
}

QStringList OperatorStore::roleNames()
{
    return m_data.services().comboItems(
        QStringLiteral("select F_Name from PartList where F_Flag is null or F_Flag = ? order by F_ID"),
        {false});
}

AdminSaveResult OperatorStore::save(AdminMode mode, OperatorForm& form)
{
    Messenger& messenger = m_data.messenger();
    Database& db = m_data.db();
    const QString code = form.code.trimmed();
    const auto failed = [&] {
        messenger.error(saveFailedMessage());
        return AdminSaveResult::failed();
    };

    if (code.isEmpty()) {
        messenger.info(codeMissingMessage());
        return AdminSaveResult::refused(Field::Code);
    }
    if (form.roleName.trimmed().isEmpty()) {
        messenger.info(roleMissingMessage());
        return AdminSaveResult::refused(Field::Role);
    }
    // In edit mode the code box cannot change, so the typed code is the edited operator's.
    const auto id = idOfCode(db, code);
    if (!id)
        return failed();
    if (mode == AdminMode::New && *id > 0) {
        messenger.info(duplicateCodeMessage());
        return AdminSaveResult::refused(Field::Code);
    }
    if (mode == AdminMode::Edit && *id == 0) {
        messenger.error(goneMessage());
        return AdminSaveResult::failed();
    }

    OperatorForm stored = form;
    stored.code = code;
    stored.name = form.name.trimmed();
    stored.roleName = form.roleName.trimmed();
    stored.description = form.description.trimmed();
    if (mode == AdminMode::New && !stored.newPassword)
        stored.newPassword = QString();

    switch (write(stored, mode == AdminMode::Edit ? *id : 0)) {
    case Written::Done:
        break;
    case Written::Gone:
        messenger.error(goneMessage());
        return AdminSaveResult::failed();
    case Written::Failed:
        return failed();
    }
    stored.newPassword.reset();
    form = stored;
    return {AdminSaveResult::Outcome::Saved, Field::None, stored.code};
}

OperatorStore::Written OperatorStore::write(const OperatorForm& form, qint64 id)
{
    QString hash;
    if (form.newPassword) {
        hash = PasswordHash::hash(*form.newPassword);
        if (hash.isEmpty())
            return Written::Failed;
    }
    Database& db = m_data.db();
    // Rolled back on every early return, before the caller shows a message.
    Transaction transaction(db);
    if (!transaction.isActive())
        return Written::Failed;
    // A name that no role has gives an empty role code: the operator then has no permissions.
    const auto roleCode = db.scalar(
        QStringLiteral("select F_Code from PartList where F_Name = ? order by F_ID"), {form.roleName});
    if (!roleCode)
        return Written::Failed;
    const QString role = roleCode->isNull() ? QString("") : roleCode->toString();

    if (id == 0) {
        if (!db.insert(QStringLiteral("OperList"), {{QStringLiteral("F_Code"), form.code},
                                                    {QStringLiteral("F_Name"), form.name},
                                                    {QStringLiteral("F_PassWord"), hash},
                                                    {QStringLiteral("F_PartCode"), role},
                                                    {QStringLiteral("F_Mem"), form.description},
                                                    {QStringLiteral("F_Flag"), form.disabled},
                                                    {QStringLiteral("F_xtFlag"), form.ownCustomersOnly}}))
            return Written::Failed;
    } else {
        QString sql = QStringLiteral("update OperList set F_Name = ?, F_PartCode = ?, F_Mem = ?, F_Flag = ?, "
                                     "F_xtFlag = ?");
        QVariantList values{form.name, role, form.description, form.disabled, form.ownCustomersOnly};
        // Without a new password the stored hash is left exactly as it is.
        if (form.newPassword) {
            sql += QStringLiteral(", F_PassWord = ?");
            values << hash;
        }
        values << id;
        auto query = db.exec(sql + QStringLiteral(" where F_ID = ?"), values);
        if (!query)
            return Written::Failed;
        if (query->numRowsAffected() == 0)
            return Written::Gone;
    }
    return transaction.commit() ? Written::Done : Written::Failed;
}
