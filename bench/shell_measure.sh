# Sourced by the compare_*_shell.sh scripts:
#   measure NAME COMMAND   prints the mean and best wall time of COMMAND over $runs runs,
#                          after one warm-up run.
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
        'BEGIN { printf "%-52s mean %9.2f ms   best %9.2f ms   (%d runs)\n", name, total / runs / 1e6, best / 1e6, runs }'
}
