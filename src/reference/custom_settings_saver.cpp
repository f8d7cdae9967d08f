/*
 * Stores a custom settings form in KeyValue inside a transaction. Only once that commits does it
 * apply the stored rows to the login state, write the input method to config.ini and notify the
 * open windows.
 */
#include "reference/custom_settings_saver.h"

#include "data/ini_file.h"
#include "data/custom_settings.h"
#include "data/data_module.h"
#include "data/database.h"
#include "data/login_events.h"
#include "data/login_state.h"
#include "data/messenger.h"
#include "reference/custom_settings_form.h"

#include <QList>

#include <optional>

namespace {

// Writes the values into the rows in F_ID order and returns every row's value afterwards (up to the
// 16th); nothing when a statement failed.
std::optional<QStringList> writeRows(Database& db, const QStringList& values)
{
    auto query = db.exec(QStringLiteral("SELECT F_ID, F_Value FROM KeyValue ORDER BY F_ID"));
    if (!query)
        return std::nullopt;
    QList<qint64> ids;
    QStringList rows;
    // Rows past RowCount are ignored; ids and rows hold the existing rows' keys and values by
    // position.
    while (ids.size() < CustomSettings::RowCount && query->next()) {
        ids << query->value(0).toLongLong();
        rows << query->value(1).toString();
    }
    // Releases the SELECT's results before the writes on the same database.
    query->finish();
    for (int i = 0; i < CustomSettings::RowCount; ++i) {
        // Rows beyond the given values keep their stored value, or are created with empty text
        // when they do not exist.
        const QString value = i < values.size() ? values.at(i) : rows.value(i);
        if (i < ids.size()) {
            // An existing row without a new value is left as it is.
            if (i < values.size() &&
                !db.exec(QStringLiteral("UPDATE KeyValue SET F_Value = ? WHERE F_ID = ?"),
                         {value, ids.at(i)}))
                return std::nullopt;
        } else if (!db.insert(QStringLiteral("KeyValue"), {{QStringLiteral("F_Value"), value}})) {
            return std::nullopt;
        }
        if (i < rows.size())
            rows[i] = value;
        else
            rows << value;
    }
    return rows;
}

} // namespace

CustomSettingsSaver::CustomSettingsSaver(DataModule& data) : m_data(data) {}

bool CustomSettingsSaver::save(const CustomSettingsForm& form)
{
    Database& db = m_data.db();
    std::optional<QStringList> rows;
    {
        Transaction transaction(db);
        if (transaction.isActive())
            rows = writeRows(db, form.rows());
        // A failed commit counts as a failed save, so the login state is left unchanged.
        if (!rows || !transaction.commit())
            rows.reset();
    }
    if (!rows) {
        m_data.messenger().error(saveFailedMessage());
        return false;
    }

    LoginState& login = m_data.login();
    CustomSettings::apply(*rows, login);
    login.imeName = form.imeName.trimmed();
    // The settings are saved even when config.ini cannot be written; the name holds for this run.
    m_data.config().setValue(CustomSettings::imeSection(), CustomSettings::imeKey(), login.imeName);
    // Sent last, after the login state and config already hold the new values.
    m_data.events().notifyCustomSettingsChanged();
    m_data.messenger().info(savedMessage());
    return true;
}
