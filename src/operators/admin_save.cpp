/*
 * Shared pieces of the operator and role saves: finding a row's F_ID by a column value, and
 * turning how a write ended into a message for the user and an AdminSaveResult.
 */
#include "operators/admin_save.h"

#include "data/database.h"
#include "data/messenger.h"

namespace AdminSave {

std::optional<qint64> idOf(Database& db, const QString& table, const QString& column, const QString& value)
{
    // Table and column come from the program, never from the user.
    const auto id =
        db.scalar(QStringLiteral("select min(F_ID) from %1 where %2 = ?").arg(table, column), {value});
    if (!id)
        return std::nullopt;
    // min() over no matching rows still yields one null value, which becomes 0; any other value is
    // taken as the id.
    return id->isNull() ? 0 : id->toLongLong();
}

AdminSaveResult reportWrite(AdminWrite written, Messenger& messenger, const QString& goneMessage,
                            const QString& code)
{
    switch (written) {
    case AdminWrite::Done:
        return {AdminSaveResult::Outcome::Saved, AdminSaveResult::Field::None, code};
    case AdminWrite::Gone:
        messenger.error(goneMessage);
        break;
    case AdminWrite::Failed:
        messenger.error(saveFailedMessage());
        break;
    }
    // Gone and Failed both arrive here after their message, so the caller gets Failed with no
    // focus and no code.
    return AdminSaveResult::failed();
}

QString saveFailedMessage()
{
    return QStringLiteral("保存失败，请检测数据库连接！");
}

} // namespace AdminSave
