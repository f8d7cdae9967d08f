#include "data/console_messenger.h"

#include <QTextStream>

int ConsoleMessenger::show(const QString& text, Kind kind)
{
    // Messages made for a message box may span lines; keep each one a block of its own.
    QString line = text.trimmed();
    switch (kind) {
    case Warning:
        line = QStringLiteral("警告：") + line;
        break;
    case Error:
        line = QStringLiteral("错误：") + line;
        break;
    case Question:
        line += m_answer == Yes ? QStringLiteral(" [是]") : QStringLiteral(" [否]");
        break;
    case Info:
        break;
    }
    m_stream << line << Qt::endl;
    return kind == Question ? m_answer : 0;
}
