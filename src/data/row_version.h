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

// UPDATE `table` SET `values`, version + 1 WHERE F_ID = `id` AND version = `loaded`. False when
// nothing was written: `stale` is set when the row changed or vanished since it was loaded,
// otherwise the statement failed and `error` says why.
bool update(Database& db, const QString& table, const SqlValues& values, qint64 id, qint64 loaded,
            bool* stale, QString* error);
// The version of the row as stored now; nothing when the row is gone or the read failed.
std::optional<qint64> stored(Database& db, const QString& table, qint64 id);

} // namespace RowVersion
