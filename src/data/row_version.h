#pragma once

#include "data/database.h"

#include <QString>
#include <QStringList>

#include <optional>

// Several workstations edit the same records. Every record an editor changes carries a version
// number that each editor's update raises by one; the update only runs while the stored version
// is still the one the editor loaded, so a save never overwrites what another workstation
// saved after this one opened the record.
namespace RowVersion {

// The version column of the editable tables.
QString column();
// The tables that carry the column.
const QStringList& tables();

// "该记录已被其他用户修改，请重新打开后再保存！" (an error, kind 3)
QString staleMessage();

enum class Update {
    Done,
    Stale,  // the row changed or vanished since it was loaded; nothing was written
    Failed, // the statement failed (Database::lastError says why)
};

// UPDATE `table` SET `values`, version + 1 WHERE F_ID = `id` AND version = `loaded`.
Update update(Database& db, const QString& table, const SqlValues& values, qint64 id, qint64 loaded);
// The version of the row as stored now; nothing when the row is gone or the read failed.
std::optional<qint64> stored(Database& db, const QString& table, qint64 id);

} // namespace RowVersion
