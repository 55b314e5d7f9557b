#!/bin/sh
# Wall time and peak memory of nettarin-class on 1,000 and 10,000 wine cards,
# as text and as JSON, beside cat reading the same files into /dev/null (the
# floor: opening and reading each card), the memory each card adds, and the
# time and size of a class of 30 cards written as pages with --pdf.
# usage: bench/tools/measure_class.sh [path/to/nettarin-class] [runs]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
binary=${1:-$here/build/tools/nettarin-class}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/tools/winecards.sh
. "$here/bench/tools/winecards.sh"

# The median wall time in seconds and the largest peak RSS in KiB of `runs`
# runs of the command, its output thrown away.
measure() {
    : > "$work/times"
    run=0
    while [ $run -lt "$runs" ]; do
        /usr/bin/time -f '%e %M' -a -o "$work/times" "$@" > /dev/null
        run=$((run + 1))
    done
    sort -n "$work/times" | awk '{ wall[NR] = $1; if ($2 > peak) peak = $2 }
        END { printf "%.3f %d\n", wall[int((NR + 1) / 2)], peak }'
}

# One card: the program's own start-up and peak, which more cards add to.
mkdir "$work/one"
write_wine_cards "$work/one" 1
set -- $(measure "$binary" --reference "$here/docs/examples/docente.vvv" "$work/one/vino-0.vvv")
base_rss=$2
printf 'nettarin-class, one card: wall %.3f s, peak RSS %d KiB\n' "$1" "$base_rss"

for count in 1000 10000; do
    mkdir "$work/$count"
    write_wine_cards "$work/$count" "$count"
    cards=$(printf '%s/%s/vino-*.vvv' "$work" "$count")
    # shellcheck disable=SC2086 # the glob is meant to expand
    set -- $(measure cat $cards) $(measure "$binary" $cards) $(measure "$binary" --json $cards)
    awk -v n="$count" -v cat="$1" -v text="$3" -v textrss="$4" -v json="$5" -v jsonrss="$6" -v base="$base_rss" 'BEGIN {
        printf "%5d cards  cat %.3f s | text %.3f s (%.2fx cat), peak RSS %.1f MiB, %d bytes a card", n, cat, text,
               text / cat, textrss / 1024, (textrss - base) * 1024 / n
        printf " | --json %.3f s (%.2fx cat), peak RSS %.1f MiB, %d bytes a card\n", json, json / cat,
               jsonrss / 1024, (jsonrss - base) * 1024 / n
    }'
done

# The handouts of a class of 30 (a summary page and 30 correction pages):
# the PDF's size and the wall time of one run, start-up included.
mkdir "$work/pages"
write_wine_cards "$work/pages" 30
# shellcheck disable=SC2086 # the glob is meant to expand
set -- $(measure "$binary" --reference "$here/docs/examples/docente.vvv" $(printf '%s/pages/vino-*.vvv' "$work") \
    --pdf "$work/pages.pdf")
printf '30 cards --pdf: wall %.3f s, peak RSS %.1f MiB, %d bytes for %d pages\n' "$1" "$(echo "$2" | awk '{ print $1 / 1024 }')" \
    "$(wc -c < "$work/pages.pdf")" "$(pdfinfo "$work/pages.pdf" | awk '/^Pages:/ { print $2 }')"
