#pragma once

#include <QString>

#include <optional>

class Database;
class Messenger;

// How the operator and role editor was entered: for a new record, or for the record with a
// given code (whose code then cannot change).
enum class AdminMode { New = 0, Edit = 1 };

// What a save of the operator and role editor came to.
struct AdminSaveResult {
    enum class Outcome {
        Saved,   // written; a new-mode editor clears its fields, an edit-mode editor closes
        Refused, // a check failed and told the user; focus `focus`, nothing was written
        Failed,  // the database failed and the user was told; nothing was written
    };
    enum class Field { None, Code, Name, Role };

    Outcome outcome = Outcome::Failed;
    Field focus = Field::None;
    QString code; // the code saved under

    static AdminSaveResult refused(Field focus) { return {Outcome::Refused, focus, {}}; }
    static AdminSaveResult failed() { return {Outcome::Failed, Field::None, {}}; }
};

// How the write of an operator or role ended; every outcome but Done rolled back.
enum class AdminWrite {
    Done,
    Gone,   // the edited row was deleted meanwhile
    Failed, // the database failed
};

namespace AdminSave {
// The F_ID of the first row of the table whose column holds the value, 0 when there is none;
// nothing when the read failed.
std::optional<qint64> idOf(Database& db, const QString& table, const QString& column, const QString& value);
// Tells the user how a write ended (goneMessage or the save failure, kind 3) and gives the result.
AdminSaveResult reportWrite(AdminWrite written, Messenger& messenger, const QString& goneMessage,
                            const QString& code);
// "保存失败，请检测数据库连接！"
QString saveFailedMessage();
} // namespace AdminSave
