#!/bin/sh
# 100 charts (one wine and one food card to PNG) drawn by one
# `nettarin-chart --batch` run, beside 100 separate runs of the command:
# rounds alternate the two, and the ratio of the median wall times is
# reported.
# usage: bench/tools/measure_batch.sh [path/to/nettarin-chart] [rounds] [charts]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
binary=${1:-$here/build/tools/nettarin-chart}
rounds=${2:-5}
charts=${3:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

wine=$here/docs/examples/rosso.vvv
food=$here/docs/examples/brasato.aaa
i=0
while [ $i -lt "$charts" ]; do
    echo "--wine $wine --food $food -o $work/batch-$i.png" >> "$work/list"
    i=$((i + 1))
done

now() { date +%s.%N; }
: > "$work/batch" && : > "$work/single"
r=0
while [ $r -lt "$rounds" ]; do
    start=$(now)
    "$binary" --batch "$work/list"
    end=$(now)
    echo "$start $end" | awk '{ printf "%.3f\n", $2 - $1 }' >> "$work/batch"

    start=$(now)
    i=0
    while [ $i -lt "$charts" ]; do
        "$binary" --wine "$wine" --food "$food" -o "$work/single-$i.png"
        i=$((i + 1))
    done
    end=$(now)
    echo "$start $end" | awk '{ printf "%.3f\n", $2 - $1 }' >> "$work/single"
    r=$((r + 1))
done
cmp "$work/batch-0.png" "$work/single-0.png"

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
b=$(median "$work/batch")
s=$(median "$work/single")
echo "$charts charts, medians of $rounds alternating rounds: one --batch run $b s, $charts separate runs $s s" \
    "-> ratio $(echo "$b $s" | awk '{ printf "%.3f", $1 / $2 }')"
