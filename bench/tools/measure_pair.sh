#!/bin/sh
# Wall time and peak memory of one nettarin-pair run, start-up included, on
# 100 wine cards against one dish, as text and as JSON.
# usage: bench/tools/measure_pair.sh [path/to/nettarin-pair] [runs]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
binary=${1:-$here/build/tools/nettarin-pair}
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/tools/winecards.sh
. "$here/bench/tools/winecards.sh"
write_wine_cards "$work" 100

for format in text --json; do
    : > "$work/times"
    option=$([ "$format" = text ] || echo "$format")
    run=0
    while [ $run -lt "$runs" ]; do
        # shellcheck disable=SC2086 # the option is split on purpose
        /usr/bin/time -f '%e %M %U %S' -a -o "$work/times" "$binary" \
            --food "$here/docs/examples/brasato.aaa" "$work"/vino-*.vvv $option > "$work/out"
        run=$((run + 1))
    done
    sort -n "$work/times" | awk -v what="100 wines, $format" '
        { wall[NR] = $1; cpu += $3 + $4; if ($2 > peak) peak = $2 }
        END { printf "%-20s wall median %.3f s (min %.3f, max %.3f)  CPU mean %.3f s  peak RSS %.1f MiB\n",
              what, wall[int((NR + 1) / 2)], wall[1], wall[NR], cpu / NR, peak / 1024 }'
done
