// Another workstation for the backup tests: inserts orders with a goods line each, one
// transaction per order, and prints the number of every order once it is committed, until it
// is stopped.
//   maintenance_order_writer --sqlite FILE
//   maintenance_order_writer --pg HOST PORT USER DBNAME SCHEMA

#include "data/database.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    ConnectionSettings settings;
    if (args.size() == 3 && args.at(1) == QLatin1String("--sqlite")) {
        settings.sqliteFile = args.at(2);
    } else if (args.size() == 7 && args.at(1) == QLatin1String("--pg")) {
        settings.engine = ConnectionSettings::Engine::Postgres;
        settings.host = args.at(2);
        settings.port = args.at(3).toInt();
        settings.user = args.at(4);
        settings.databaseName = args.at(5);
        settings.schema = args.at(6);
    } else {
        std::fprintf(stderr, "usage: %s --sqlite FILE | --pg HOST PORT USER DBNAME SCHEMA\n", argv[0]);
        return 2;
    }
    Database db;
    if (!db.open(settings)) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    for (int n = 1;; ++n) {
        const QString code = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
        Transaction t(db);
        const bool written = db.insert(QStringLiteral("t_client"), {{QStringLiteral("F_code"), code},
                                                                   {QStringLiteral("F_client"), QStringLiteral("顾客")}})
                             && db.insert(QStringLiteral("t_HPrec"), {{QStringLiteral("F_code"), code},
                                                                     {QStringLiteral("F_HPname"), QStringLiteral("空调")}});
        if (!written || !t.commit()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
            return 1;
        }
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
