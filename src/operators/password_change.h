#pragma once

#include <QString>

class DataModule;

// What the password change ("更改当前用户密码", TfrmModPass) does, without the dialog: the
// logged-in operator changes his own password.
//
// The dialog shows operatorLine() at the top and, in the group "更改登录密码", three password
// boxes "旧密码：", "新密码：", "再输一遍：", with "确定(&O)" and "取消(&C)" (also Esc); Enter moves
// to the next control. "确定(&O)" calls submit() and then:
//   Changed, NoOperator: closes;
//   Mismatch: empties the new and repeated boxes and stays open;
//   WrongOldPassword, Failed: stays open for another try.
class PasswordChange {
public:
    enum class Outcome {
        Changed,          // stored; changedMessage() (kind 0) was shown
        NoOperator,       // the logged-in operator has no row any more; nothing changed, no message
        WrongOldPassword, // wrongOldPasswordMessage() (kind 2); nothing changed
        Mismatch,         // mismatchMessage() (kind 0); nothing changed
        Failed,           // the database failed and the user was told; nothing changed
    };

    explicit PasswordChange(DataModule& data);

    // "当前操作员：" + the operator's name + " ".
    QString operatorLine() const;

    // Finds the logged-in operator by his code (two operators may share a name), then checks in
    // this order: the old password against the stored hash (both trimmed, letter case
    // significant; a blank stored value is the empty password); the new and the repeated
    // password, both trimmed, equal. Then stores the hash of the new password (the empty one
    // included). Refused when the stored password changed since it was read.
    Outcome submit(const QString& oldPassword, const QString& newPassword, const QString& repeated);

    static QString caption() { return QStringLiteral("更改当前用户密码"); }
    static QString wrongOldPasswordMessage() { return QStringLiteral("旧口令输入错误，不能更改！"); }
    static QString mismatchMessage() { return QStringLiteral("新口令错误，不能更改！"); }
    static QString changedMessage() { return QStringLiteral("更改口令成功！"); }
    static QString saveFailedMessage() { return QStringLiteral("保存失败，请检测数据库连接！"); }

private:
    DataModule& m_data;
};
