/*
 * Builds WHERE clauses from parts joined with AND, each wrapped in parentheses, with values kept
 * in the same order as their "?" marks. It also builds LIKE patterns that use one escape
 * character.
 */
#include "data/sql_condition.h"

#include "data/dialect.h"

namespace {
// The same character must serve in likeClause's ESCAPE and in the patterns, or escapes stop
// matching.
const QString kEscape = QStringLiteral("!");
}

SqlCondition& SqlCondition::add(const QString& text, const QVariantList& values)
{
    m_parts << text;
    m_values << values;
    return *this;
}

SqlCondition& SqlCondition::add(const SqlCondition& other)
{
    if (!other.isEmpty())
        add(other.text(), other.values());
    return *this;
}

// Empty alternatives are skipped. Values are appended in the same order as the texts, so the marks
// still line up.
SqlCondition& SqlCondition::addAnyOf(const QList<SqlCondition>& alternatives)
{
    QStringList texts;
    QVariantList values;
    for (const SqlCondition& alternative : alternatives) {
        if (alternative.isEmpty())
            continue;
        texts << QLatin1Char('(') + alternative.text() + QLatin1Char(')');
        values << alternative.values();
    }
    if (!texts.isEmpty())
        add(texts.join(QStringLiteral(" OR ")), values);
    return *this;
}

// A single part stays unwrapped; with no parts, join yields empty text.
QString SqlCondition::text() const
{
    if (m_parts.size() == 1)
        return m_parts.first();
    QStringList wrapped;
    for (const QString& part : m_parts)
        wrapped << QLatin1Char('(') + part + QLatin1Char(')');
    return wrapped.join(QStringLiteral(" AND "));
}

QString SqlCondition::clause() const
{
    return isEmpty() ? QString() : QStringLiteral(" WHERE ") + text();
}

QString SqlCondition::likeClause(const Dialect& dialect)
{
    return QStringLiteral(" %1 ? ESCAPE '%2'").arg(dialect.likeOperator(), kEscape);
}

QString SqlCondition::typedPattern(const QString& typed)
{
    QString pattern = typed;
    // The escape is doubled first. Done later, it would also double the escapes added for % and _.
    // Example: "a!%_" becomes "a!!%_", then literalPattern gives "a!!!%!_".
    pattern.replace(kEscape, kEscape + kEscape);
    return pattern;
}

QString SqlCondition::literalPattern(const QString& text)
{
    QString pattern = typedPattern(text);
    pattern.replace(QLatin1Char('%'), kEscape + QLatin1Char('%'));
    pattern.replace(QLatin1Char('_'), kEscape + QLatin1Char('_'));
    return pattern;
}
