#!/bin/sh
# Wall time and peak memory of the whole nettarin-chart command, start-up
# included, for one wine card and one food card to PNG, SVG and PDF.
# usage: bench/tools/measure_command.sh [path/to/nettarin-chart] [runs]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
binary=${1:-$here/build/tools/nettarin-chart}
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for args in "-o $work/chart.png" "--scale 4 -o $work/chart.png" "--scale 8 -o $work/chart.png" \
    "-o $work/chart.svg" "-o $work/chart.pdf"; do
    : > "$work/times"
    i=0
    while [ $i -lt "$runs" ]; do
        # shellcheck disable=SC2086 # the arguments are split on purpose
        /usr/bin/time -f '%e %M %U %S' -a -o "$work/times" "$binary" \
            --wine "$here/docs/examples/rosso.vvv" --food "$here/docs/examples/brasato.aaa" $args
        i=$((i + 1))
    done
    sort -n "$work/times" | awk -v what="$(echo "$args" | sed "s|$work/||")" '
        { wall[NR] = $1; cpu += $3 + $4; if ($2 > peak) peak = $2 }
        END { printf "%-24s wall median %.3f s (min %.3f, max %.3f)  CPU mean %.3f s  peak RSS %.1f MiB\n",
              what, wall[int((NR + 1) / 2)], wall[1], wall[NR], cpu / NR, peak / 1024 }'
done
