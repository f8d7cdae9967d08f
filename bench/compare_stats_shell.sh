#!/bin/sh
# Times the statistics statements in the sqlite3 shell, to set beside corvalin_bench's
# BM_Stat_* figures:
#   CORVALIN_BENCH_DB=DB CORVALIN_BENCH_SQL_DIR=DIR build/bench/corvalin_bench --benchmark_filter=BM_Stat_
#   bench/compare_stats_shell.sh DB DIR [RUNS]
# corvalin_bench writes each case's statement, values written in, to DIR/<case>.sql. Each is run
# whole (every row written to /dev/null) and as its count; the "start only" line is the cost of
# starting sqlite3 by itself, included in every other figure.
set -eu

if [ $# -lt 2 ] || [ ! -f "$1" ] || [ ! -d "$2" ]; then
    echo "usage: $0 DB SQL_DIR [RUNS]" >&2
    exit 2
fi
db=$1
dir=$2
runs=${3:-5}
command -v sqlite3 >/dev/null || { echo "$0: sqlite3 is not installed" >&2; exit 2; }

. "$(dirname "$0")/shell_measure.sh"

echo "sqlite3 $(sqlite3 --version | cut -d' ' -f1), $db, $runs runs"
measure "start only" "sqlite3 '$db' 'select 1' >/dev/null"
for file in "$dir"/*.sql; do
    name=$(basename "$file" .sql)
    measure "$name" "sqlite3 '$db' < '$file' >/dev/null"
    # The same rows counted, as the window's count does.
    count="$dir/.$name.count"
    printf 'SELECT count(*) FROM (%s);\n' "$(sed -e 's/ ORDER BY .*//' -e 's/;$//' "$file")" >"$count"
    measure "$name (count)" "sqlite3 '$db' < '$count' >/dev/null"
    rm -f "$count"
done
