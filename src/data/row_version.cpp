/*
 * Writes shared records with a version check: update sets the given values and raises the version
 * column in one statement that only matches while the row still has the loaded version, and stored
 * reads the version held now.
 */
#include "data/row_version.h"

namespace RowVersion {

QString column()
{
    return QStringLiteral("F_rowVersion");
}

const QStringList& tables()
{
    static const QStringList names = {QStringLiteral("t_client"), QStringLiteral("t_HFrec"),
                                      QStringLiteral("t_WXrec"),  QStringLiteral("t_goods"),
                                      QStringLiteral("OperList"), QStringLiteral("PartList")};
    return names;
}

QString staleMessage()
{
    return QStringLiteral("该记录已被其他用户修改，请重新打开后再保存！");
}

bool update(Database& db, const QString& table, const SqlValues& values, qint64 id, qint64 loaded,
            bool* stale, QString* error)
{
    QStringList assignments;
    QVariantList bound;
    for (const auto& [name, value] : values) {
        assignments << name + QStringLiteral(" = ?");
        bound << value;
    }
    // The raise happens in the same statement as the check, so no other save can slip in between.
    assignments << QStringLiteral("%1 = %1 + 1").arg(column());
    // Bound after the assignment values, in the order of the two WHERE placeholders: the key, then
    // the loaded version.
    bound << id << loaded;
    const auto query = db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE F_ID = ? AND %3 = ?")
                                   .arg(table, assignments.join(QStringLiteral(", ")), column()),
                               bound);
    if (!query) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // Zero rows means the key is gone or its version moved on since loading.
    if (query->numRowsAffected() != 1) {
        if (stale)
            *stale = true;
        return false;
    }
    return true;
}

std::optional<qint64> stored(Database& db, const QString& table, qint64 id)
{
    const auto value =
        db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE F_ID = ?").arg(column(), table), {id});
    // An invalid value means no row has this key.
    if (!value || !value->isValid())
        return std::nullopt;
    return value->toLongLong();
}

} // namespace RowVersion
