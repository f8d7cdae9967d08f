#!/usr/bin/env bash
# Checks the layering of src/ and lists every include that breaks it:
#   - a subsystem includes only itself and the subsystems below it, in this order:
#       data, widgets, print, reference, operators, goods, records, stats, maintenance, app;
#   - a core file (one that a subsystem's CMakeLists.txt adds to corvalin_core) includes no
#     QtWidgets header, no generated form (ui_*.h) and no file of the widget or window targets.
# Exit status 0 when the layering holds, 1 when it does not, 2 on wrong use.
#
# Usage: scripts/check-layers.sh [SOURCE_DIR [QTWIDGETS_INCLUDE_DIR]]
#   SOURCE_DIR              the src/ folder (default: src/ beside this script)
#   QTWIDGETS_INCLUDE_DIR   the folder of Qt's QtWidgets headers, to know their names
#                           (default: looked for in the usual Debian places)
set -euo pipefail

source_dir=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}
widgets_dir=${2:-}
if [ -z "$widgets_dir" ]; then
    for candidate in /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets; do
        if [ -d "$candidate" ]; then
            widgets_dir=$candidate
            break
        fi
    done
fi
if [ ! -d "$source_dir" ]; then
    echo "check-layers: no source folder '$source_dir'" >&2
    exit 2
fi
if [ -z "$widgets_dir" ] || [ ! -d "$widgets_dir" ]; then
    echo "check-layers: no QtWidgets include folder found; pass it as the second argument" >&2
    exit 2
fi

layers=(data widgets print reference operators goods records stats maintenance app)
declare -A rank=()
for i in "${!layers[@]}"; do
    rank[${layers[$i]}]=$i
done
order=$(IFS=' '; echo "${layers[*]}" | sed 's/ / → /g')

# Every header Qt's widget module installs, by the name an include uses.
declare -A widget_header=()
for path in "$widgets_dir"/*; do
    widget_header[$(basename "$path")]=1
done

# The files each subsystem adds to corvalin_core, as "subsystem/file".
declare -A core=()
for subsystem in "${layers[@]}"; do
    lists="$source_dir/$subsystem/CMakeLists.txt"
    [ -f "$lists" ] || continue
    while read -r file; do
        core["$subsystem/$file"]=1
    done < <(awk '
        /target_sources\(corvalin_core/ { inside = 1; sub(/.*target_sources\(corvalin_core/, "") }
        inside {
            line = $0
            sub(/#.*/, "", line)
            done = sub(/\).*/, "", line)
            n = split(line, words, /[ \t]+/)
            for (i = 1; i <= n; i++)
                if (words[i] != "" && words[i] !~ /^(PRIVATE|PUBLIC|INTERFACE)$/)
                    print words[i]
            if (done)
                inside = 0
        }' "$lists")
done

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]+)[">]'
problems=0
files=0
report() {
    echo "src/$1:$2: $3"
    problems=$((problems + 1))
}

files=$(find "$source_dir" -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) | wc -l)
while IFS= read -r hit; do
    path=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    relative=${path#"$source_dir"/}
    subsystem=${relative%%/*}
    [ -n "${rank[$subsystem]+set}" ] || continue
    [[ $text =~ $include_pattern ]] || continue
    target=${BASH_REMATCH[2]}
    quoted=0
    [ "${BASH_REMATCH[1]}" = '"' ] && quoted=1
    is_core=0
    [ -n "${core[$relative]+set}" ] && is_core=1
    if [ $quoted -eq 1 ] && [[ $target == */* ]]; then
        below=${target%%/*}
        if [ -n "${rank[$below]+set}" ]; then
            if [ "${rank[$below]}" -gt "${rank[$subsystem]}" ]; then
                report "$relative" "$line" "$subsystem includes $target: $below is above $subsystem"
            elif [ $is_core -eq 1 ] && [ -z "${core[$target]+set}" ]; then
                report "$relative" "$line" "core file includes $target, which is not in corvalin_core"
            fi
        fi
    elif [ $is_core -eq 1 ]; then
        name=${target#QtWidgets/}
        if [[ $target == QtWidgets/* || $target == QtWidgets ]] || [ -n "${widget_header[$name]+set}" ] ||
            [[ $quoted -eq 1 && $name == ui_*.h ]]; then
            report "$relative" "$line" "core file includes $target, a QtWidgets header"
        fi
    fi
done < <(grep -rnE --include='*.h' --include='*.cpp' "$include_pattern" "$source_dir" | sort -t: -k1,1 -k2,2n)

if [ $problems -gt 0 ]; then
    echo "check-layers: $problems include(s) break the layering ($files files read)."
    echo "  Subsystems include only downwards: $order."
    echo "  Core files (corvalin_core) include no QtWidgets header, form or window file."
    exit 1
fi
echo "check-layers: the layering holds ($files files read, ${#core[@]} of them core)"
