/*
 * Checks the logged-in operator's old password against his stored hash and, when the new password
 * was typed the same twice, stores its hash. The messages for the outcomes are shown here, so the
 * dialog only decides whether to close or to stay open.
 */
#include "operators/password_change.h"

#include "data/data_module.h"
#include "data/database.h"
#include "data/login_state.h"
#include "data/messenger.h"
#include "data/password_hash.h"

#include <QSqlQuery>

PasswordChange::PasswordChange(DataModule& data) : m_data(data) {}

QString PasswordChange::operatorLine() const
{
    return QStringLiteral("当前操作员：") + m_data.login().operatorName + QLatin1Char(' ');
}

PasswordChange::Outcome PasswordChange::submit(const QString& oldPassword, const QString& newPassword,
                                               const QString& repeated)
{
    Database& db = m_data.db();
    Messenger& messenger = m_data.messenger();
    auto row = db.exec(QStringLiteral("select F_ID, F_PassWord from OperList where F_Code = ? order by F_ID"),
                       {m_data.login().operatorCode.trimmed()});
    if (!row) {
        messenger.error(saveFailedMessage());
        return Outcome::Failed;
    }
    // No row for the logged-in code returns without any message.
    if (!row->next())
        return Outcome::NoOperator;
    const qint64 id = row->value(0).toLongLong();
    const QString stored = row->value(1).toString();

    if (!PasswordHash::matches(stored, oldPassword)) {
        messenger.warning(wrongOldPasswordMessage());
        return Outcome::WrongOldPassword;
    }
    // Both are trimmed, so spaces around either entry do not cause a mismatch.
    if (newPassword.trimmed() != repeated.trimmed()) {
        messenger.info(mismatchMessage());
        return Outcome::Mismatch;
    }
    const QString hash = PasswordHash::hash(newPassword);
    // Written only over the value the old password was checked against, so a change made
    // meanwhile elsewhere is not overwritten by someone who knew the password before it.
    auto written = hash.isEmpty()
                       ? std::nullopt
                       : db.exec(QStringLiteral("update OperList set F_PassWord = ? where F_ID = ? and "
                                                "coalesce(F_PassWord, '') = ?"),
                                 {hash, id, stored});
    // Zero affected rows means the stored value changed after it was read.
    if (!written || written->numRowsAffected() != 1) {
        messenger.error(saveFailedMessage());
        return Outcome::Failed;
    }
    messenger.info(changedMessage());
    return Outcome::Changed;
}
