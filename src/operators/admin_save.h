#pragma once

#include <QString>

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
