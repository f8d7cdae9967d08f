/*
 * Reads the operator and role lists for the administration window and applies its edit and delete
 * rules. Every read and write goes through the DataModule's database, and every failure is
 * reported through its messenger before returning. The delete methods check canDelete() against
 * the logged-in operator each time, then ask before deleting anything.
 */
#include "operators/operator_admin.h"

#include "data/data_module.h"
#include "data/database.h"
#include "data/login_state.h"
#include "data/messenger.h"

namespace {

bool isSystemOperator(const QString& code)
{
    // Trimmed, so a code stored or typed with stray blanks still counts as the system operator.
    return code.trimmed() == LoginState::superuserCode();
}

} // namespace

OperatorAdmin::OperatorAdmin(DataModule& data) : m_data(data) {}

std::optional<QList<OperatorAdmin::OperatorRow>> OperatorAdmin::operators()
{
    // The left join keeps an operator whose role code names no role; his null P_Name reads as an
    // empty role name.
    auto query = m_data.db().exec(
        QStringLiteral("select O.F_ID, O.F_Code, O.F_Name, P.F_Name as P_Name, O.F_Mem, O.F_Flag "
                       "from OperList O left join PartList P on O.F_PartCode = P.F_Code order by O.F_ID"));
    // A failed read reports and returns nothing, so the caller can tell it from an empty list.
    if (!query) {
        m_data.messenger().error(DataServices::openFailureMessage());
        return std::nullopt;
    }
    QList<OperatorRow> rows;
    while (query->next()) {
        // Columns are read by position, in the order of the select list.
        rows.append({query->value(0).toLongLong(), query->value(1).toString(), query->value(2).toString(),
                     query->value(3).toString(), query->value(4).toString(), query->value(5).toBool()});
    }
    return rows;
}

std::optional<QList<OperatorAdmin::RoleRow>> OperatorAdmin::roles()
{
    auto query = m_data.db().exec(
        QStringLiteral("select F_ID, F_Code, F_Name, F_Mem, F_Flag from PartList order by F_ID"));
    if (!query) {
        m_data.messenger().error(DataServices::openFailureMessage());
        return std::nullopt;
    }
    QList<RoleRow> rows;
    while (query->next()) {
        rows.append({query->value(0).toLongLong(), query->value(1).toString(), query->value(2).toString(),
                     query->value(3).toString(), query->value(4).toBool()});
    }
    return rows;
}

bool OperatorAdmin::canDelete() const
{
    // Depends only on who is logged in, not on the row being deleted.
    return isSystemOperator(m_data.login().operatorCode);
}

bool OperatorAdmin::mayEdit(const OperatorRow& row)
{
    if (isSystemOperator(row.code)) {
        m_data.messenger().warning(editSystemOperatorMessage());
        return false;
    }
    return true;
}

bool OperatorAdmin::removeOperator(const OperatorRow& row)
{
    // Checked here too, so a call from anywhere does nothing for other operators.
    if (!canDelete())
        return false;
    Messenger& messenger = m_data.messenger();
    if (isSystemOperator(row.code)) {
        messenger.warning(deleteSystemOperatorMessage());
        return false;
    }
    // Only the No answer declines; any other answer goes on to the delete.
    if (messenger.show(deleteOperatorQuestion(row.name), Messenger::Question) == Messenger::No)
        return false;
    // Deleted by F_ID, so only the chosen row goes even if another row has the same code.
    return m_data.services().runSql(QStringLiteral("delete from OperList where F_ID = ?"), {row.id});
}

bool OperatorAdmin::removeRole(const RoleRow& row)
{
    if (!canDelete())
        return false;
    Messenger& messenger = m_data.messenger();
    if (messenger.show(deleteRoleQuestion(row.name), Messenger::Question) == Messenger::No)
        return false;
    Database& db = m_data.db();
    Transaction transaction(db);
    // The role and its links go together or not at all: a role without its row but with its
    // links would hand them to the next role created under the same code.
    if (!transaction.isActive() ||
        !db.exec(QStringLiteral("delete from PartList where F_ID = ?"), {row.id}) ||
        !db.exec(QStringLiteral("delete from PartLimit where F_PartCode = ?"), {row.code}) ||
        !transaction.commit()) {
        // Reached by any failed step, a failed commit included; the rollback undoes whichever
        // delete did run, and the user gets the general failure message.
        transaction.rollback();
        messenger.error(DataServices::failureMessage());
        return false;
    }
    return true;
}
