#pragma once

#include "data/command_context.h"
#include "data/console_messenger.h"

#include <memory>

class QTextStream;

// The context every subcommand runs in: the program home resolved by the command line, its
// config.ini and database, standard output and standard error.
class HomeCommandContext final : public CommandContext {
public:
    // `command` ("corvalin demo") leads every message line; `delivered` is the folder of the
    // delivered files (ProgramHome::deliveredFolder).
    HomeCommandContext(const QCommandLineParser& parser, const QString& command, const QString& home,
                       const QString& delivered, QTextStream& out, QTextStream& err);
    ~HomeCommandContext() override;

    const QCommandLineParser& options() const override { return m_parser; }
    QString home() const override { return m_home; }
    bool prepareHome() override;
    IniFile& config() override;
    ConnectionSettings connectionSettings() override;
    bool openDatabase(Database& db) override;
    Messenger& messenger() override { return m_messenger; }
    void answerQuestions(bool yes) override { m_messenger.setAnswer(yes); }
    void print(const QString& line) override;
    void report(const QString& message) override;

private:
    const QCommandLineParser& m_parser;
    QString m_command;
    QString m_home;
    QString m_delivered;
    QTextStream& m_out;
    QTextStream& m_err;
    ConsoleMessenger m_messenger;
    std::unique_ptr<IniFile> m_config;
};
