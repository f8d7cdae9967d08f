#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Database;
struct LoginState;

// The custom settings kept in KeyValue, in F_ID order: eleven custom-item captions, the decimal
// places of unit prices, quantities and amounts, the maintenance reminder period in months, and
// one spare row. A login reads them; so does anything that runs without one (the statistics on
// the command line).
namespace CustomSettings {

constexpr int RowCount = 16;

// The rows, at most RowCount; nothing when the read failed (`error` says why).
std::optional<QStringList> readRows(Database& db, QString* error = nullptr);

// Sets the rows and the display formats and reminder period they give on the login state. A row
// someone garbled counts as its default: it must not stop a login, and a period of 0 would divide
// by zero in the maintenance rule.
void apply(const QStringList& rows, LoginState& state);

} // namespace CustomSettings
