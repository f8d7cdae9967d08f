/*
 * Implements the "stat" command-line subcommand. prepare() turns parsed arguments into a Job
 * (member, StatValues, output path and format) and refuses any bad argument with a Usage result.
 * run() reads the custom settings into a LoginState as a login would, opens the statistic through
 * StatRun, and writes CSV, XLSX or PDF. For PDF, the report service is given a viewer that writes
 * the file instead of previewing and a messenger that collects errors instead of showing them.
 * subcommand() ties these to the command runner: refusals end before any database is opened.
 */
#include "stats/stat_command.h"

#include "data/command_context.h"
#include "data/custom_settings.h"
#include "data/data_module.h"
#include "data/database.h"
#include "data/grid_excel_exporter.h"
#include "data/login_state.h"
#include "data/messenger.h"
#include "data/record_set.h"
#include "data/subcommand.h"
#include "print/prepared_report.h"
#include "print/report.h"
#include "print/report_exporter.h"
#include "print/report_service.h"
#include "print/report_viewer.h"
#include "stats/stat_csv.h"
#include "stats/stat_members.h"
#include "stats/stat_run.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

using Result = StatCommand::Result;

Result usage(const QString& message)
{
    return {StatCommand::Usage, message};
}

Result failure(const QString& message)
{
    return {StatCommand::Failed, message};
}

std::optional<QDate> parseDate(const QString& text)
{
    // Surrounding spaces are trimmed; a date that does not exist, such as 2023-02-30, gives
    // nothing.
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDate> parseMonth(const QString& text)
{
    // "-01" is appended, so "2024-05" becomes 1 May 2024 and "2024-13" gives nothing.
    const QDate date = QDate::fromString(text.trimmed() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Filter labels and choice group names, listed in the error for an unknown --set label.
QStringList labelsOf(const StatMember& member)
{
    QStringList labels;
    for (const StatFilter& filter : member.filters)
        labels << filter.plainLabel();
    for (const StatChoice& choice : member.choices)
        labels << choice.name;
    return labels;
}

QStringList plainItems(const StatChoice& choice)
{
    QStringList items;
    for (const QString& item : choice.items)
        items << statPlainLabel(item);
    return items;
}

// Collects what the report service would have shown in a message box.
class MessageCollector final : public Messenger {
public:
    int show(const QString& text, Kind kind) override
    {
        // Info messages are dropped; the last warning or error is kept for writePdf's error text.
        if (kind != Info)
            last = text;
        // Any question the report service asks is answered No.
        return No;
    }
    QString last;
};

// Writes the prepared report to the PDF file instead of previewing it.
class PdfWriter final : public ReportViewer {
public:
    explicit PdfWriter(const QString& path) : m_path(path) {}
    void showPreview(const PreparedReport& report) override
    {
        // The report is written to the file where the GUI would preview it; the result and error
        // are kept for writePdf.
        m_written = ReportExporter::exportTo(report, ReportExporter::Format::Pdf, m_path, &m_error);
    }
    // There is no designer on the command line.
    void showDesigner(Report&) override {}
    bool written() const { return m_written; }
    QString error() const { return m_error; }

private:
    QString m_path;
    bool m_written = false;
    QString m_error;
};

bool writePdf(const StatCommand::Job& job, const QString& templateFolder, RecordSet& records, QString* error)
{
    // Without a QGuiApplication no PDF is attempted, and the caller gets the message set here.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        *error = QStringLiteral("生成 PDF 需要图形环境（没有显示器时可设 QT_QPA_PLATFORM=offscreen）");
        return false;
    }
    MessageCollector messages;
    PdfWriter writer(job.out);
    ReportService reports(templateFolder, messages, writer);
    Report report;
    ReportRequest request = StatRun::printRequest(*job.member, job.values, &records);
    // A month without rows still makes its report, so that a scheduled report always arrives.
    request.testEmpty = false;
    reports.print(report, request);
    if (writer.written())
        return true;
    *error = !writer.error().isEmpty() ? writer.error() : messages.last;
    return false;
}

} // namespace

std::optional<StatCommand::Job> StatCommand::prepare(const Arguments& arguments, const QDate& today, Result* error)
{
    // The usage result is stored only when the caller passed somewhere to put it.
    const auto refuse = [&](const QString& message) -> std::optional<Job> {
        if (error)
            *error = usage(message);
        return std::nullopt;
    };
    if (arguments.member.trimmed().isEmpty())
        return refuse(QStringLiteral("请指定统计（窗口名或网格键），可用的统计见 --help"));
    const StatMember* member = StatMembers::find(arguments.member);
    if (!member)
        return refuse(QStringLiteral("没有名为“%1”的统计，可用的统计见 --help").arg(arguments.member.trimmed()));
    if (!member->isAvailable())
        return refuse(QStringLiteral("“%1”（%2）的统计尚未提供").arg(member->caption, member->windowName));

    Job job;
    job.member = member;
    // Starts from the window's opening values, so choices and filters keep their defaults unless
    // --set changes them.
    job.values = StatValues::opening(*member, today);
    // Unticked unless asked for: the command line chooses its dates explicitly.
    for (StatValues::Range& range : job.values.ranges)
        range.fromTicked = range.toTicked = false;

    const QString name = member->caption;
    if (!arguments.from.isEmpty() || !arguments.to.isEmpty()) {
        if (member->ranges.isEmpty())
            return refuse(QStringLiteral("“%1”没有日期范围，不能用 --from 或 --to").arg(name));
        // --from and --to set only the first date range; other ranges stay unticked.
        StatValues::Range& first = job.values.ranges.first();
        if (!arguments.from.isEmpty()) {
            const auto from = parseDate(arguments.from);
            if (!from)
                return refuse(QStringLiteral("--from 的日期“%1”无效，应为 yyyy-MM-dd").arg(arguments.from));
            first.from = *from;
            first.fromTicked = true;
        }
        if (!arguments.to.isEmpty()) {
            const auto to = parseDate(arguments.to);
            if (!to)
                return refuse(QStringLiteral("--to 的日期“%1”无效，应为 yyyy-MM-dd").arg(arguments.to));
            first.to = *to;
            first.toTicked = true;
        }
    }
    if (!arguments.month.isEmpty()) {
        if (!member->month)
            return refuse(QStringLiteral("“%1”没有月份选择，不能用 --month").arg(name));
        const auto month = parseMonth(arguments.month);
        if (!month)
            return refuse(QStringLiteral("--month 的月份“%1”无效，应为 yyyy-MM").arg(arguments.month));
        job.values.month = *month;
    }

    for (const QString& set : arguments.sets) {
        // Split at the first '=': "A=b=c" gives label "A" and value "b=c"; a missing '=' (-1) or
        // an empty label (0) is refused.
        const qsizetype equals = set.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return refuse(QStringLiteral("--set 应为“标签=值”：“%1”").arg(set));
        const QString label = set.left(equals);
        const QString value = set.mid(equals + 1);
        // Filters are tried before choice groups, so a label that names both sets the filter; a
        // later --set for the same label overwrites the earlier one.
        if (const int filter = member->filterIndex(label); filter >= 0) {
            job.values.texts[filter] = value;
        } else if (const int group = member->choiceIndex(label); group >= 0) {
            const StatChoice& choice = member->choices.at(group);
            const int item = choice.itemIndex(value);
            if (item < 0)
                return refuse(QStringLiteral("“%1”不是“%2”的选项，可选：%3")
                                  .arg(value, choice.name, plainItems(choice).join(QStringLiteral("、"))));
            job.values.choices[group] = item;
        } else {
            return refuse(QStringLiteral("“%1”没有条件“%2”，可用：%3")
                              .arg(name, label.trimmed(), labelsOf(*member).join(QStringLiteral("、"))));
        }
    }

    // The output is checked last, so argument errors above are reported first.
    if (arguments.out.trimmed().isEmpty())
        return refuse(QStringLiteral("请用 --out 指定要写入的文件（.csv、.xlsx 或 .pdf）"));
    job.out = arguments.out.trimmed();
    const auto format = formatOf(job.out);
    if (!format)
        return refuse(QStringLiteral("不支持的文件类型“%1”：请用 .csv、.xlsx 或 .pdf").arg(job.out));
    job.format = *format;
    return job;
}

std::optional<StatCommand::Format> StatCommand::formatOf(const QString& file)
{
    // The suffix is lowercased, so "out.PDF" is Pdf; only the last suffix counts, so "a.pdf.csv"
    // is Csv.
    const QString suffix = QFileInfo(file.trimmed()).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return Format::Csv;
    if (suffix == QLatin1String("xlsx"))
        return Format::Xlsx;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return std::nullopt;
}

StatCommand::Result StatCommand::run(Database& db, const QString& templateFolder, const Job& job)
{
    QString error;
    // The settings supply the money format, captions and reminderMonths that a login would have.
    const auto settings = CustomSettings::readRows(db, &error);
    if (!settings)
        return failure(QStringLiteral("读取设置失败：%1").arg(error));
    LoginState login;
    CustomSettings::apply(*settings, login);

    RecordSet records;
    // The row count returned here feeds the success message.
    const auto rows = StatRun::open(db, *job.member, job.values, login.reminderMonths, records, &error);
    if (!rows)
        return failure(QStringLiteral("统计失败：%1").arg(error));

    bool written = false;
    switch (job.format) {
    case Format::Csv:
    case Format::Xlsx: {
        // Both table formats need the grid columns; PDF uses the report template instead.
        const auto columns = StatRun::columns(db, *job.member, login, &error);
        if (!columns)
            return failure(QStringLiteral("读取网格设置失败：%1").arg(error));
        if (job.format == Format::Csv) {
            written = StatCsv::write(records, *columns, job.out, &error);
        } else {
            GridExcelExporter exporter(records, *columns, job.member->exportTitle);
            written = exporter.write(job.out);
            // The exporter's error is taken whatever the outcome; it is only reported when writing
            // failed.
            error = exporter.error();
        }
        break;
    }
    case Format::Pdf:
        written = writePdf(job, templateFolder, records, &error);
        break;
    }
    if (!written)
        return failure(QStringLiteral("无法写入“%1”：%2").arg(job.out, error));
    // E.g. "caption：12 行已写入 out.csv" for twelve rows.
    return {Success, QStringLiteral("%1：%2 行已写入 %3").arg(job.member->caption).arg(*rows).arg(job.out)};
}

StatCommand::Result StatCommand::run(Database& db, const QString& templateFolder, const Arguments& arguments,
                                     const QDate& today)
{
    Result error;
    const auto job = prepare(arguments, today, &error);
    if (!job)
        return error;
    return run(db, templateFolder, *job);
}

QString StatCommand::helpText()
{
    QStringList lines = {
        QStringLiteral("按统计窗口的条件统计，把结果写入文件：.csv（UTF-8，首行为字段名）、.xlsx（同导出）"
                       "或 .pdf（用统计的报表模板）。不给 --from、--to 时不限日期（未设日期的记录也在内）。"),
        QStringLiteral("退出码：0 成功；1 数据库、模板或文件出错；2 参数有误。"),
        QString(),
        QStringLiteral("统计（MEMBER 写窗口名或括号中的网格键）："),
    };
    for (const StatMember& member : StatMembers::all()) {
        // Unavailable members are left out, matching prepare()'s refusal of them.
        if (!member.isAvailable())
            continue;
        lines << QStringLiteral("  %1 (%2)  %3").arg(member.windowName, member.gridKey, member.caption);
        if (!member.ranges.isEmpty())
            lines << QStringLiteral("    --from/--to：%1").arg(statPlainLabel(member.ranges.first().label));
        if (member.month)
            lines << QStringLiteral("    --month：%1").arg(statPlainLabel(member.month->label));
        QStringList filters;
        for (const StatFilter& filter : member.filters)
            filters << filter.plainLabel();
        // This line is printed even when the member has no filters.
        lines << QStringLiteral("    --set：%1").arg(filters.join(QStringLiteral("、")));
        for (const StatChoice& choice : member.choices) {
            lines << QStringLiteral("    --set %1=%2（默认 %3）")
                         .arg(choice.name, plainItems(choice).join(QLatin1Char('|')),
                              plainItems(choice).value(choice.initial));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

Subcommand StatCommand::subcommand()
{
    Subcommand command;
    command.name = QStringLiteral("stat");
    command.summary = QStringLiteral("按统计窗口的条件统计，结果写入 .csv、.xlsx 或 .pdf 文件");
    command.description = helpText();
    command.arguments = {{QStringLiteral("MEMBER"), QStringLiteral("统计的窗口名或网格键，不分大小写")}};
    command.options = {
        {QStringLiteral("from"), QStringLiteral("勾选第一个日期范围的起始日期并设为此日期。"), QStringLiteral("yyyy-MM-dd")},
        {QStringLiteral("to"), QStringLiteral("勾选第一个日期范围的截止日期并设为此日期。"), QStringLiteral("yyyy-MM-dd")},
        {QStringLiteral("month"), QStringLiteral("保养月份，默认本月。"), QStringLiteral("yyyy-MM")},
        {QStringLiteral("set"),
         QStringLiteral("条件：标签（不带冒号和空格）=值，单选组：组名=选项；可多次给出，同一标签以后给的为准。"),
         QStringLiteral("LABEL=VALUE")},
        {QStringLiteral("out"), QStringLiteral("要写入的文件：.csv、.xlsx 或 .pdf。"), QStringLiteral("FILE")},
    };
    command.paints = [](const QCommandLineParser& options) {
        // Only a .pdf output is reported as painting, matching writePdf's need for a
        // QGuiApplication.
        return formatOf(options.value(QStringLiteral("out"))) == Format::Pdf;
    };
    command.run = [](CommandContext& context) {
        const QCommandLineParser& options = context.options();
        const Arguments arguments{context.arguments().value(0),
                                  options.value(QStringLiteral("from")),
                                  options.value(QStringLiteral("to")),
                                  options.value(QStringLiteral("month")),
                                  options.values(QStringLiteral("set")),
                                  options.value(QStringLiteral("out"))};
        Result refused;
        // Today comes from the system clock, so the default month is the current one.
        const auto job = prepare(arguments, QDate::currentDate(), &refused);
        if (!job) {
            context.report(refused.message);
            context.report(QStringLiteral("用“corvalin stat --help”查看用法和可用的统计。"));
            // Argument errors end here, before any database is opened.
            return int(ExitCode::Usage);
        }
        Database db;
        if (!context.openDatabase(db))
            return int(ExitCode::Failure);
        const Result result = run(db, DataModule::templateFolderOf(context.home()), *job);
        if (result.exitCode != Success) {
            context.report(result.message);
            // A failed run returns the exit code carried in its result, after reporting its
            // message.
            return result.exitCode;
        }
        // Success is printed to standard output, failures go through report().
        context.print(result.message);
        return int(ExitCode::Success);
    };
    return command;
}
