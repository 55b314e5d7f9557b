#!/bin/sh
# Size of one pairing sheet and wall time of one nettarin-pair --pdf run,
# start-up included, writing 30 sheets (30 wine cards against one dish) into
# one PDF.
# usage: bench/tools/measure_sheets.sh [path/to/nettarin-pair] [runs]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
binary=${1:-$here/build/tools/nettarin-pair}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/tools/winecards.sh
. "$here/bench/tools/winecards.sh"
write_wine_cards "$work" 30
dish=$here/docs/examples/brasato.aaa

"$binary" --food "$dish" "$work/vino-0.vvv" --pdf "$work/one.pdf"
"$binary" --food "$dish" "$work/vino-0.vvv" --pdf "$work/ideal.pdf" --ideal
printf 'one sheet %d bytes, with --ideal %d bytes\n' "$(wc -c < "$work/one.pdf")" "$(wc -c < "$work/ideal.pdf")"

: > "$work/times"
run=0
while [ $run -lt "$runs" ]; do
    /usr/bin/time -f '%e %M' -a -o "$work/times" "$binary" --food "$dish" "$work"/vino-*.vvv --pdf "$work/all.pdf"
    run=$((run + 1))
done
printf '30 sheets %d bytes\n' "$(wc -c < "$work/all.pdf")"
sort -n "$work/times" | awk '
    { wall[NR] = $1; if ($2 > peak) peak = $2 }
    END { printf "30 sheets           wall median %.3f s (min %.3f, max %.3f)  peak RSS %.1f MiB\n",
          wall[int((NR + 1) / 2)], wall[1], wall[NR], peak / 1024 }'
