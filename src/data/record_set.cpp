#include "data/record_set.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/sql_value.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>

namespace {

enum class RowState { Unchanged, Modified, Inserted };

struct Row {
    QVariantList values;
    QVariantList original; // the values as read, kept while the row is Modified
    RowState state = RowState::Unchanged;
    bool deleted = false;
    quint64 uid = 0; // rises in query order, then in append order
};

bool isNullValue(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

QVariant nullOf(ColumnType type)
{
    return type == ColumnType::Date ? QVariant(QMetaType(QMetaType::QDate)) : QVariant();
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool aNull = isNullValue(a);
    const bool bNull = isNullValue(b);
    if (aNull || bNull)
        return aNull == bNull;
    return a == b;
}

bool isBlankText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

// A value as the column holds it; nothing when it cannot become one.
std::optional<QVariant> coerce(const QVariant& value, ColumnType type)
{
    if (isNullValue(value))
        return nullOf(type);
    bool ok = false;
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return value.typeId() == QMetaType::QString ? value : QVariant(value.toString());
    case ColumnType::Date: {
        if (isBlankText(value))
            return nullOf(type);
        const QDate date = SqlDates::toDate(value);
        if (!date.isValid())
            return std::nullopt;
        return QVariant(date);
    }
    case ColumnType::Bool:
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed().toLower();
            if (text == QLatin1String("1") || text == QLatin1String("true"))
                return QVariant(true);
            if (text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("false"))
                return QVariant(false);
            return std::nullopt;
        }
        return QVariant(value.toBool());
    case ColumnType::Double: {
        if (isBlankText(value))
            return nullOf(type);
        const double number = value.toDouble(&ok);
        return ok ? std::optional<QVariant>(number) : std::nullopt;
    }
    case ColumnType::AutoId:
    case ColumnType::Long:
    case ColumnType::Integer: {
        if (isBlankText(value))
            return nullOf(type);
        const qlonglong number = value.toLongLong(&ok);
        if (ok)
            return QVariant(number);
        const double real = value.toDouble(&ok);
        if (ok && std::trunc(real) == real)
            return QVariant(qlonglong(real));
        return std::nullopt;
    }
    case ColumnType::Blob:
        return value;
    }
    return value;
}

ColumnType typeFromDriver(const QMetaType& type)
{
    switch (type.id()) {
    case QMetaType::Bool:
        return ColumnType::Bool;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ColumnType::Long;
    case QMetaType::Float:
    case QMetaType::Double:
        return ColumnType::Double;
    case QMetaType::QDate:
        return ColumnType::Date;
    case QMetaType::QByteArray:
        return ColumnType::Blob;
    default:
        return ColumnType::Text;
    }
}

QString errorText(const QSqlError& error)
{
    const QString database = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (database.isEmpty())
        return driver;
    if (driver.isEmpty())
        return database;
    return driver + QStringLiteral(": ") + database;
}

// One value of a sort key, prepared once so that sorting a large list compares cheaply: a
// number, a date's day or a text's rank among the texts of its column.
struct SortCell {
    bool null = true;
    bool text = false; // `number` is a TextRanks index until TextRanks::rank()
    double number = 0;
};

int compareCells(const SortCell& a, const SortCell& b)
{
    if (a.null || b.null)
        return int(b.null) - int(a.null);
    if (a.number < b.number)
        return -1;
    return a.number > b.number ? 1 : 0;
}

// Orders the distinct texts of a sort once (Chinese by pinyin, letters without regard to case),
// so that the rows then compare numbers: names and areas repeat, and rows outnumber texts.
class TextRanks {
public:
    TextRanks()
        : m_collator(QLocale(QLocale::Chinese, QLocale::China))
    {
        // The engines compare text without regard to letter case; the list sorts the same way.
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    int add(const QString& text)
    {
        const auto found = m_index.constFind(text);
        if (found != m_index.cend())
            return *found;
        m_texts << text;
        return *m_index.insert(text, int(m_texts.size()) - 1);
    }
    // Makes the sort key of every text added so far (once).
    void makeKeys()
    {
        m_keys.reserve(size_t(m_texts.size()));
        for (qsizetype i = qsizetype(m_keys.size()); i < m_texts.size(); ++i)
            m_keys.push_back(m_collator.sortKey(m_texts.at(i)));
    }
    // Compares two texts by their indexes, after makeKeys().
    int compare(int a, int b) const { return m_keys[size_t(a)].compare(m_keys[size_t(b)]); }
    // Replaces the text indexes in the cells by ranks; equal texts share one.
    void rank(std::vector<SortCell>& cells)
    {
        makeKeys();
        QList<int> order(m_texts.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
        QList<int> ranks(m_texts.size());
        int rank = 0;
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (i > 0 && compare(order.at(i - 1), order.at(i)) != 0)
                ++rank;
            ranks[order.at(i)] = rank;
        }
        for (SortCell& cell : cells) {
            if (cell.text && !cell.null) {
                cell.number = ranks.at(int(cell.number));
                cell.text = false;
            }
        }
    }

private:
    QCollator m_collator;
    QHash<QString, int> m_index;
    QStringList m_texts;
    std::vector<QCollatorSortKey> m_keys;
};

} // namespace

struct RecordSet::Private {
    RecordSet* q = nullptr;
    Database* db = nullptr;
    QString sql;
    QVariantList values;
    QString lastError;
    bool open = false;
    int chunkSize = 256;
    bool readsWhole = false;

    // No statement stays open between calls, so a list never holds a read snapshot on the
    // connection that also writes. The first chunk is read with a LIMIT; the rows after it are
    // read by key in short statements once they are wanted (their keys are read then), or,
    // when the result has no key that names one row, all at once.
    enum class Rest { None, Unknown, Keys, Buffered };
    Rest rest = Rest::None;
    QList<qint64> pendingKeys;       // Rest::Keys: keys of the rows still to read, in order
    QList<QVariantList> pendingRows; // Rest::Buffered: rows read but not shown yet
    int keyColumn = -1;
    // Statements that read rows by key, by the number of keys they take; prepared once per
    // statement text and reused, as a list reads many chunks.
    std::map<int, std::unique_ptr<QSqlQuery>> byKey;
    bool readFailed = false;

    QStringList names;
    QList<ColumnType> types;
    QHash<QString, int> indexByName; // lower-case name
    QHash<QString, ColumnType> typeOverrides;

    // Every row in display order, deleted ones included; `visible` maps model rows to them.
    QList<Row> rows;
    QList<int> visible;
    int current = -1;
    quint64 nextUid = 1;

    QString updateTable;
    QString keyField = QStringLiteral("F_ID");
    QHash<quint64, qint64> pendingIds;

    QList<SortKey> sortKeys;

    int column(const QString& name) const { return indexByName.value(name.toLower(), -1); }

    // A sort text taken from an ORDER BY may name a field with its table ("c.F_code").
    int resolveField(const QString& name) const
    {
        int c = column(name.trimmed());
        const int dot = int(name.lastIndexOf(QLatin1Char('.')));
        if (c < 0 && dot >= 0)
            c = column(name.mid(dot + 1).trimmed());
        return c;
    }

    ColumnType typeOf(const QString& name, const QMetaType& driverType) const
    {
        const auto override = typeOverrides.constFind(name.toLower());
        if (override != typeOverrides.cend())
            return *override;
        if (const auto known = Schema::columnType(name))
            return *known;
        return typeFromDriver(driverType);
    }

    quint64 currentUid() const { return current >= 0 ? rows.at(visible.at(current)).uid : 0; }

    int visibleRowOf(quint64 uid) const
    {
        for (int i = 0; i < visible.size(); ++i) {
            if (rows.at(visible.at(i)).uid == uid)
                return i;
        }
        return -1;
    }

    void rebuildVisible()
    {
        visible.clear();
        visible.reserve(rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            if (!rows.at(i).deleted)
                visible.append(i);
        }
    }

    bool hasRest() const { return rest != Rest::None; }

    void clearData()
    {
        rest = Rest::None;
        pendingKeys.clear();
        unordered.reset();
        pendingRows.clear();
        keyColumn = -1;
        readFailed = false;
        open = false;
        names.clear();
        types.clear();
        indexByName.clear();
        rows.clear();
        visible.clear();
        pendingIds.clear();
        current = -1;
    }

    // The caller's statement as a subquery of one of ours.
    QString wrapped(const QString& select, const QString& tail) const
    {
        QString body = sql.trimmed();
        while (body.endsWith(QLatin1Char(';')))
            body = body.chopped(1).trimmed();
        // On lines of their own, so that a comment ending the statement ends there.
        return QStringLiteral("SELECT %1 FROM (\n%2\n) q%3").arg(select, body, tail);
    }

    bool fail(const QSqlError& error)
    {
        lastError = errorText(error);
        readFailed = true;
        return false;
    }

    bool prepare(QSqlQuery& query, const QString& text)
    {
        query = db->createQuery();
        return query.prepare(text) || fail(query.lastError());
    }

    bool run(QSqlQuery& query, const QVariantList& extra = {})
    {
        int at = 0;
        for (const QVariant& value : std::as_const(values))
            query.bindValue(at++, db->toBindable(value));
        for (const QVariant& value : extra)
            query.bindValue(at++, db->toBindable(value));
        return query.exec() || fail(query.lastError());
    }

    QVariantList readValues(const QSqlQuery& query) const
    {
        QVariantList row;
        row.reserve(types.size());
        for (int i = 0; i < types.size(); ++i)
            row << db->fromStorage(query.value(i), types.at(i));
        return row;
    }

    // Reads every row the query still has and lets go of it.
    template<typename Each>
    bool drain(QSqlQuery& query, Each each)
    {
        while (query.next())
            each();
        const QSqlError error = query.lastError();
        query.finish();
        return !error.isValid() || fail(error);
    }

    Row newRow(QVariantList values)
    {
        Row row;
        row.values = std::move(values);
        row.uid = nextUid++;
        return row;
    }

    // Runs the statement for its columns and first chunk.
    bool execute()
    {
        lastError.clear();
        if (!db || !db->isOpen()) {
            lastError = QStringLiteral("the database is not open");
            return false;
        }
        QSqlQuery query;
        if (!prepare(query, readsWhole ? sql : wrapped(QStringLiteral("*"), QStringLiteral(" LIMIT ?"))))
            return false;
        if (!run(query, readsWhole ? QVariantList() : QVariantList{chunkSize + 1}))
            return false;
        if (!query.isSelect()) {
            lastError = QStringLiteral("the statement returns no rows");
            return false;
        }
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField field = record.field(i);
            names << field.name();
            types << typeOf(field.name(), field.metaType());
            if (!indexByName.contains(field.name().toLower()))
                indexByName.insert(field.name().toLower(), i);
        }
        open = true;
        QList<Row> chunk;
        const bool read = drain(query, [&] {
            if (chunk.size() < chunkSize)
                chunk.append(newRow(readValues(query)));
            else if (readsWhole)
                pendingRows.append(readValues(query));
            else
                rest = Rest::Unknown; // the row after the chunk: there are more
        });
        if (!pendingRows.isEmpty())
            rest = Rest::Buffered;
        appendSilently(chunk);
        current = visible.isEmpty() ? -1 : 0;
        return read;
    }

    // The key column when it names one row of the result by an integer.
    int usableKey() const
    {
        const int c = column(keyField);
        if (c < 0 || names.count(names.at(c)) > 1)
            return -1;
        switch (types.at(c)) {
        case ColumnType::AutoId:
        case ColumnType::Long:
        case ColumnType::Integer:
            return c;
        default:
            return -1;
        }
    }

    static std::optional<qint64> keyValue(const QVariant& value)
    {
        if (isNullValue(value))
            return std::nullopt;
        bool ok = false;
        const qint64 key = value.toLongLong(&ok);
        return ok ? std::optional<qint64>(key) : std::nullopt;
    }

    // Learns what comes after the first chunk: the keys of the rows still to read, or, without
    // a usable key, the rows themselves.
    bool settleRest()
    {
        if (rest != Rest::Unknown)
            return !readFailed;
        rest = Rest::None;
        keyColumn = usableKey();
        QSet<qint64> shown;
        int read = 0; // rows that came from the statement
        for (const Row& row : std::as_const(rows)) {
            if (row.state == RowState::Inserted)
                continue;
            ++read;
            if (keyColumn >= 0) {
                if (const auto key = keyValue(row.values.at(keyColumn)))
                    shown.insert(*key);
            }
        }
        if (keyColumn >= 0) {
            QSqlQuery query;
            if (!prepare(query, wrapped(QStringLiteral("q.") + names.at(keyColumn), {})) || !run(query))
                return false;
            QSet<qint64> seen;
            QList<qint64> keys;
            bool unique = true;
            const bool read = drain(query, [&] {
                if (!unique)
                    return;
                const auto key = keyValue(query.value(0));
                if (!key || seen.contains(*key)) {
                    unique = false;
                    return;
                }
                seen.insert(*key);
                // Rows written since the first chunk take their place in the order.
                if (!shown.contains(*key))
                    keys.append(*key);
            });
            if (!read)
                return false;
            if (unique) {
                pendingKeys = std::move(keys);
                rest = pendingKeys.isEmpty() ? Rest::None : Rest::Keys;
                return true;
            }
            keyColumn = -1;
        }
        // No key names one row (a join, a grouping): the rest is read at once, after the rows
        // already shown.
        QSqlQuery query;
        if (!prepare(query, sql) || !run(query))
            return false;
        int skipped = 0;
        const bool ok = drain(query, [&] {
            if (skipped < read)
                ++skipped;
            else
                pendingRows.append(readValues(query));
        });
        rest = pendingRows.isEmpty() ? Rest::None : Rest::Buffered;
        return ok;
    }

    QSqlQuery* byKeyStatement(int count)
    {
        auto& statement = byKey[count];
        if (!statement) {
            statement = std::make_unique<QSqlQuery>();
            QStringList marks(count, QStringLiteral("?"));
            if (!prepare(*statement, wrapped(QStringLiteral("*"), QStringLiteral(" WHERE q.%1 IN (%2)")
                                                                     .arg(names.at(keyColumn), marks.join(',')))))
                return byKey.erase(byKey.find(count)), nullptr;
        }
        return statement.get();
    }

    // The rows of these keys, by key; a key whose row is gone is missing.
    bool readByKeys(const QList<qint64>& keys, QHash<qint64, QVariantList>& found)
    {
        // Few statement texts, each prepared once: a chunk's size, or larger steps to read all.
        const int step = std::max(chunkSize, keys.size() > chunkSize ? 1000 : 0);
        for (qsizetype at = 0; at < keys.size(); at += step) {
            QVariantList marks;
            marks.reserve(step);
            for (qsizetype i = at; i < at + step; ++i)
                marks << keys.at(std::min(i, keys.size() - 1)); // repeated keys fill the list
            QSqlQuery* query = byKeyStatement(step);
            if (!query)
                return false;
            if (!run(*query, marks)) {
                // A statement prepared before the connection was opened again: prepare anew.
                byKey.erase(step);
                readFailed = false;
                query = byKeyStatement(step);
                if (!query || !run(*query, marks))
                    return false;
            }
            if (!drain(*query, [&] {
                    QVariantList row = readValues(*query);
                    if (const auto key = keyValue(row.at(keyColumn)))
                        found.insert(*key, std::move(row));
                }))
                return false;
        }
        return true;
    }

    // Reads up to `limit` more rows, in order.
    void readChunk(QList<Row>& out, int limit)
    {
        if (!settleRest())
            return;
        settleOrder();
        if (rest == Rest::Buffered) {
            const qsizetype n = std::min<qsizetype>(limit, pendingRows.size());
            for (qsizetype i = 0; i < n; ++i)
                out.append(newRow(std::move(pendingRows[i])));
            pendingRows.remove(0, n);
            if (pendingRows.isEmpty())
                rest = Rest::None;
            return;
        }
        // Most of a long list at once (fetchAll, a search through it): one statement over the
        // whole result costs less than hundreds by key.
        if (rest == Rest::Keys && limit >= pendingKeys.size() && pendingKeys.size() > 4 * chunkSize) {
            QSet<qint64> wanted(pendingKeys.cbegin(), pendingKeys.cend());
            QHash<qint64, QVariantList> found;
            QSqlQuery query;
            if (!prepare(query, wrapped(QStringLiteral("*"), {})) || !run(query) || !drain(query, [&] {
                    const auto key = keyValue(query.value(keyColumn));
                    if (key && wanted.contains(*key))
                        found.insert(*key, readValues(query));
                })) {
                rest = Rest::None;
                pendingKeys.clear();
                return;
            }
            for (qint64 key : std::as_const(pendingKeys)) {
                auto row = found.find(key);
                if (row != found.end())
                    out.append(newRow(std::move(*row)));
            }
            pendingKeys.clear();
            rest = Rest::None;
            return;
        }
        while (rest == Rest::Keys && out.size() < limit) {
            const qsizetype n = std::min<qsizetype>(limit - out.size(), pendingKeys.size());
            const QList<qint64> keys = pendingKeys.first(n);
            QHash<qint64, QVariantList> found;
            if (!readByKeys(keys, found)) {
                rest = Rest::None;
                pendingKeys.clear();
                return;
            }
            for (qint64 key : keys) {
                auto row = found.find(key);
                if (row != found.end())
                    out.append(newRow(std::move(*row)));
            }
            pendingKeys.remove(0, n);
            if (pendingKeys.isEmpty())
                rest = Rest::None;
        }
    }

    void appendSilently(QList<Row>& chunk)
    {
        for (Row& row : chunk) {
            visible.append(int(rows.size()));
            rows.append(std::move(row));
        }
    }

    // Reads the next chunk and tells the views; false when nothing more came.
    bool fetchChunk(int limit)
    {
        QList<Row> chunk;
        readChunk(chunk, limit);
        if (chunk.isEmpty())
            return false;
        const int first = int(visible.size());
        q->beginInsertRows(QModelIndex(), first, first + int(chunk.size()) - 1);
        appendSilently(chunk);
        q->endInsertRows();
        return true;
    }

    void loadAllSilently()
    {
        QList<Row> chunk;
        readChunk(chunk, std::numeric_limits<int>::max());
        appendSilently(chunk);
    }
    struct SortColumns {
        QList<int> columns;
        QList<bool> ascending;
        qsizetype size() const { return columns.size(); }
    };

    // Rest::Keys after a title click: the rows after the first screen, put in order (into
    // pendingKeys) only once they are wanted; ordering every row costs more than the click.
    struct UnorderedRest {
        SortColumns sort;
        QList<qint64> keys;              // in the order the list had before the click
        std::vector<SortCell> cells;     // their sort cells, `sort.size()` per key
        std::unique_ptr<TextRanks> text; // the texts the cells name
    };
    std::optional<UnorderedRest> unordered;

    void settleOrder()
    {
        if (!unordered)
            return;
        UnorderedRest later = std::move(*unordered);
        unordered.reset();
        later.text->rank(later.cells);
        QList<int> order(later.keys.size());
        std::iota(order.begin(), order.end(), 0);
        orderEntries(later.sort, later.cells, order);
        pendingKeys.clear();
        pendingKeys.reserve(order.size());
        for (int i : std::as_const(order))
            pendingKeys << later.keys.at(i);
        if (pendingKeys.isEmpty() && rest == Rest::Keys)
            rest = Rest::None;
    }

    SortColumns sortColumns(const QList<SortKey>& keys) const
    {
        SortColumns sort;
        for (const SortKey& key : keys) {
            const int c = resolveField(key.field);
            if (c < 0)
                continue;
            sort.columns << c;
            sort.ascending << key.ascending;
        }
        return sort;
    }

    // Compares two entries of `cells`, each `sort.size()` cells long.
    static int compareEntries(const SortColumns& sort, const std::vector<SortCell>& cells, qsizetype a,
                              qsizetype b)
    {
        const qsizetype n = sort.size();
        for (qsizetype k = 0; k < n; ++k) {
            int c = compareCells(cells[size_t(a * n + k)], cells[size_t(b * n + k)]);
            if (!sort.ascending.at(k))
                c = -c;
            if (c != 0)
                return c;
        }
        return 0;
    }

    // Orders entries by their cells (`sort.size()` cells each); ties keep the order they have.
    static void orderEntries(const SortColumns& sort, const std::vector<SortCell>& cells, QList<int>& order)
    {
        if (sort.size() != 1) {
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return compareEntries(sort, cells, a, b) < 0; });
            return;
        }
        // One column, the common title click: its cells as plain numbers, empty ones below every
        // value, sorted with their place as the tie-breaker, which compares far less than cells do.
        const bool ascending = sort.ascending.at(0);
        std::vector<std::pair<double, int>> keyed(size_t(order.size()));
        for (qsizetype i = 0; i < order.size(); ++i) {
            const SortCell& cell = cells[size_t(order.at(i))];
            const double value =
                cell.null || std::isnan(cell.number) ? -std::numeric_limits<double>::infinity() : cell.number;
            keyed[size_t(i)] = {ascending ? value : -value, int(i)};
        }
        std::sort(keyed.begin(), keyed.end());
        QList<int> sorted;
        sorted.reserve(order.size());
        for (const auto& entry : keyed)
            sorted << order.at(entry.second);
        order = std::move(sorted);
    }

    // Orders `rows` by the keys (query order when there are none), without telling the views.
    void sortRows(const QList<SortKey>& keys)
    {
        QList<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        const SortColumns sort = sortColumns(keys);
        if (keys.isEmpty()) {
            std::stable_sort(order.begin(), order.end(),
                             [this](int a, int b) { return rows.at(a).uid < rows.at(b).uid; });
        } else {
            TextRanks text;
            const qsizetype n = sort.size();
            std::vector<SortCell> cells(size_t(rows.size() * n));
            for (qsizetype r = 0; r < rows.size(); ++r) {
                for (qsizetype k = 0; k < n; ++k)
                    cells[size_t(r * n + k)] =
                        sortCell(rows.at(r).values.at(sort.columns.at(k)), types.at(sort.columns.at(k)), text);
            }
            text.rank(cells);
            orderEntries(sort, cells, order);
        }
        QList<Row> sorted;
        sorted.reserve(rows.size());
        for (int i : order)
            sorted.append(std::move(rows[i]));
        rows = std::move(sorted);
        rebuildVisible();
    }

    // A new order of a list that is read only in part, worked out before anything changes.
    struct KeyOrder {
        struct Entry {
            qint64 key = 0;
            int row = -1; // in `rows` when read already
        };
        QList<Entry> shown;   // the rows to show, as many as are shown now where they still exist
        QList<qint64> rest;   // keys of the rows after them
        std::optional<UnorderedRest> later; // or those rows, not in order yet
        QHash<qint64, QVariantList> read; // rows read for `shown`
    };

    // Sorts a list read only in part: reads the key and the sorted columns of every row (never
    // whole rows), orders them, and reads by key only the rows that become visible. Ties keep the
    // order the list has now; no keys restore the statement's order.
    // When the keys of the rows after the first chunk are not read yet, this one statement reads
    // them too. Nothing when the key turns out not to name one row (nothing is changed then) or
    // when a statement failed (readFailed).
    std::optional<KeyOrder> orderByKeys(const QList<SortKey>& keys)
    {
        const SortColumns sort = sortColumns(keys);
        const qsizetype n = sort.size();
        // The rows after the first screen of the last click need no order of their own when
        // this click sorts by every column that one did (the same title clicked again): rows
        // alike in all those columns still stand in the order they had before that click.
        if (unordered) {
            for (int c : std::as_const(unordered->sort.columns)) {
                if (!sort.columns.contains(c)) {
                    settleOrder();
                    break;
                }
            }
        }
        const QList<qint64>& restKeys = unordered ? unordered->keys : pendingKeys;
        const bool keysUnread = rest == Rest::Unknown;
        if (keysUnread)
            keyColumn = usableKey();
        if (keyColumn < 0)
            return std::nullopt;
        QStringList select{QStringLiteral("q.") + names.at(keyColumn)};
        for (int c : sort.columns)
            select << QStringLiteral("q.") + names.at(c);
        QSqlQuery query;
        if (!prepare(query, wrapped(select.join(QStringLiteral(", ")), {})) || !run(query))
            return std::nullopt;
        auto text = std::make_unique<TextRanks>();
        QList<qint64> inOrder; // the statement's order
        std::vector<SortCell> found;
        bool unique = true;
        const bool read = drain(query, [&] {
            const auto key = keyValue(query.value(0));
            if (!unique || !key) {
                unique = false;
                return;
            }
            inOrder << *key;
            for (qsizetype k = 0; k < n; ++k) {
                const ColumnType type = types.at(sort.columns.at(k));
                found.push_back(sortCell(db->fromStorage(query.value(int(k) + 1), type), type, *text));
            }
        });
        // Each key's place in the statement's order, sorted by key: that both finds a key that
        // names two rows and looks keys up, for less than a hash of every key would cost.
        std::vector<std::pair<qint64, int>> position(size_t(inOrder.size()));
        for (qsizetype i = 0; i < inOrder.size(); ++i)
            position[size_t(i)] = {inOrder.at(i), int(i)};
        std::sort(position.begin(), position.end());
        for (size_t i = 1; unique && i < position.size(); ++i)
            unique = position[i - 1].first != position[i].first;
        const auto positionOf = [&position](qint64 key) {
            const auto found = std::lower_bound(position.cbegin(), position.cend(), std::pair<qint64, int>(key, -1));
            return found != position.cend() && found->first == key ? found->second : -1;
        };
        if (!read || !unique) {
            if (keysUnread)
                keyColumn = -1;
            return std::nullopt;
        }

        // Every row in the list's present order: the rows read (with their own, maybe edited,
        // values), then the keys still to read. A key whose row is gone drops out.
        QList<KeyOrder::Entry> entries;
        QList<int> at; // position of each entry in the statement's order, -1 when unknown
        std::vector<SortCell> cells;
        QSet<qint64> shown;
        for (int i : std::as_const(visible)) {
            const auto key = keyValue(rows.at(i).values.at(keyColumn));
            if (key)
                shown.insert(*key);
            entries.append({key.value_or(0), i});
            at << (key ? positionOf(*key) : -1);
            for (qsizetype k = 0; k < n; ++k)
                cells.push_back(sortCell(rows.at(i).values.at(sort.columns.at(k)),
                                         types.at(sort.columns.at(k)), *text));
        }
        QList<int> pendingAt; // each pending key's place in the statement's order, -1 when gone
        if (keysUnread) {
            // Rows written since the first chunk take their place in the order.
            pendingKeys.clear();
            for (qsizetype p = 0; p < inOrder.size(); ++p) {
                if (!shown.contains(inOrder.at(p))) {
                    pendingKeys << inOrder.at(p);
                    pendingAt << int(p);
                }
            }
            rest = Rest::Keys;
        } else {
            pendingAt.reserve(restKeys.size());
            for (qint64 key : restKeys)
                pendingAt << positionOf(key);
        }
        for (qsizetype i = 0; i < restKeys.size(); ++i) {
            const int p = pendingAt.at(i);
            if (p < 0)
                continue;
            entries.append({restKeys.at(i), -1});
            at << p;
            for (qsizetype k = 0; k < n; ++k)
                cells.push_back(found[size_t(qsizetype(p) * n + k)]);
        }
        QList<int> order(entries.size());
        std::iota(order.begin(), order.end(), 0);
        const qsizetype wanted = visible.size();
        // Only the first screen is put in order at once when the list is much longer; the rest
        // waits, in the list's present order, until it is wanted.
        qsizetype ordered = order.size();
        if (n == 0) {
            const auto place = [&](int e) { return at.at(e) < 0 ? std::numeric_limits<int>::max() : at.at(e); };
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return place(a) < place(b); });
        } else if (wanted > 0 && order.size() > 4 * wanted) {
            text->makeKeys();
            const auto before = [&](int a, int b) {
                for (qsizetype k = 0; k < n; ++k) {
                    const SortCell& x = cells[size_t(a * n + k)];
                    const SortCell& y = cells[size_t(b * n + k)];
                    int c = x.text && y.text && !x.null && !y.null ? text->compare(int(x.number), int(y.number))
                                                                   : compareCells(x, y);
                    if (!sort.ascending.at(k))
                        c = -c;
                    if (c != 0)
                        return c < 0;
                }
                return a < b; // ties keep the list's order
            };
            std::partial_sort(order.begin(), order.begin() + wanted, order.end(), before);
            std::sort(order.begin() + wanted, order.end());
            ordered = wanted;
        } else {
            text->rank(cells);
            orderEntries(sort, cells, order);
        }
        // Puts the rest in order after all, when the first screen lacks rows deleted meanwhile.
        const auto orderRest = [&] {
            if (ordered == order.size())
                return;
            text->rank(cells);
            QList<int> tail = order.mid(ordered);
            orderEntries(sort, cells, tail);
            std::copy(tail.cbegin(), tail.cend(), order.begin() + ordered);
            ordered = order.size();
        };

        // As many rows as are shown now, read by key where they are not read yet.
        KeyOrder result;
        qsizetype next = 0;
        while (result.shown.size() < wanted && next < order.size()) {
            if (next >= ordered)
                orderRest();
            const qsizetype end = std::min(order.size(), next + (wanted - result.shown.size()));
            QList<qint64> missing;
            for (qsizetype i = next; i < end; ++i) {
                if (entries.at(order.at(i)).row < 0)
                    missing << entries.at(order.at(i)).key;
            }
            if (!readByKeys(missing, result.read))
                return std::nullopt;
            for (qsizetype i = next; i < end; ++i) {
                const KeyOrder::Entry& entry = entries.at(order.at(i));
                if (entry.row >= 0 || result.read.contains(entry.key))
                    result.shown.append(entry);
            }
            next = end;
        }
        if (ordered < order.size() && next == ordered) {
            UnorderedRest later{sort, {}, {}, std::move(text)};
            later.keys.reserve(order.size() - next);
            later.cells.reserve(size_t((order.size() - next) * n));
            for (qsizetype i = next; i < order.size(); ++i) {
                const int e = order.at(i);
                later.keys << entries.at(e).key;
                for (qsizetype k = 0; k < n; ++k)
                    later.cells.push_back(cells[size_t(e * n + k)]);
            }
            result.later = std::move(later);
            return result;
        }
        orderRest();
        for (qsizetype i = next; i < order.size(); ++i)
            result.rest << entries.at(order.at(i)).key;
        return result;
    }

    // Puts a new order in place, without telling the views.
    void applyOrder(KeyOrder& order)
    {
        QList<Row> shown;
        shown.reserve(order.shown.size());
        for (const KeyOrder::Entry& entry : std::as_const(order.shown)) {
            if (entry.row >= 0)
                shown.append(std::move(rows[entry.row]));
            else
                shown.append(newRow(order.read.take(entry.key)));
        }
        rows = std::move(shown);
        rebuildVisible();
        pendingKeys = std::move(order.rest);
        unordered = std::move(order.later);
        rest = pendingKeys.isEmpty() && !unordered ? Rest::None : Rest::Keys;
    }

    static SortCell sortCell(const QVariant& value, ColumnType type, TextRanks& text)
    {
        SortCell cell;
        if (isNullValue(value))
            return cell;
        cell.null = false;
        switch (type) {
        case ColumnType::Text:
        case ColumnType::Memo:
            cell.text = true;
            cell.number = text.add(value.toString());
            break;
        case ColumnType::Date: {
            const QDate date = SqlDates::toDate(value);
            cell.null = !date.isValid();
            cell.number = double(date.toJulianDay());
            break;
        }
        case ColumnType::Bool:
            cell.number = value.toBool() ? 1 : 0;
            break;
        case ColumnType::Blob:
            break;
        default:
            cell.number = value.toDouble();
            break;
        }
        return cell;
    }

    void setCurrent(int row, bool recordChanged)
    {
        const int old = current;
        current = visible.isEmpty() ? -1 : std::clamp(row, 0, int(visible.size()) - 1);
        if (current != old || (recordChanged && current >= 0))
            Q_EMIT q->currentRowChanged(current);
    }

    QVariant keyOf(const Row& row, int keyColumn) const
    {
        return row.original.isEmpty() ? row.values.at(keyColumn) : row.original.at(keyColumn);
    }

    // Columns that exist in the update table: a list often shows computed or joined columns
    // that are not the table's own.
    bool writable(int column, int keyColumn) const
    {
        if (column == keyColumn)
            return false;
        if (!Schema::table(updateTable))
            return true;
        return Schema::columnType(updateTable, names.at(column)).has_value();
    }
};

RecordSet::RecordSet(QObject* parent) : QAbstractTableModel(parent), d(std::make_unique<Private>())
{
    d->q = this;
}

RecordSet::~RecordSet() = default;

bool RecordSet::open(Database& db, const QString& sql, const QVariantList& values)
{
    const int oldCurrent = d->current;
    beginResetModel();
    d->clearData();
    if (d->db != &db || d->sql != sql)
        d->byKey.clear();
    d->db = &db;
    d->sql = sql;
    d->values = values;
    d->sortKeys.clear();
    const bool ok = d->execute();
    if (!ok)
        d->clearData();
    endResetModel();
    if (d->current != oldCurrent || d->current >= 0)
        Q_EMIT currentRowChanged(d->current);
    if (ok)
        Q_EMIT opened();
    return ok;
}

bool RecordSet::requery()
{
    if (!d->db) {
        d->lastError = QStringLiteral("the record set was never opened");
        return false;
    }
    const int oldCurrent = d->current;
    const QList<SortKey> keys = d->sortKeys;
    beginResetModel();
    d->clearData();
    bool ok = d->execute();
    if (ok && !keys.isEmpty() && d->hasRest()) {
        if (auto order = d->orderByKeys(keys)) {
            d->applyOrder(*order);
        } else if (!d->readFailed) {
            d->loadAllSilently();
            d->sortRows(keys);
        }
        ok = !d->readFailed;
    } else if (ok && !keys.isEmpty()) {
        d->sortRows(keys);
    }
    // The position is kept; the rows behind it may have changed.
    while (ok && oldCurrent >= d->visible.size() && d->hasRest()) {
        QList<Row> chunk;
        d->readChunk(chunk, d->chunkSize);
        d->appendSilently(chunk);
    }
    if (d->readFailed)
        ok = false;
    if (!ok)
        d->clearData();
    d->sortKeys = ok ? keys : QList<SortKey>();
    d->current = d->visible.isEmpty() ? -1 : std::clamp(oldCurrent, 0, int(d->visible.size()) - 1);
    endResetModel();
    if (d->current != oldCurrent || d->current >= 0)
        Q_EMIT currentRowChanged(d->current);
    if (ok)
        Q_EMIT opened();
    return ok;
}

void RecordSet::close()
{
    const int oldCurrent = d->current;
    beginResetModel();
    d->clearData();
    d->byKey.clear();
    endResetModel();
    if (oldCurrent != -1)
        Q_EMIT currentRowChanged(-1);
}

bool RecordSet::isOpen() const
{
    return d->open;
}

QString RecordSet::lastError() const
{
    return d->lastError;
}

QString RecordSet::sql() const
{
    return d->sql;
}

QVariantList RecordSet::boundValues() const
{
    return d->values;
}

void RecordSet::setChunkSize(int rows)
{
    d->chunkSize = std::max(1, rows);
}

bool RecordSet::fetchAll()
{
    if (!d->open)
        return false;
    if (d->hasRest()) {
        QList<Row> rest;
        d->readChunk(rest, std::numeric_limits<int>::max());
        if (!rest.isEmpty()) {
            const int first = int(d->visible.size());
            beginInsertRows(QModelIndex(), first, first + int(rest.size()) - 1);
            d->appendSilently(rest);
            endInsertRows();
        }
    }
    return !d->readFailed;
}

bool RecordSet::isFullyLoaded() const
{
    return !d->hasRest();
}

void RecordSet::setReadsWhole(bool whole)
{
    d->readsWhole = whole;
}

int RecordSet::fieldCount() const
{
    return int(d->names.size());
}

int RecordSet::fieldIndex(const QString& name) const
{
    return d->column(name);
}

QString RecordSet::fieldName(int column) const
{
    return d->names.value(column);
}

ColumnType RecordSet::fieldType(int column) const
{
    return d->types.value(column, ColumnType::Text);
}

void RecordSet::setFieldType(const QString& name, ColumnType type)
{
    d->typeOverrides.insert(name.toLower(), type);
    const int column = d->column(name);
    if (column < 0 || d->types.at(column) == type)
        return;
    // Declared after opening: the rows already read take the new type as well.
    d->types[column] = type;
    for (Row& row : d->rows) {
        row.values[column] = d->db->fromStorage(row.values.at(column), type);
        if (!row.original.isEmpty())
            row.original[column] = d->db->fromStorage(row.original.at(column), type);
    }
    for (QVariantList& row : d->pendingRows)
        row[column] = d->db->fromStorage(row.at(column), type);
    if (!d->visible.isEmpty())
        Q_EMIT dataChanged(index(0, column), index(int(d->visible.size()) - 1, column));
}

int RecordSet::rowCountLoaded() const
{
    return int(d->visible.size());
}

QVariant RecordSet::value(int row, int column) const
{
    if (row < 0 || row >= d->visible.size() || column < 0 || column >= d->names.size())
        return {};
    return d->rows.at(d->visible.at(row)).values.at(column);
}

QVariant RecordSet::value(int row, const QString& field) const
{
    return value(row, d->column(field));
}

QVariant RecordSet::current(const QString& field) const
{
    return value(d->current, field);
}

bool RecordSet::setValue(int row, const QString& field, const QVariant& value)
{
    const int column = d->column(field);
    if (row < 0 || row >= d->visible.size() || column < 0) {
        d->lastError = QStringLiteral("no field %1 in row %2").arg(field).arg(row);
        return false;
    }
    const auto typed = coerce(value, d->types.at(column));
    if (!typed) {
        d->lastError =
            QStringLiteral("'%1' is not a value for %2").arg(value.toString(), d->names.at(column));
        return false;
    }
    Row& record = d->rows[d->visible.at(row)];
    if (sameValue(record.values.at(column), *typed))
        return true;
    if (record.state == RowState::Unchanged) {
        record.original = record.values;
        record.state = RowState::Modified;
    }
    record.values[column] = *typed;
    if (record.state == RowState::Modified &&
        std::equal(record.values.cbegin(), record.values.cend(), record.original.cbegin(), sameValue)) {
        record.state = RowState::Unchanged;
        record.original.clear();
    }
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole});
    return true;
}

int RecordSet::appendRow()
{
    if (!d->open)
        return -1;
    // Rows still to come from the query would land after the new one; and on SQLite a
    // statement still stepping through the table could meet the row once it is written.
    fetchAll();
    Row row;
    row.state = RowState::Inserted;
    row.uid = d->nextUid++;
    for (ColumnType type : std::as_const(d->types))
        row.values << nullOf(type);
    const int at = int(d->visible.size());
    beginInsertRows(QModelIndex(), at, at);
    d->visible.append(int(d->rows.size()));
    d->rows.append(std::move(row));
    endInsertRows();
    d->setCurrent(at, true);
    return at;
}

bool RecordSet::removeRow(int row)
{
    if (row < 0 || row >= d->visible.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    const int at = d->visible.at(row);
    d->visible.removeAt(row);
    if (d->rows.at(at).state == RowState::Inserted) {
        // Never written, so there is nothing to delete and nothing to restore.
        d->rows.removeAt(at);
        for (int& i : d->visible) {
            if (i > at)
                --i;
        }
    } else {
        d->rows[at].deleted = true;
    }
    endRemoveRows();
    const int old = d->current;
    if (old > row)
        d->setCurrent(old - 1, false);
    else if (old == row)
        d->setCurrent(row, true);
    return true;
}

int RecordSet::currentRow() const
{
    return d->current;
}

void RecordSet::setCurrentRow(int row)
{
    while (row >= d->visible.size() && d->hasRest())
        d->fetchChunk(d->chunkSize);
    d->setCurrent(row, false);
}

bool RecordSet::locate(const QString& field, const QVariant& value)
{
    const int column = d->column(field);
    if (column < 0)
        return false;
    const auto wanted = coerce(value, d->types.at(column));
    if (!wanted)
        return false;
    int row = 0;
    while (true) {
        for (; row < d->visible.size(); ++row) {
            if (sameValue(d->rows.at(d->visible.at(row)).values.at(column), *wanted)) {
                d->setCurrent(row, false);
                return true;
            }
        }
        // Beyond the rows read, the rest at once: a search seldom stops in the next chunk.
        if (!d->hasRest() || !d->fetchChunk(std::numeric_limits<int>::max()))
            return false;
    }
}

std::optional<QList<double>> RecordSet::sums(const QStringList& fields) const
{
    // A statement read whole as given may not stand as a subquery.
    if (!d->open || !d->db || d->readsWhole || hasPendingUpdates())
        return std::nullopt;
    if (fields.isEmpty())
        return QList<double>();
    QStringList select;
    for (const QString& field : fields) {
        const int c = d->column(field);
        if (c < 0 || d->names.count(d->names.at(c)) > 1)
            return std::nullopt;
        select << QStringLiteral("sum(q.%1)").arg(d->names.at(c));
    }
    QSqlQuery query = d->db->createQuery();
    if (!query.prepare(d->wrapped(select.join(QStringLiteral(", ")), {})))
        return std::nullopt;
    int at = 0;
    for (const QVariant& value : std::as_const(d->values))
        query.bindValue(at++, d->db->toBindable(value));
    if (!query.exec() || !query.next())
        return std::nullopt;
    QList<double> totals;
    for (int i = 0; i < fields.size(); ++i)
        totals << query.value(i).toDouble();
    query.finish();
    return totals;
}

int RecordSet::readUntil(int column, const std::function<bool(const QVariant&)>& matches)
{
    if (column < 0 || column >= d->names.size())
        return -1;
    const auto firstMatch = [&](int from) {
        for (int row = from; row < d->visible.size(); ++row) {
            if (matches(d->rows.at(d->visible.at(row)).values.at(column)))
                return row;
        }
        return -1;
    };
    int row = firstMatch(0);
    if (row >= 0 || !d->hasRest() || !d->settleRest())
        return row;
    d->settleOrder();
    while (d->rest == Private::Rest::Keys) {
        // The keys of the unread rows that match, by their column alone.
        QSqlQuery query;
        const QString select = QStringLiteral("q.%1, q.%2").arg(d->names.at(d->keyColumn), d->names.at(column));
        if (!d->prepare(query, d->wrapped(select, {})) || !d->run(query))
            return -1;
        QSet<qint64> matching;
        const ColumnType type = d->types.at(column);
        if (!d->drain(query, [&] {
                if (!matches(d->db->fromStorage(query.value(1), type)))
                    return;
                if (const auto key = Private::keyValue(query.value(0)))
                    matching.insert(*key);
            }))
            return -1;
        qsizetype at = 0;
        while (at < d->pendingKeys.size() && !matching.contains(d->pendingKeys.at(at)))
            ++at;
        if (at == d->pendingKeys.size())
            return -1;
        const int from = int(d->visible.size());
        if (!d->fetchChunk(int(at) + 1))
            return -1;
        // The row read by key is checked again: it may have changed since.
        row = firstMatch(from);
        if (row >= 0)
            return row;
    }
    // Without keys the rest is read whole.
    while (d->hasRest()) {
        const int from = int(d->visible.size());
        if (!d->fetchChunk(std::numeric_limits<int>::max()))
            return -1;
        row = firstMatch(from);
        if (row >= 0)
            return row;
    }
    return -1;
}

void RecordSet::setUpdateTable(const QString& table, const QString& keyField)
{
    d->updateTable = table;
    d->keyField = keyField;
}

QString RecordSet::updateTable() const
{
    return d->updateTable;
}

bool RecordSet::hasPendingUpdates() const
{
    return std::any_of(d->rows.cbegin(), d->rows.cend(),
                       [](const Row& row) { return row.deleted || row.state != RowState::Unchanged; });
}

int RecordSet::firstPendingRowWithout(const QStringList& fields) const
{
    QList<int> columns;
    for (const QString& field : fields)
        columns << d->column(field);
    for (int row = 0; row < d->visible.size(); ++row) {
        const Row& record = d->rows.at(d->visible.at(row));
        if (record.state == RowState::Unchanged)
            continue;
        const bool blank = std::all_of(columns.cbegin(), columns.cend(), [&](int column) {
            return column < 0 || record.values.at(column).toString().trimmed().isEmpty();
        });
        if (blank)
            return row;
    }
    return -1;
}

bool RecordSet::applyUpdates()
{
    if (!d->open || !d->db) {
        d->lastError = QStringLiteral("the record set is not open");
        return false;
    }
    if (d->updateTable.isEmpty()) {
        d->lastError = QStringLiteral("the record set has no update table");
        return false;
    }
    if (!fetchAll())
        return false;
    const int keyColumn = d->column(d->keyField);
    const bool needsKey = std::any_of(d->rows.cbegin(), d->rows.cend(), [](const Row& row) {
        return row.deleted || row.state == RowState::Modified;
    });
    if (needsKey && keyColumn < 0) {
        d->lastError = QStringLiteral("the record set has no key field %1").arg(d->keyField);
        return false;
    }
    Database& db = *d->db;
    const auto fail = [this, &db] {
        d->lastError = db.lastError();
        return false;
    };

    // Deletes first, so that a code a deleted row held is free for a changed or new one.
    for (const Row& row : std::as_const(d->rows)) {
        if (row.deleted &&
            !db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d->updateTable, d->keyField),
                     {d->keyOf(row, keyColumn)}))
            return fail();
    }
    for (const Row& row : std::as_const(d->rows)) {
        if (row.deleted || row.state != RowState::Modified)
            continue;
        SqlValues changed;
        for (int c = 0; c < d->names.size(); ++c) {
            if (d->writable(c, keyColumn) && !sameValue(row.values.at(c), row.original.at(c)))
                changed.append({d->names.at(c), row.values.at(c)});
        }
        if (!db.update(d->updateTable, changed, d->keyField, d->keyOf(row, keyColumn)))
            return fail();
    }
    QHash<quint64, qint64> ids;
    for (const Row& row : std::as_const(d->rows)) {
        if (row.deleted || row.state != RowState::Inserted)
            continue;
        SqlValues columns;
        for (int c = 0; c < d->names.size(); ++c) {
            if (d->writable(c, keyColumn) && !isNullValue(row.values.at(c)))
                columns.append({d->names.at(c), row.values.at(c)});
        }
        const auto id = db.insert(d->updateTable, columns, d->keyField);
        if (!id)
            return fail();
        ids.insert(row.uid, *id);
    }
    // Kept apart until acceptUpdates: the caller's transaction may still roll back.
    d->pendingIds = ids;
    d->lastError.clear();
    return true;
}

void RecordSet::acceptUpdates()
{
    const int keyColumn = d->column(d->keyField);
    bool keysSet = false;
    QList<Row> kept;
    kept.reserve(d->rows.size());
    for (Row& row : d->rows) {
        if (row.deleted)
            continue;
        if (row.state == RowState::Inserted && keyColumn >= 0 && d->pendingIds.contains(row.uid)) {
            row.values[keyColumn] =
                coerce(d->pendingIds.value(row.uid), d->types.at(keyColumn)).value_or(QVariant());
            keysSet = true;
        }
        row.state = RowState::Unchanged;
        row.original.clear();
        kept.append(std::move(row));
    }
    // Only hidden rows go, so the model's rows stay as they are.
    d->rows = std::move(kept);
    d->rebuildVisible();
    d->pendingIds.clear();
    if (keysSet && !d->visible.isEmpty())
        Q_EMIT dataChanged(index(0, keyColumn), index(int(d->visible.size()) - 1, keyColumn));
}

void RecordSet::cancelUpdates()
{
    if (!hasPendingUpdates()) {
        d->pendingIds.clear();
        return;
    }
    const int oldCurrent = d->current;
    const quint64 oldUid = d->currentUid();
    beginResetModel();
    QList<Row> kept;
    kept.reserve(d->rows.size());
    for (Row& row : d->rows) {
        if (row.state == RowState::Inserted)
            continue;
        if (row.state == RowState::Modified) {
            row.values = row.original;
            row.original.clear();
            row.state = RowState::Unchanged;
        }
        row.deleted = false;
        kept.append(std::move(row));
    }
    d->rows = std::move(kept);
    d->rebuildVisible();
    d->pendingIds.clear();
    const int sameRecord = oldUid ? d->visibleRowOf(oldUid) : -1;
    d->current = sameRecord >= 0        ? sameRecord
                 : d->visible.isEmpty() ? -1
                                        : std::clamp(oldCurrent, 0, int(d->visible.size()) - 1);
    endResetModel();
    if (d->current != oldCurrent || (sameRecord < 0 && d->current >= 0))
        Q_EMIT currentRowChanged(d->current);
}

void RecordSet::setSort(const QList<SortKey>& keys)
{
    QList<SortKey> known;
    for (const SortKey& key : keys) {
        if (d->resolveField(key.field) >= 0)
            known << key;
    }
    d->sortKeys = known;
    if (!d->open)
        return;
    // A list read only in part is sorted by its keys; cached edits need every row in memory.
    std::optional<Private::KeyOrder> order;
    if (d->hasRest() && d->rest != Private::Rest::Buffered && !hasPendingUpdates())
        order = d->orderByKeys(known);
    if (order) {
        if (order->shown.size() != d->visible.size()) {
            // Rows gone meanwhile: the list is shorter than it was.
            beginResetModel();
            d->applyOrder(*order);
            d->current = d->visible.isEmpty() ? -1 : 0;
            endResetModel();
            Q_EMIT currentRowChanged(d->current);
            return;
        }
    } else {
        if (d->readFailed)
            return;
        fetchAll();
    }

    const quint64 currentUid = d->currentUid();
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<quint64> uids;
    uids.reserve(before.size());
    for (const QModelIndex& index : before)
        uids << d->rows.at(d->visible.at(index.row())).uid;

    if (order)
        d->applyOrder(*order);
    else
        d->sortRows(known);

    QHash<quint64, int> rowByUid;
    if (!before.isEmpty() || currentUid) {
        rowByUid.reserve(d->visible.size());
        for (int i = 0; i < d->visible.size(); ++i)
            rowByUid.insert(d->rows.at(d->visible.at(i)).uid, i);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        // A row that moved beyond the rows read is no longer in the model.
        const auto row = rowByUid.constFind(uids.at(i));
        after << (row == rowByUid.cend() ? QModelIndex() : index(*row, before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (currentUid)
        d->setCurrent(rowByUid.value(currentUid, 0), !rowByUid.contains(currentUid));
}

QList<RecordSet::SortKey> RecordSet::sortKeys() const
{
    return d->sortKeys;
}

QList<RecordSet::SortKey> RecordSet::parseSortText(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QList<SortKey> keys;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QStringList words = part.split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        SortKey key{words.first(), true};
        for (qsizetype i = 1; i < words.size(); ++i) {
            if (words.at(i).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
                key.ascending = false;
            else if (words.at(i).compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)
                key.ascending = true;
        }
        keys << key;
    }
    return keys;
}

int RecordSet::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(d->visible.size());
}

int RecordSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(d->names.size());
}

QVariant RecordSet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= d->visible.size() || index.column() >= d->names.size())
        return {};
    const QVariant& v = d->rows.at(d->visible.at(index.row())).values.at(index.column());
    const ColumnType type = d->types.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Yes/no columns show a check box (CheckStateRole) and no text.
        if (type == ColumnType::Bool || v.typeId() == QMetaType::Bool || isNullValue(v))
            return {};
        if (type == ColumnType::Date || v.typeId() == QMetaType::QDate)
            return SqlDates::display(v);
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(v.toDouble(), 'g', 15);
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case QMetaType::QByteArray:
            return {};
        default:
            return v.toString();
        }
    case Qt::EditRole:
        return v;
    case Qt::CheckStateRole:
        if (type == ColumnType::Bool)
            return isNullValue(v) || !v.toBool() ? Qt::Unchecked : Qt::Checked;
        return {};
    default:
        return {};
    }
}

bool RecordSet::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() >= d->names.size())
        return false;
    if (role == Qt::EditRole)
        return setValue(index.row(), d->names.at(index.column()), value);
    if (role == Qt::CheckStateRole && d->types.at(index.column()) == ColumnType::Bool)
        return setValue(index.row(), d->names.at(index.column()), value.toInt() == Qt::Checked);
    return false;
}

QVariant RecordSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return d->names.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordSet::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    if (d->types.value(index.column()) == ColumnType::Bool)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool RecordSet::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && d->hasRest();
}

void RecordSet::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        d->fetchChunk(d->chunkSize);
}

void RecordSet::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= d->names.size())
        return;
    setSort({{d->names.at(column), order == Qt::AscendingOrder}});
}
