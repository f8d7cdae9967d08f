#include "operators/login_service.h"

#include "data/custom_settings.h"
#include "data/ini_file.h"
#include "data/data_module.h"
#include "data/data_services.h"
#include "data/database.h"
#include "data/login_events.h"
#include "data/login_state.h"
#include "data/messenger.h"
#include "data/password_hash.h"
#include "operators/permissions.h"

namespace {

const QString kSection = QStringLiteral("Config");
const QString kCodeKey = QStringLiteral("CurOperCode");

} // namespace

LoginService::LoginService(DataModule& data, Mode mode) : m_data(data), m_mode(mode) {}

QString LoginService::rememberedCode() const
{
    return m_data.config().value(kSection, kCodeKey);
}

QString LoginService::operatorName(const QString& code)
{
    // Codes are compared trimmed everywhere, so a stray blank does not make an operator unknown.
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return {};
    return m_data.services().lookupText(QStringLiteral("select F_Name from OperList where F_Code = ?"),
                                        {trimmed});
}

LoginService::Outcome LoginService::submit(const QString& code, const QString& password)
{
    Messenger& messenger = m_data.messenger();
    const QString trimmed = code.trimmed();
    if (m_failures > kAllowedFailures)
        return Outcome::Refused;
    if (trimmed.isEmpty()) {
        messenger.info(noCodeMessage());
        return Outcome::NoCode;
    }
    const QString name = operatorName(trimmed);
    if (name.trimmed().isEmpty()) {
        messenger.info(unknownOperatorMessage());
        return Outcome::UnknownOperator;
    }

    // The system operator cannot be disabled: the administration never edits him, and a mark
    // put on him by hand must not lock every administrator out.
    // Read directly rather than through the lookups, whose neutral result on a failed read (no
    // mark, an empty password) would let the operator in: a failed read refuses the login.
    Database& db = m_data.db();
    auto record = db.exec(
        QStringLiteral("select F_Flag, F_PassWord from OperList where F_Code = ? order by F_ID"), {trimmed});
    if (!record || !record->next()) {
        messenger.error(DataServices::failureMessage());
        return Outcome::ReadFailed;
    }
    const bool disabled = record->value(0).toBool();
    const QString stored = record->value(1).toString();
    record->finish();
    if (trimmed != LoginState::superuserCode() && disabled) {
        messenger.error(disabledOperatorMessage());
        return Outcome::DisabledOperator;
    }

    if (!PasswordHash::matches(stored, password)) {
        ++m_failures;
        if (m_failures > kAllowedFailures) {
            messenger.error(m_mode == Mode::FirstLogin ? refusedFirstLoginMessage() : refusedChangeMessage());
            return Outcome::Refused;
        }
        messenger.info(wrongPasswordMessage());
        return Outcome::WrongPassword;
    }

    // Remembered for the next start even if the file cannot be written: the login itself
    // does not depend on it.
    m_data.config().setValue(kSection, kCodeKey, trimmed);
    m_data.login() = loadState(trimmed, name);
    // The settings were read again: another workstation may have changed them meanwhile.
    m_data.events().notifyCustomSettingsChanged();
    return Outcome::Accepted;
}

LoginState LoginService::loadState(const QString& code, const QString& name)
{
    Database& db = m_data.db();
    LoginState state;
    state.operatorCode = code;
    state.operatorName = name;

    // A failing read is reported and leaves the neutral value, as every lookup does: no role
    // means no permissions, which is the safe side.
    if (auto query =
            db.exec(QStringLiteral("select F_PartCode, F_xtFlag from OperList where F_Code = ?"), {code})) {
        if (query->next()) {
            state.roleCode = query->value(0).toString();
            state.ownOrdersOnly = query->value(1).toBool();
        }
    } else {
        m_data.messenger().error(DataServices::failureMessage());
    }
    // The role's commands, held on the login for every later check.
    if (!state.isSuperuser()) {
        if (const auto granted = Permissions::readGrants(db, state.roleCode))
            state.grantedCommands = *granted;
        else
            m_data.messenger().error(DataServices::failureMessage());
    }

    const auto rows = CustomSettings::readRows(db);
    if (!rows)
        m_data.messenger().error(DataServices::failureMessage());
    CustomSettings::apply(rows.value_or(QStringList()), state);

    state.imeName = m_data.config().value(CustomSettings::imeSection(), CustomSettings::imeKey());
    return state;
}
