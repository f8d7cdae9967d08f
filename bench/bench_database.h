#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

class Database;

namespace benchmark {
class State;
}

// The large demo database named by CORVALIN_BENCH_DB (made by "corvalin demo"), or the PostgreSQL
// one named by CORVALIN_BENCH_PG, opened once per program and shared by its benchmarks.
// Without one, the benchmark is skipped with a message saying so, and nothing is returned.
Database* benchDatabase(benchmark::State& state);

// The demo data ends on its generation day (the greatest purchase date); the windows open on it.
QDate demoLastDay(Database& db);

// The statement as a shell or EXPLAIN takes it: every "?" replaced by its value as a literal.
QString withValuesWrittenIn(const QString& sql, const QVariantList& values);
