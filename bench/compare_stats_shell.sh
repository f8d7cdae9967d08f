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

# Mean and best wall time of a command over $runs runs, after one warm-up run.
measure() {
    name=$1
    cmd=$2
    sh -c "$cmd"
    total=0
    best=
    i=0
    while [ "$i" -lt "$runs" ]; do
        t0=$(date +%s%N)
        sh -c "$cmd"
        t1=$(date +%s%N)
        elapsed=$((t1 - t0))
        total=$((total + elapsed))
        if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then
            best=$elapsed
        fi
        i=$((i + 1))
    done
    awk -v name="$name" -v total="$total" -v best="$best" -v runs="$runs" \
        'BEGIN { printf "%-52s mean %9.2f ms   best %9.2f ms\n", name, total / runs / 1e6, best / 1e6 }'
}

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
