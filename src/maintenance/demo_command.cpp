/*
 * Defines the "demo" subcommand. demoCommand() describes its options, and run() parses them,
 * creates a new target database and drives DemoDataGenerator on it. run() reads the generator
 * options first and the target second. It prepares the program home only when neither --sqlite nor
 * --pg was given, then drops the indexes, generates the data, recreates the indexes and runs the
 * dialect's bulk-load finishing statements. If any step fails after the database is created, it
 * tries to discard the new database and says so when partial data stays behind. The kCounts table
 * feeds both parsing and the help lines, so each count option is read and described the same way.
 */
#include "maintenance/demo_command.h"

#include "data/command_context.h"
#include "data/connection_settings.h"
#include "data/database.h"
#include "data/database_opener.h"
#include "data/schema.h"
#include "maintenance/demo_data_generator.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <optional>

namespace {

// Links a command-line option to the Options field it sets (a pointer to member) and to the
// wording for its help line.
struct Count {
    const char* option;
    int DemoDataGenerator::Options::*member;
    const char* what;
};

// Each entry here becomes an option in demoCommand() and is parsed in readOptions(), so adding a
// count means adding only this line.
const Count kCounts[] = {
    {"orders", &DemoDataGenerator::Options::orders, "顾客订单"},
    {"goods-lines", &DemoDataGenerator::Options::goodsLines, "订单的商品明细"},
    {"visits", &DemoDataGenerator::Options::visits, "回访记录"},
    {"repairs", &DemoDataGenerator::Options::repairs, "维修单"},
    {"goods", &DemoDataGenerator::Options::goods, "商品资料"},
    {"stock-movements", &DemoDataGenerator::Options::stockMovements, "进货与退货记录"},
};

QString megabytes(qint64 bytes)
{
    // Converts to mebibytes with one decimal, so 251658240 bytes prints as "240.0 MB".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

// The options as the generator wants them; nothing after reporting what was wrong.
std::optional<DemoDataGenerator::Options> readOptions(CommandContext& context)
{
    const QCommandLineParser& parser = context.options();
    DemoDataGenerator::Options options;
    // --scale replaces every default with a scaled one first, so a count given together with it
    // overrides the scaled value.
    if (parser.isSet(QStringLiteral("scale"))) {
        bool ok = false;
        const double scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
        if (!ok || scale <= 0 || scale > 100) {
            context.report(QStringLiteral("--scale 要求一个大于 0、不超过 100 的数"));
            return std::nullopt;
        }
        options = DemoDataGenerator::scaled(scale);
    }
    if (parser.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok) {
            context.report(QStringLiteral("--seed 要求一个非负整数"));
            return std::nullopt;
        }
    }
    if (parser.isSet(QStringLiteral("end-date"))) {
        options.endDate =
            QDate::fromString(parser.value(QStringLiteral("end-date")), QStringLiteral("yyyy-MM-dd"));
        if (!options.endDate.isValid()) {
            context.report(QStringLiteral("--end-date 要求 yyyy-MM-dd 格式的日期"));
            return std::nullopt;
        }
    }
    auto readCount = [&](const QString& name, int* count) {
        if (!parser.isSet(name))
            return true;
        bool ok = false;
        const int value = parser.value(name).toInt(&ok);
        // --batch must be positive and the other counts non-negative; the message names which of
        // the two rules applies.
        if (!ok || value < 0 || (name == QLatin1String("batch") && value == 0)) {
            context.report(QStringLiteral("--%1 要求一个%2整数")
                               .arg(name, name == QLatin1String("batch") ? QStringLiteral("正")
                                                                         : QStringLiteral("非负")));
            return false;
        }
        *count = value;
        return true;
    };
    for (const Count& count : kCounts) {
        // Writes straight into the Options field the entry points at, so a bad value leaves
        // nothing half-applied to return.
        if (!readCount(QString::fromLatin1(count.option), &(options.*count.member)))
            return std::nullopt;
    }
    if (!readCount(QStringLiteral("batch"), &options.rowsPerTransaction))
        return std::nullopt;
    return options;
}

// --sqlite FILE, --pg CONN, or else the database the home's settings name.
std::optional<ConnectionSettings> readTarget(CommandContext& context, bool* inHome)
{
    const QCommandLineParser& parser = context.options();
    const bool sqlite = parser.isSet(QStringLiteral("sqlite"));
    const bool pg = parser.isSet(QStringLiteral("pg"));
    *inHome = !sqlite && !pg;
    if (sqlite && pg) {
        context.report(QStringLiteral("--sqlite 与 --pg 只能选一个"));
        return std::nullopt;
    }
    if (pg) {
        QString error;
        // A string that cannot be parsed yields an empty optional, and the parser's reason is
        // reported.
        auto settings = ConnectionSettings::fromPostgresString(parser.value(QStringLiteral("pg")), &error);
        if (!settings)
            context.report(error);
        return settings;
    }
    if (sqlite) {
        ConnectionSettings settings;
        // Made absolute so that the summary, and the existence checks in run(), name the real
        // file.
        settings.sqliteFile = QFileInfo(parser.value(QStringLiteral("sqlite"))).absoluteFilePath();
        return settings;
    }
    return context.connectionSettings();
}

int run(CommandContext& context)
{
    const auto options = readOptions(context);
    bool inHome = false;
    // readTarget() runs only if the options parsed, so a bad option is the only error reported;
    // both kinds of failure end with the usage exit code.
    const auto target = options ? readTarget(context, &inHome) : std::nullopt;
    if (!options || !target)
        return ExitCode::Usage;
    // Only the home is prepared here; a file or server named with --sqlite or --pg is used as
    // given.
    if (inHome && !context.prepareHome())
        return ExitCode::Failure;

    QElapsedTimer total;
    total.start();
    Database db;
    QString error;
    // createNew() refuses a database that already exists, so the hint about choosing another home
    // or file is added only when the SQLite file is already there.
    if (!DatabaseOpener::createNew(db, *target, &error)) {
        context.report(QStringLiteral("无法建立演示数据库：%1").arg(error));
        if (QFileInfo::exists(target->sqliteFile))
            context.report(QStringLiteral("演示商店只写入新的数据库；请换一个程序主目录（--home）或文件。"));
        return ExitCode::Failure;
    }
    // The results of these dialect statements are not checked; a failure here does not stop
    // generation.
    for (const QString& statement : db.dialect().bulkLoadSetup())
        db.exec(statement);

    DemoDataGenerator generator(db, *options);
    generator.setProgress([&context](const QString& table, qint64 rows, qint64 msecs) {
        context.print(QStringLiteral("%1 %2 行 %3 毫秒").arg(table, -12).arg(rows, 8).arg(msecs, 7));
    });
    // Indexing the filled tables at the end is quicker than keeping every index up to date row by
    // row; the unique ones then also prove the generated codes unique.
    QElapsedTimer indexing;
    // The steps run in a chain: generation runs only if dropping the indexes worked, and indexing
    // only if generation worked, while error keeps the first reason.
    bool done = Schema::dropIndexes(db, &error);
    if (done && !generator.run()) {
        error = generator.lastError();
        done = false;
    }
    if (done) {
        indexing.start();
        done = Schema::createIndexes(db, &error);
    }
    if (!done) {
        context.report(QStringLiteral("演示数据写入失败：%1").arg(error));
        // Generation is all-or-nothing for the new database; partial rows are reported only when
        // discarding them fails.
        if (!DatabaseOpener::discardNew(db, *target))
            context.report(QStringLiteral("数据库 %1 中留下了部分演示数据。").arg(target->location()));
        return ExitCode::Failure;
    }
    context.print(QStringLiteral("%1 %2 毫秒").arg(QStringLiteral("索引"), -25).arg(indexing.elapsed(), 7));
    for (const QString& statement : db.dialect().bulkLoadFinish())
        db.exec(statement);
    db.close();

    // Prints seconds with one decimal: 83456 ms gives "83.5".
    QString summary = QStringLiteral("演示商店已建立，用时 %1 秒：%2")
                       .arg(double(total.elapsed()) / 1000.0, 0, 'f', 1)
                       .arg(target->location());
    // The file size is added only when the target names a SQLite file that exists.
    if (QFileInfo::exists(target->sqliteFile))
        summary += QStringLiteral("（%1）").arg(megabytes(QFileInfo(target->sqliteFile).size()));
    context.print(summary);
    if (inHome)
        context.print(
            QStringLiteral("启动：corvalin --home %1").arg(QDir::toNativeSeparators(context.home())));
    context.print(QStringLiteral("以操作员 731（空密码）登录，或以演示操作员 001 至 004（密码 123）登录。"));
    return ExitCode::Success;
}

} // namespace

Subcommand demoCommand()
{
    Subcommand command;
    command.name = QStringLiteral("demo");
    command.summary = QStringLiteral("建立一家演示商店（十年的订单、回访、维修和库存）");
    command.description = QStringLiteral(
        "建立一家演示商店：十年的顾客订单及商品明细、回访、维修单及配件、商品资料与进退货，\n"
        "以及代码表、购买地点与商品类别、角色和操作员。同样的 --seed 和 --end-date 总得到同样的数据。\n"
        "默认写入程序主目录的数据库（按其 config.ini，通常是 data/Merisk.db）；该数据库必须尚不存在，\n"
        "或是没有数据表的 PostgreSQL 数据库。已有的数据从不改动。\n"
        "例：corvalin demo --home ~/演示商店 --scale 0.05");
    command.options = {
        {QStringLiteral("scale"),
         QStringLiteral("各类数据按默认数量乘以 X，如 0.01 得到 2,000 张订单的小商店\n"
                        "（默认 1：200,000 张订单，SQLite 约 240 MB）。"),
         QStringLiteral("X")},
        {QStringLiteral("sqlite"), QStringLiteral("改为建立新的 SQLite 数据库文件 FILE。"),
         QStringLiteral("FILE")},
        {QStringLiteral("pg"),
         QStringLiteral("改为填充没有数据表的 PostgreSQL 数据库，\n"
                        "如 \"host=127.0.0.1 port=5432 user=postgres dbname=shop\"。"),
         QStringLiteral("CONN")},
        {QStringLiteral("seed"), QStringLiteral("随机数种子（默认 20240611）。"), QStringLiteral("N")},
        {QStringLiteral("end-date"), QStringLiteral("最后一个营业日，yyyy-MM-dd（默认今天）。"),
         QStringLiteral("DATE")},
    };
    // A default-constructed Options supplies the defaults shown in help, so the help text follows
    // any change to them.
    const DemoDataGenerator::Options defaults;
    for (const Count& count : kCounts) {
        command.options.append({QString::fromLatin1(count.option),
                                QStringLiteral("%1数量（默认 %2）。")
                                    .arg(QString::fromUtf8(count.what))
                                    .arg(defaults.*count.member),
                                QStringLiteral("N")});
    }
    command.options.append(
        {QStringLiteral("batch"),
         QStringLiteral("每个事务写入的行数（默认 %1）。").arg(defaults.rowsPerTransaction),
         QStringLiteral("N")});
    // The parsed options and the target are read again from the context when the subcommand runs.
    command.run = run;
    return command;
}
