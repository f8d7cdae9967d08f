#pragma once

#include <QString>
#include <QStringList>

class Database;
class IniFile;
class Messenger;
class QCommandLineParser;
struct ConnectionSettings;

// What a subcommand's runner works with: its parsed command line, the program home resolved as
// the window resolves it, that home's settings and database, and the two output streams. Results
// go to standard output, every message to standard error.
class CommandContext {
public:
    virtual ~CommandContext() = default;

    // The subcommand's options and positional arguments, already checked against its
    // declaration.
    virtual const QCommandLineParser& options() const = 0;
    QStringList arguments() const;

    // --home, else CORVALIN_HOME, else the default home; it need not exist yet.
    virtual QString home() const = 0;
    // Makes the home folder and brings its report templates in step with the delivered ones, as
    // the window's start does; false after saying why.
    virtual bool prepareHome() = 0;
    // The home's config.ini (read on first use; a garbled file is reported and read as empty).
    virtual IniFile& config() = 0;
    // The database the home's settings name.
    virtual ConnectionSettings connectionSettings() = 0;
    // Opens that database as the window does: an empty one is created in the default folder, an
    // older schema is brought up to date. On failure the reason is on standard error.
    virtual bool openDatabase(Database& db) = 0;

    // Messages of core code: written to standard error. A question is written with its answer,
    // which is "no" unless the runner said otherwise (a command's --yes).
    virtual Messenger& messenger() = 0;
    virtual void answerQuestions(bool yes) = 0;
    // One line of the result on standard output.
    virtual void print(const QString& line) = 0;
    // One message line on standard error, after the command's name ("corvalin demo: ...").
    virtual void report(const QString& message) = 0;
};
