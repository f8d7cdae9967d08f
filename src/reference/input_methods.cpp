/*
 * Finds the input methods a running Linux framework offers and turns them into drop-down items.
 * run() starts one framework program from the given folders, waits for it and returns its standard
 * output only after a clean exit. discover() tries ibus first, then fcitx5: fcitx5-remote shows it
 * is running, and gdbus asks its controller for the full list. Both parsers build "name -
 * description" entries through entry(), drop keyboard layouts and repeated entries, and keep the
 * order in which entries first appear.
 */
#include "reference/input_methods.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <optional>

namespace {

// Keyboard layouts are listed beside the input methods by both frameworks; they are no choice of
// a Chinese input method.
bool isKeyboardLayout(const QString& name)
{
    return name.startsWith(QLatin1String("xkb:")) || name.startsWith(QLatin1String("keyboard-"));
}

QString entry(const QString& name, const QString& description)
{
    // A description that is empty or the same as the name adds nothing: ("pinyin", "Pinyin") gives
    // "pinyin - Pinyin", while ("rime", "rime") gives "rime".
    return description.isEmpty() || description == name ? name : name + QStringLiteral(" - ") + description;
}

// The program's standard output when it ran and ended well within the time; nothing otherwise.
std::optional<QString> run(const QString& program, const QStringList& arguments, int timeoutMs,
                           const QStringList& folders)
{
    // With `folders` empty, QStandardPaths searches the system PATH; a program not found there
    // ends the run before anything starts.
    const QString path = QStandardPaths::findExecutable(program, folders);
    if (path.isEmpty())
        return std::nullopt;
    QProcess process;
    // Standard error stays on its own channel, so warnings never reach the text the parsers read.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(path, arguments, QIODevice::ReadOnly);
    // Starting and finishing each get the full timeout, so a slow program can hold the caller for
    // about two timeouts, and longer when it has to be killed.
    if (!process.waitForStarted(timeoutMs))
        return std::nullopt;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits after the kill so the process has ended before `process` is destroyed.
        process.waitForFinished(timeoutMs);
        return std::nullopt;
    }
    // A crash or a non-zero exit counts as no answer, even when the program printed something.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

namespace InputMethods {

QStringList discover(int timeoutMs, const QStringList& folders)
{
    // ibus wins only when its list holds at least one engine that is not a keyboard layout; an
    // empty list falls through to fcitx5.
    if (const auto ibus = run(QStringLiteral("ibus"), {QStringLiteral("list-engine")}, timeoutMs, folders)) {
        const QStringList engines = parseIbusEngines(*ibus);
        if (!engines.isEmpty())
            return engines;
    }
    // fcitx5-remote only talks to a running fcitx5; the controller is not asked otherwise, so that
    // asking never starts one.
    const auto current = run(QStringLiteral("fcitx5-remote"), {QStringLiteral("-n")}, timeoutMs, folders);
    if (!current)
        return {};
    const auto all = run(QStringLiteral("gdbus"),
                         {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                          QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("--object-path"),
                          QStringLiteral("/controller"), QStringLiteral("--method"),
                          QStringLiteral("org.fcitx.Fcitx.Controller1.AvailableInputMethods")},
                         timeoutMs, folders);
    // If gdbus is missing or fails, or its reply has no tuple that can be read, the list falls
    // back to the single method fcitx5-remote named.
    const QStringList methods = all ? parseFcitxInputMethods(*all) : QStringList();
    if (!methods.isEmpty())
        return methods;
    const QString name = current->trimmed();
    return name.isEmpty() || isKeyboardLayout(name) ? QStringList() : QStringList{name};
}

QStringList choices(const QString& stored, const QStringList& discovered)
{
    QStringList items;
    // The stored name must match an entry exactly. Stored "rime" with discovered {"libpinyin -
    // Intelligent Pinyin"} gives both items, rime first; a blank stored name adds nothing.
    if (!stored.trimmed().isEmpty() && !discovered.contains(stored))
        items << stored;
    items << discovered;
    return items;
}

QStringList parseIbusEngines(const QString& output)
{
    QStringList engines;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        // Engines are indented; the "language: ..." headings are not.
        if (line.isEmpty() || !line.at(0).isSpace())
            continue;
        const QString text = line.trimmed();
        // Only the first " - " splits the line, so a description may contain dashes of its own; a
        // line without it is taken whole as the name.
        const qsizetype dash = text.indexOf(QLatin1String(" - "));
        const QString name = dash < 0 ? text : text.left(dash).trimmed();
        if (name.isEmpty() || isKeyboardLayout(name))
            continue;
        // The description starts after the three-character separator.
        const QString item = entry(name, dash < 0 ? QString() : text.mid(dash + 3).trimmed());
        if (!engines.contains(item))
            engines << item;
    }
    return engines;
}

QStringList parseFcitxInputMethods(const QString& output)
{
    // ('pinyin', 'Pinyin', '拼音', 'fcitx-pinyin', '拼', 'zh_CN', true)
    static const QRegularExpression tuple(
        QStringLiteral(R"(\(\s*'((?:[^'\\]|\\.)*)'\s*,\s*'((?:[^'\\]|\\.)*)')"));
    QStringList methods;
    for (auto match = tuple.globalMatch(output); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const QString name = m.captured(1);
        if (name.isEmpty() || isKeyboardLayout(name))
            continue;
        const QString item = entry(name, m.captured(2));
        if (!methods.contains(item))
            methods << item;
    }
    return methods;
}

} // namespace InputMethods
