/*
 * Turns a shop's stored select text with named ":name" parameters into SQL with "?" and the values
 * in order, and runs it without letting it change data. bind() scans the text once and uses
 * skipQuotedOrComment to copy quoted texts and comments unchanged, so colons, "?" or "$" inside
 * them are never taken as parameters. open() binds first, then opens a read-only transaction, asks
 * the database whether the prepared statement writes, reads every row, and rolls back whatever the
 * outcome.
 */
#include "data/stored_query.h"

#include "data/database.h"
#include "data/record_set.h"

#include <QStringList>

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The index after a quoted text, identifier or comment starting at `i`; `i` itself when none
// starts there. An unclosed one runs to the end.
qsizetype skipQuotedOrComment(const QString& text, qsizetype i)
{
    const qsizetype n = text.size();
    const QChar c = text.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
        // A doubled quote stands for the quote itself.
        qsizetype j = i + 1;
        while (j < n) {
            if (text.at(j) == c) {
                // For 'a''b' the scan at the first inner quote sees a second quote next and jumps
                // past both, so the text ends only after the closing quote following b.
                if (j + 1 < n && text.at(j + 1) == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
        // A line comment ends after its newline; without one it runs to the end of the text.
        const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end + 1;
    }
    if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

// The first word of the statement, after blanks, comments and opening brackets.
QString firstWord(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace() || c == QLatin1Char('(')) {
            ++i;
            continue;
        }
        // Only "-" or "/" can start a comment here; a leading quote is not skipped, so the word
        // comes out empty and bind() refuses the text.
        if (c == QLatin1Char('-') || c == QLatin1Char('/')) {
            const qsizetype after = skipQuotedOrComment(text, i);
            if (after != i) {
                i = after;
                continue;
            }
        }
        break;
    }
    qsizetype end = i;
    while (end < text.size() && isNameChar(text.at(end)))
        ++end;
    // For "  (-- note\n select a" the result is "SELECT".
    return text.mid(i, end - i).toUpper();
}

QString valueNames(const QVariantMap& values)
{
    QStringList names;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        names << QLatin1Char(':') + it.key();
    // Names follow the map's key order, e.g. ":a、:b"; an empty map gives an empty text in the
    // refusal message.
    return names.join(QStringLiteral("、"));
}

} // namespace

std::optional<SqlStatement> StoredQuery::bind(const QString& text, const QVariantMap& values,
                                              QString* refusal)
{
    const auto refuse = [refusal](const QString& why) -> std::optional<SqlStatement> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };

    // Trailing semicolons and blanks go first, so "select 1 ;; " becomes "select 1".
    QString body = text.trimmed();
    while (body.endsWith(QLatin1Char(';')))
        body = body.chopped(1).trimmed();
    if (body.isEmpty())
        return refuse(QStringLiteral("语句是空的"));
    // Any semicolon left, even one inside a quoted text, refuses the whole text.
    if (body.contains(QLatin1Char(';')))
        return refuse(QStringLiteral("只能是一条语句（语句中间不能有分号）"));
    const QString word = firstWord(body);
    if (word != QLatin1String("SELECT") && word != QLatin1String("WITH"))
        return refuse(QStringLiteral("只能是查询语句（以 SELECT 或 WITH 开头）"));

    SqlStatement statement;
    statement.sql.reserve(body.size());
    const qsizetype n = body.size();
    qsizetype i = 0;
    while (i < n) {
        // Quoted texts and comments are copied as they stand and never searched for parameters.
        const qsizetype after = skipQuotedOrComment(body, i);
        if (after != i) {
            statement.sql += QStringView(body).mid(i, after - i);
            i = after;
            continue;
        }
        const QChar c = body.at(i);
        if (c == QLatin1Char('?') || c == QLatin1Char('$'))
            return refuse(QStringLiteral("参数只能写成 :名称（可用 %1）").arg(valueNames(values)));
        // ":name", but not the second colon of a "::type" cast.
        const bool placeholder = c == QLatin1Char(':') && i + 1 < n && isNameStart(body.at(i + 1)) &&
                                 (i == 0 || body.at(i - 1) != QLatin1Char(':'));
        // A colon not followed by a letter or "_", as in "a:1" or a colon at the end, is copied
        // unchanged.
        if (!placeholder) {
            statement.sql += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && isNameChar(body.at(end)))
            ++end;
        const QString name = body.mid(i + 1, end - i - 1);
        bool found = false;
        // Each use of a name appends its value again: "a > :from and b < :From" with {from: x}
        // gives "a > ? and b < ?" and the values x, x. Values the text never names are left out.
        for (auto it = values.cbegin(); it != values.cend() && !found; ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                statement.values << it.value();
                found = true;
            }
        }
        if (!found)
            return refuse(
                QStringLiteral("语句用到了未知的参数 :%1（可用 %2）").arg(name, valueNames(values)));
        statement.sql += QLatin1Char('?');
        i = end;
    }
    return statement;
}

StoredQuery::Result StoredQuery::open(Database& db, RecordSet& records, const QString& text,
                                      const QVariantMap& values)
{
    // Closing first means a refused or failed run leaves the record set closed.
    records.close();
    QString refusal;
    const auto statement = bind(text, values, &refusal);
    if (!statement)
        return {Outcome::Refused, refusal};
    if (!db.beginReadOnlyTransaction())
        return {Outcome::Failed, db.lastError()};

    Result result{Outcome::Opened, {}};
    // An empty result means the engine could not prepare the statement; its error is returned.
    const auto access = db.statementAccess(statement->sql);
    if (!access) {
        result = {Outcome::Failed, db.lastError()};
    } else if (*access == Dialect::Access::Writes) {
        result = {Outcome::Refused, QStringLiteral("只能是只读的查询，语句不能修改数据")};
    } else if (records.setReadsWhole(true);
               !records.open(db, statement->sql, statement->values) || !records.fetchAll()) {
        result = {Outcome::Failed, records.lastError()};
        records.close();
    }
    // Nothing the statement did stays.
    db.rollback();
    return result;
}
