/*
 * Backs up and restores the current PostgreSQL schema by running the pg_dump, pg_restore and psql
 * client programs as child processes with a Database's connection settings. write dumps the schema
 * in custom format. check reads a dump's table of contents and its cfg_version data to judge
 * whether the file has the expected tables, a readable schema version and the same schema name.
 * restore refuses while other sessions hold the presence lock, collects drops for every table and
 * view of the schema, closes the connection, and replays the dump through psql in one transaction.
 */
#include "data/postgres_backup.h"

#include "data/database.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The client programs, also where Debian keeps them per server version.
QString clientProgram(const QString& name)
{
    // PATH is tried first. Otherwise each /usr/lib/postgresql version directory is searched in
    // reverse name order.
    QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& version : versions) {
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/postgresql/%1/bin").arg(version)});
        if (!found.isEmpty())
            return found;
    }
    return {};
}

struct Run {
    bool ok = false;
    QByteArray output;
    QString error;
};

// Runs a client program on the connection's server; its password goes through the environment.
Run runClient(const ConnectionSettings& settings, const QString& name, QStringList arguments, bool connect)
{
    Run run;
    const QString program = clientProgram(name);
    if (program.isEmpty()) {
        run.error = QStringLiteral("%1 is not installed (package postgresql-client)").arg(name);
        return run;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only runs that talk to the server get connection arguments; pg_restore reading a local file
    // gets none.
    if (connect) {
        QStringList connection;
        if (!settings.host.isEmpty())
            connection << QStringLiteral("--host=") + settings.host;
        connection << QStringLiteral("--port=%1").arg(settings.port);
        if (!settings.user.isEmpty())
            connection << QStringLiteral("--username=") + settings.user;
        // --no-password keeps a client from waiting at a password prompt; the password, if there
        // is one, comes from PGPASSWORD.
        connection << QStringLiteral("--no-password");
        arguments = connection + arguments;
        if (!settings.password.isEmpty())
            environment.insert(QStringLiteral("PGPASSWORD"), settings.password);
        // PGCONNECT_TIMEOUT limits each connection attempt to 10 seconds.
        environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        run.error = QStringLiteral("%1 did not start: %2").arg(name, process.errorString());
        return run;
    }
    // Closing stdin means a program that reads input sees end of file instead of waiting.
    process.closeWriteChannel();
    // No time limit: this call blocks until the program ends, however long a dump or restore
    // takes.
    if (!process.waitForFinished(-1)) {
        run.error = QStringLiteral("%1 did not finish: %2").arg(name, process.errorString());
        return run;
    }
    run.output = process.readAllStandardOutput();
    const QString messages = QString::fromUtf8(process.readAllStandardError()).trimmed();
    // Success needs a normal exit with code 0. The stderr text becomes the error, or a generic
    // "failed" message when stderr was empty.
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!run.ok)
        run.error = messages.isEmpty() ? QStringLiteral("%1 failed").arg(name) : messages;
    return run;
}

QString currentSchema(Database& db, QString* error)
{
    // Returns empty text and sets error either from a failed query or when the server reports no
    // current schema.
    const auto schema = db.scalar(QStringLiteral("SELECT current_schema()"));
    if (!schema || schema->toString().isEmpty()) {
        if (error)
            *error = schema ? QStringLiteral("no current schema") : db.lastError();
        return {};
    }
    return schema->toString();
}

// "218; 1259 333334 TABLE zz cfg_version postgres": an entry of the dump's table of contents.
const QRegularExpression& tableEntry()
{
    // Captures the schema and table name of each table definition. The lookahead skips "TABLE
    // DATA" entries, which carry the same names.
    static const QRegularExpression re(QStringLiteral("^\\d+; \\d+ \\d+ TABLE (?!DATA )(\\S+) (\\S+) "));
    return re;
}
const QRegularExpression& schemaEntry()
{
    // Matches the entries for the schema itself, its comment and its grants.
    static const QRegularExpression re(QStringLiteral("^\\d+; \\d+ \\d+ (SCHEMA|COMMENT - SCHEMA|ACL - SCHEMA) "));
    return re;
}

// The one number in the COPY block of cfg_version, as pg_restore prints the table's data.
std::optional<int> versionInDump(const QByteArray& script)
{
    const QStringList lines = QString::fromUtf8(script).split(QLatin1Char('\n'));
    bool inCopy = false;
    std::optional<int> best;
    for (const QString& line : lines) {
        // Lines after a COPY line are data rows until the "\." terminator. The largest integer
        // among them is returned, and non-numeric rows are ignored.
        if (line.startsWith(QLatin1String("COPY "))) {
            inCopy = true;
            continue;
        }
        if (!inCopy)
            continue;
        if (line == QLatin1String("\\."))
            break;
        bool ok = false;
        const int v = line.trimmed().toInt(&ok);
        if (ok && (!best || v > *best))
            best = v;
    }
    return best;
}

} // namespace

std::optional<int> PostgresBackup::otherSessions(Database& db, QString* error)
{
    // Counts other backends that hold an advisory lock keyed by presenceLockKey and a hash of the
    // current schema name. objsubid 2 marks an advisory lock taken with two int4 keys, and the own
    // backend is excluded.
    const auto count = db.scalar(QStringLiteral("SELECT count(DISTINCT pid) FROM pg_locks"
                                                " WHERE locktype = 'advisory' AND classid = ?::oid"
                                                " AND objid = hashtext(current_schema())::oid AND objsubid = 2"
                                                " AND pid <> pg_backend_pid()"),
                                 {presenceLockKey});
    if (!count) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    // nullopt means the query failed and error says why; 0 means no other session holds the lock.
    return count->toInt();
}

bool PostgresBackup::write(Database& db, const QString& file, QString* error)
{
    const QString schema = currentSchema(db, error);
    if (schema.isEmpty())
        return false;
    const ConnectionSettings& s = db.settings();
    // Any earlier file of the same name is removed first, and again after a failed dump, so a
    // failed run leaves no file that could pass for a backup.
    QFile::remove(file);
    // The schema name is double-quoted in the pattern, so pg_dump takes its case and special
    // characters literally.
    const Run run = runClient(s, QStringLiteral("pg_dump"),
                              {QStringLiteral("--format=custom"), QStringLiteral("--schema=\"%1\"").arg(schema),
                               QStringLiteral("--file=") + file, QStringLiteral("--dbname=") + s.databaseName},
                              true);
    if (!run.ok) {
        QFile::remove(file);
        if (error)
            *error = run.error;
        return false;
    }
    return true;
}

DatabaseBackup::FileCheck PostgresBackup::check(Database& db, const QString& file)
{
    FileCheck result;
    if (!QFile::exists(file)) {
        result.detail = QStringLiteral("%1 does not exist").arg(file);
        return result;
    }
    // --list only reads the archive's table of contents, so no connection is needed.
    const Run list = runClient(db.settings(), QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, false);
    if (!list.ok) {
        result.detail = list.error;
        return result;
    }
    QSet<QString> tables;
    QSet<QString> schemas;
    for (const QString& line : QString::fromUtf8(list.output).split(QLatin1Char('\n'))) {
        const auto match = tableEntry().match(line);
        if (match.hasMatch()) {
            schemas.insert(match.captured(1));
            tables.insert(match.captured(2).toLower());
        }
    }
    // From here on any early return reports the file as not a backup of this program.
    result.problem = FileProblem::NotOurs;
    // All five tables must be present. Names were lowercased above, so the comparison ignores
    // case.
    for (const char* table : {"cfg_version", "t_client", "t_goods", "operlist", "sysinfo"}) {
        if (!tables.contains(QLatin1String(table))) {
            result.detail = QStringLiteral("no table %1").arg(QLatin1String(table));
            return result;
        }
    }
    // The version is read from cfg_version's data, which pg_restore prints as a script to standard
    // output.
    const Run data = runClient(db.settings(), QStringLiteral("pg_restore"),
                               {QStringLiteral("--data-only"), QStringLiteral("--table=cfg_version"),
                                QStringLiteral("--file=-"), file},
                               false);
    const auto version = data.ok ? versionInDump(data.output) : std::nullopt;
    // A missing version, a version below 1 or a failed pg_restore all keep the NotOurs verdict.
    if (!version || *version < 1) {
        result.detail = data.ok ? QStringLiteral("no schema version") : data.error;
        return result;
    }
    result.version = *version;
    if (*version > Schema::currentVersion()) {
        result.problem = FileProblem::Newer;
        result.detail = QStringLiteral("schema version %1, this program reads up to %2").arg(*version).arg(Schema::currentVersion());
        return result;
    }
    const QString schema = currentSchema(db, &result.detail);
    // The dump must hold exactly one schema, named like the connection's current schema. If the
    // current schema could not be read, result.detail already says why.
    if (schema.isEmpty() || schemas.size() != 1 || !schemas.contains(schema)) {
        result.problem = FileProblem::OtherDatabase;
        if (!schema.isEmpty())
            result.detail = QStringLiteral("the dump holds schema %1, the database uses %2")
                                .arg(QStringList(schemas.values()).join(QStringLiteral(", ")), schema);
        return result;
    }
    result.problem = FileProblem::None;
    return result;
}

DatabaseBackup::RestoreResult PostgresBackup::restore(Database& db, const QString& file, bool)
{
    RestoreResult result;
    const ConnectionSettings settings = db.settings();
    // Checked before anything is collected or dropped. A failed query returns the default status,
    // with the error text set.
    const auto others = otherSessions(db, &result.error);
    if (!others) {
        db.close();
        return result;
    }
    if (*others > 0) {
        db.close();
        result.status = RestoreStatus::InUse;
        return result;
    }
    // Everything of ours in the schema goes, including tables a newer version added, so that
    // the restored database is exactly the backup's.
    auto drops = db.exec(QStringLiteral(
        "SELECT format('DROP %s IF EXISTS %I.%I CASCADE;', CASE table_type WHEN 'VIEW' THEN 'VIEW' ELSE 'TABLE' END,"
        " table_schema, table_name) FROM information_schema.tables WHERE table_schema = current_schema()"
        " ORDER BY CASE table_type WHEN 'VIEW' THEN 0 ELSE 1 END, table_name"));
    if (!drops) {
        result.error = db.lastError();
        db.close();
        return result;
    }
    // Every drop runs under a 15-second lock timeout, so a lock held elsewhere ends the run
    // instead of hanging it. The query orders views before tables.
    QByteArray preamble = "SET lock_timeout = '15s';\n";
    while (drops->next())
        preamble += drops->value(0).toString().toUtf8() + '\n';
    // From here on the connection stays closed on every path, and the result is reported without
    // it.
    db.close();

    QTemporaryDir work;
    if (!work.isValid()) {
        result.error = work.errorString();
        return result;
    }
    const Run list = runClient(settings, QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, false);
    if (!list.ok) {
        result.error = list.error;
        return result;
    }
    // The schema itself stays as it is; only its objects are replaced.
    QByteArray entries;
    // Every archive entry except those matching schemaEntry is kept, in the same order, as the
    // list for --use-list.
    for (const QByteArray& line : list.output.split('\n')) {
        if (!schemaEntry().match(QString::fromUtf8(line)).hasMatch())
            entries += line + '\n';
    }
    const QString listFile = work.filePath(QStringLiteral("entries.list"));
    const QString preambleFile = work.filePath(QStringLiteral("drop.sql"));
    const QString scriptFile = work.filePath(QStringLiteral("restore.sql"));
    for (const auto& [path, bytes] : {std::pair{listFile, entries}, std::pair{preambleFile, preamble}}) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            result.error = out.errorString();
            return result;
        }
    }
    // pg_restore only turns the archive into an SQL script here, without ownership or grant
    // statements; nothing reaches the server yet.
    const Run script = runClient(settings, QStringLiteral("pg_restore"),
                                 {QStringLiteral("--use-list=") + listFile, QStringLiteral("--no-owner"),
                                  QStringLiteral("--no-privileges"), QStringLiteral("--file=") + scriptFile, file},
                                 false);
    if (!script.ok) {
        result.error = script.error;
        return result;
    }
    // psql runs the drops and then the script as one transaction and stops at the first error. A
    // failure therefore rolls back the drops too and leaves the old data in place.
    const Run apply = runClient(settings, QStringLiteral("psql"),
                                {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"),
                                 QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--single-transaction"),
                                 QStringLiteral("--file=") + preambleFile, QStringLiteral("--file=") + scriptFile,
                                 QStringLiteral("--dbname=") + settings.databaseName},
                                true);
    if (!apply.ok) {
        result.error = apply.error;
        return result;
    }
    // Reached only when psql exited cleanly.
    result.status = RestoreStatus::Restored;
    return result;
}
