/*
 * Produces the SQL text that StatStatement runs for listing and counting. It also gives StatMember
 * lookups by command-line label, the title-click sorting rule and the per-column rules for showing
 * codes as words.
 */
#include "stats/stat_member.h"

#include <QVariant>

#include <cmath>

QString StatStatement::listSql() const
{
    return orderBy.isEmpty() ? sql : sql + QStringLiteral(" ORDER BY ") + orderBy;
}

QString StatStatement::inOrderListSql() const
{
    // This falls back to sql when there is no inOrderSql; ORDER BY is added only when orderBy is
    // set.
    const QString text = inOrderSql.isEmpty() ? sql : inOrderSql;
    return orderBy.isEmpty() ? text : text + QStringLiteral(" ORDER BY ") + orderBy;
}

QString StatStatement::countSql() const
{
    // The row count comes from the unordered statement wrapped as a derived table named counted.
    return QStringLiteral("SELECT count(*) FROM (%1) counted").arg(sql);
}

int StatMember::filterIndex(const QString& label) const
{
    const QString plain = statPlainLabel(label);
    for (int i = 0; i < filters.size(); ++i) {
        if (filters.at(i).plainLabel() == plain)
            return i;
    }
    return -1;
}

int StatMember::choiceIndex(const QString& name) const
{
    const QString plain = statPlainLabel(name);
    for (int i = 0; i < choices.size(); ++i) {
        // Only the argument is normalised, and the group's name is compared as stored.
        if (choices.at(i).name == plain)
            return i;
    }
    return -1;
}

bool StatMember::sortsOnTitleClick(const QString& fieldName) const
{
    // With memoGuard set, any field containing "mem" in any letter case does not sort, for example
    // F_Memo.
    return !(memoGuard && fieldName.toLower().contains(QLatin1String("mem")));
}

std::optional<QString> StatMember::displayWord(const QString& fieldName, const QVariant& value) const
{
    for (const ValueWords& column : valueWords) {
        if (column.field.compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        for (const auto& [code, word] : column.words) {
            // Null or non-numeric values match no code. A listed column with no match gives an
            // empty string, and an unlisted column gives nullopt.
            if (isNumber && !value.isNull() && number == code)
                return word;
        }
        return QString();
    }
    return std::nullopt;
}

bool StatMember::isNegativeQuantity(const QVariant& amount)
{
    // The value is rounded to the nearest whole number first, so -0.5 becomes -0 and is not
    // negative, while -0.6 becomes -1 and is. A null amount is never negative.
    return !amount.isNull() && std::nearbyint(amount.toDouble()) < 0;
}
