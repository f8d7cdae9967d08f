#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Database;
struct GridColumn;
struct LoginState;

// The custom settings kept in KeyValue, in F_ID order: eleven custom-item captions, the decimal
// places of unit prices, quantities and amounts, the maintenance reminder period in months, and
// one spare row. A login reads them; so does anything that runs without one (the statistics on
// the command line).
namespace CustomSettings {

constexpr int RowCount = 16;
// Rows 1-11 name the custom fields F_ZF1-F_ZF5, F_SZ1-F_SZ3 and F_RQ1-F_RQ3 of t_client.
constexpr int CaptionCount = 11;

// The preferred input method lives in config.ini, not in KeyValue: it belongs to the workstation.
inline QString imeSection() { return QStringLiteral("Config"); }
inline QString imeKey() { return QStringLiteral("CurImeName"); }

// The rows, at most RowCount; nothing when the read failed (`error` says why).
std::optional<QStringList> readRows(Database& db, QString* error = nullptr);

// Sets the rows and the display formats and reminder period they give on the login state. A row
// someone garbled counts as its default: it must not stop a login, and a period of 0 would divide
// by zero in the maintenance rule.
void apply(const QStringList& rows, LoginState& state);

// Whether the field ("F_ZF1" to "F_RQ3", any letter case) is one of the custom fields of t_client.
bool isCustomField(const QString& fieldName);
// The name the shop gave a custom field of t_client ("F_ZF1" to "F_RQ3", any letter case), trimmed;
// empty for any other field and for a name left blank, where the fixed caption stays.
QString fieldCaption(const QStringList& rows, const QString& fieldName);
// Titles every column of a custom field with its name, as the order editor labels the fields.
void applyFieldCaptions(const QStringList& rows, QList<GridColumn>& columns);

} // namespace CustomSettings
