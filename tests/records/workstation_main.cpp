// A workstation for the tests with several processes: saves new orders with goods lines, and
// repairs with parts lines, through OrderSaver and RepairSaver exactly as the editors do, one
// after the other, and prints one line per save:
//   order CODE TAG-N     a saved order, whose lines are named TAG-N-1 ... TAG-N-<lines>
//   repair CODE TAG-N    a saved repair of the order just saved, with its parts lines
//   failed TEXT          a save that failed; TEXT is every message the user would have seen
// It stops after --count orders, or runs until it is killed when the count is 0.
//   records_workstation --tag T --count N --lines K (--sqlite FILE | --pg HOST PORT USER DBNAME SCHEMA)

#include "data/ini_file.h"
#include "data/data_module.h"
#include "data/data_services.h"
#include "data/database.h"
#include "data/record_set.h"
#include "support/scripted_messenger.h"
#include "records/order_form.h"
#include "records/order_lines.h"
#include "records/order_saver.h"
#include "records/repair_form.h"
#include "records/repair_parts.h"
#include "records/repair_saver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void report(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

void reportFailure(ScriptedMessenger& messenger)
{
    report(QStringLiteral("failed ") + messenger.texts().join(QStringLiteral(" | ")));
    messenger.clear();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"tag", "line name prefix", "tag"},
                       {"count", "orders to save, 0 for no end", "count"},
                       {"lines", "goods lines per order", "lines"},
                       {"sqlite", "database file", "file"},
                       {"pg", "server: HOST PORT USER DBNAME SCHEMA"}});
    parser.addPositionalArgument("server", "the server's parts after --pg");
    parser.process(app);

    ConnectionSettings settings;
    const QStringList server = parser.positionalArguments();
    if (parser.isSet("sqlite")) {
        settings.sqliteFile = parser.value("sqlite");
    } else if (parser.isSet("pg") && server.size() == 5) {
        settings.engine = ConnectionSettings::Engine::Postgres;
        settings.host = server.at(0);
        settings.port = server.at(1).toInt();
        settings.user = server.at(2);
        settings.databaseName = server.at(3);
        settings.schema = server.at(4);
    } else {
        std::fprintf(stderr, "no database given\n");
        return 2;
    }
    Database db;
    if (!db.open(settings)) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    QTemporaryDir home;
    IniFile config;
    config.load(home.filePath(QStringLiteral("config.ini")));
    ScriptedMessenger messenger;
    messenger.setDefaultAnswer(Messenger::Yes);
    DataModule data(db, messenger, config, home.path());
    data.login().operatorName = QStringLiteral("系统管理员");

    const QString tag = parser.value("tag");
    const int count = parser.value("count").toInt();
    const int lineCount = parser.value("lines").toInt();
    for (int n = 1; count == 0 || n <= count; ++n) {
        const QString name = QStringLiteral("%1-%2").arg(tag).arg(n);
        // The editor shows the next code and opens the new order's (empty) lines.
        const QString shown =
            data.services().nextCode(OrderSaver::maxCodeQuery(), OrderSaver::codeWidth).value_or(QString());
        RecordSet lines;
        lines.setUpdateTable(QStringLiteral("t_HPrec"));
        const SqlStatement none = OrderLines::ofNewOrder();
        if (!lines.open(db, none.sql, none.values)) {
            report(QStringLiteral("failed ") + lines.lastError());
            continue;
        }
        for (int k = 1; k <= lineCount; ++k) {
            const int row = lines.appendRow();
            lines.setValue(row, QStringLiteral("F_HPname"), QStringLiteral("%1-%2").arg(name).arg(k));
            lines.setValue(row, QStringLiteral("F_amount"), 1.0);
        }
        OrderForm form = OrderForm::newOrder(shown, data.login().operatorName, QDate::currentDate(),
                                             QStringLiteral("安装"));
        form.client = name;
        form.area = QStringLiteral("海淀区");
        form.address = QStringLiteral("学院路1号");
        form.salesPerson = QStringLiteral("王芳");
        form.phoneAppointment = true;
        const OrderSaver::Result saved = OrderSaver(data).save({}, form, &lines);
        if (saved.outcome != OrderSaver::Outcome::Saved) {
            reportFailure(messenger);
            continue;
        }
        report(QStringLiteral("order %1 %2").arg(saved.code, name));

        if (n % 2 != 0)
            continue;
        const QString repairCode =
            data.services().nextCode(RepairSaver::maxCodeQuery(), RepairSaver::codeWidth).value_or(QString());
        RecordSet parts;
        parts.setUpdateTable(QStringLiteral("t_PJdetail"));
        const SqlStatement noParts = RepairParts::ofNewRepair();
        parts.open(db, noParts.sql, noParts.values);
        const int row = RepairParts::appendLine(parts, repairCode);
        parts.setValue(row, QStringLiteral("F_name"), name);
        RepairForm repair =
            RepairForm::newRepair(saved.code, repairCode, QDate::currentDate(), data.login().operatorName);
        repair.serviceType = QStringLiteral("上门维修");
        const RepairSaver::Result stored = RepairSaver(data).save({}, repair, &parts);
        if (stored.outcome != RepairSaver::Outcome::Saved)
            reportFailure(messenger);
        else
            report(QStringLiteral("repair %1 %2").arg(stored.code, name));
    }
    return 0;
}
