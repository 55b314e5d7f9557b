#!/bin/sh
# Wall time and peak memory of one nettarin-pair run, start-up included, on
# 100 wine cards against one dish, as text and as JSON; then the peak memory
# of one run on 100,000 wine cards and what each wine adds to the run of one
# card (the ranking keeps a few numbers a wine and prints as it goes).
# usage: bench/tools/measure_pair.sh [path/to/nettarin-pair] [runs]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
binary=${1:-$here/build/tools/nettarin-pair}
# The long run starts from the cards' folder.
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dish=$here/docs/examples/brasato.aaa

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
            --food "$dish" "$work"/vino-*.vvv $option > "$work/out"
        run=$((run + 1))
    done
    sort -n "$work/times" | awk -v what="100 wines, $format" '
        { wall[NR] = $1; cpu += $3 + $4; if ($2 > peak) peak = $2 }
        END { printf "%-20s wall median %.3f s (min %.3f, max %.3f)  CPU mean %.3f s  peak RSS %.1f MiB\n",
              what, wall[int((NR + 1) / 2)], wall[1], wall[NR], cpu / NR, peak / 1024 }'
done

# 100,000 cards named from their own folder: their names alone pass the
# system's default limit on a command line, which a larger stack raises.
mkdir "$work/many"
write_wine_cards "$work/many" 100000
base=$(/usr/bin/time -f '%M' "$binary" --food "$dish" "$work/vino-0.vvv" 2>&1 > /dev/null)
# shellcheck disable=SC3045 # dash and bash both know ulimit -s
if ! (ulimit -s 65536) 2> /dev/null; then
    echo "100000 wines: skipped, the stack limit cannot be raised for so long a command line"
    exit 0
fi
for format in text --json; do
    option=$([ "$format" = text ] || echo "$format")
    # shellcheck disable=SC2046,SC2086,SC3045 # the figures and the option are split on purpose
    set -- $(cd "$work/many" && ulimit -s 65536 &&
        /usr/bin/time -f '%e %M' "$binary" --food "$dish" vino-*.vvv $option 2>&1 > /dev/null)
    awk -v what="100000 wines, $format" -v wall="$1" -v peak="$2" -v base="$base" 'BEGIN {
        printf "%-22s wall %.3f s  peak RSS %.1f MiB (one card %.1f MiB), %d bytes a wine\n",
               what, wall, peak / 1024, base / 1024, (peak - base) * 1024 / 100000
    }'
done
