#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// What a successful login sets and the rest of the program reads.
struct LoginState {
    QString operatorCode;
    QString operatorName;
    QString roleCode;
    // The gated commands the role grants (their codes, "201"), read once at login.
    QSet<QString> grantedCommands;
    bool ownOrdersOnly = false;
    QStringList customValues; // KeyValue rows in F_ID order, up to 16
    QString priceFormat = QStringLiteral(",0.00");
    QString quantityFormat = QStringLiteral("0.##");
    QString moneyFormat = QStringLiteral(",0.00");
    int reminderMonths = 1;
    QString imeName;

    // The system superuser, allowed every command whatever the role holds.
    static QString superuserCode() { return QStringLiteral("731"); }
    bool isSuperuser() const { return operatorCode.trimmed() == superuserCode(); }
    // Whether the operator may use the gated command with the code: every permission check
    // of the program asks here.
    bool mayUse(const QString& commandCode) const
    {
        return isSuperuser() || grantedCommands.contains(commandCode);
    }
};
