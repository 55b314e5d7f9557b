#!/bin/sh
# Runs the examples of a README section about a tool (by default "The
# pairing verdict from the command line") as written, from a copy of the
# repository's layout: each must succeed, the JSON must parse, and the first
# must print the text the section shows.
#
# usage: pair_readme_examples.sh README.md SOURCE_DIR BUILD_DIR [SECTION]
set -eu

readme=$1
source_dir=$2
build_dir=$3
section=${4:-'## The pairing verdict from the command line'}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The section's blocks of one kind ("sh" or "text"), up to the next heading.
blocks() {
    awk -v section="$section" -v kind="$1" '
        $0 == section { inside = 1; next }
        inside && !block && /^#/ { inside = 0 }
        inside && !block && /^```/ { block = 1; wanted = ($0 == "```" kind); next }
        inside && block && /^```/ { block = 0; next }
        inside && block && wanted { print }
    ' "$readme"
}

blocks sh | grep -v '^#' | grep -v '^$' > "$work/commands"
blocks text > "$work/expected"
if [ ! -s "$work/commands" ] || [ ! -s "$work/expected" ]; then
    echo "FAILED: $readme has no '$section' section with commands and the text they print"
    exit 1
fi

mkdir "$work/repo"
ln -s "$build_dir" "$work/repo/build"
ln -s "$source_dir/docs" "$work/repo/docs"

status=0
n=0
while IFS= read -r command; do
    n=$((n + 1))
    echo "--- $command"
    if ! (cd "$work/repo" && sh -eu -c "$command") > "$work/out-$n"; then
        echo "FAILED: the example exited with an error"
        status=1
    fi
    case "$command" in
        *--json*)
            if python3 -m json.tool "$work/out-$n" > /dev/null; then echo "ok: JSON"; else echo "FAILED: not JSON"; status=1; fi ;;
    esac
done < "$work/commands"

if diff -u "$work/expected" "$work/out-1"; then
    echo "ok: the first example prints what the README shows"
else
    echo "FAILED: the first example's output differs from the README"
    status=1
fi
exit $status
