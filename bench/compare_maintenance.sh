#!/bin/sh
# Times the backup and the workbook reader as whole programs beside their references:
#   bench/compare_maintenance.sh DB WORKBOOK... [RUNS]
# DB: a large SQLite database (corvalin demo); its backup is timed beside cp of the same file.
# WORKBOOK: .xlsx files (bench/make_import_workbooks.py); reading each is timed beside openpyxl
# in read-only mode (bench/read_with_openpyxl.py). Uses hyperfine when installed, else a loop
# timed with date +%s%N (best and mean of RUNS runs after one warm-up).
set -eu

here=$(dirname "$0")
tool=${CORVALIN_MAINTENANCE_TOOL:-$here/../build/bench/corvalin_maintenance_tool}
if [ $# -lt 2 ] || [ ! -f "$1" ] || [ ! -x "$tool" ]; then
    echo "usage: $0 DB WORKBOOK... (build the target corvalin_maintenance_tool first)" >&2
    exit 2
fi
runs=${RUNS:-5}
db=$1
shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

measure() {
    name=$1
    cmd=$2
    sh -c "$cmd" >/dev/null
    total=0
    best=
    i=0
    while [ "$i" -lt "$runs" ]; do
        t0=$(date +%s%N)
        sh -c "$cmd" >/dev/null
        t1=$(date +%s%N)
        ms=$(((t1 - t0) / 1000000))
        total=$((total + ms))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
        i=$((i + 1))
    done
    printf '%-40s best %6d ms   mean %6d ms\n' "$name" "$best" "$((total / runs))"
}

if command -v hyperfine >/dev/null; then
    hyperfine --warmup 1 --runs "$runs" -n "backup" "$tool backup '$db' '$out/backup.back'" \
        -n "cp" "cp '$db' '$out/copy.db'"
    for wb in "$@"; do
        hyperfine --warmup 1 --runs "$runs" -n "read $(basename "$wb")" "$tool read '$wb'" \
            -n "openpyxl $(basename "$wb")" "python3 '$here/read_with_openpyxl.py' '$wb'"
    done
    exit 0
fi
measure "backup (online backup interface)" "'$tool' backup '$db' '$out/backup.back'"
measure "cp" "cp '$db' '$out/copy.db'"
for wb in "$@"; do
    measure "read $(basename "$wb")" "'$tool' read '$wb'"
    measure "openpyxl read-only $(basename "$wb")" "/usr/bin/python3 '$here/read_with_openpyxl.py' '$wb'"
done
