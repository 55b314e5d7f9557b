#!/bin/sh
# Runs the examples of the README's "Charts from the command line" section as
# written, from a copy of the repository's layout, and checks that every file
# they name with -o is there and is what its extension says.
#
# usage: readme_examples.sh README.md SOURCE_DIR BUILD_DIR
# A README without the section fails: a renamed heading must not silently
# turn the check off.
set -eu

readme=$1
source_dir=$2
build_dir=$3
section='## Charts from the command line'

if [ ! -f "$readme" ] || ! grep -qx "$section" "$readme"; then
    echo "FAILED: $readme has no '$section' section"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The shell blocks of the section and its subsections, in order, up to the
# next heading of the section's level.
awk -v section="$section" '
    $0 == section { inside = 1; next }
    inside && !block && (/^# / || /^## /) { inside = 0 }
    inside && /^```/ { block = !block; next }
    inside && block { print }
' "$readme" > "$work/examples.sh"

if [ ! -s "$work/examples.sh" ]; then
    echo "the '$section' section has no examples"
    exit 1
fi

# The layout the examples expect: the build folder and docs/ at the top.
mkdir "$work/repo"
ln -s "$build_dir" "$work/repo/build"
ln -s "$source_dir/docs" "$work/repo/docs"

echo "--- running, in a copy of the repository's top folder:"
cat "$work/examples.sh"
(cd "$work/repo" && sh -eu "$work/examples.sh")

outputs=$(tr ' ' '\n' < "$work/examples.sh" | awk 'previous == "-o" { print } { previous = $0 }')
if [ -z "$outputs" ]; then
    echo "the examples write no file with -o"
    exit 1
fi
status=0
for out in $outputs; do
    file="$work/repo/$out"
    case "$out" in
        *.png) magic=$(od -An -c -N4 "$file" 2>/dev/null | tr -d ' '); want='211PNG' ;;
        *.svg) magic=$(grep -c '<svg' "$file" 2>/dev/null || true); want=1 ;;
        *.pdf) magic=$(head -c 5 "$file" 2>/dev/null); want='%PDF-' ;;
        *) magic=unknown; want='.png, .svg or .pdf' ;;
    esac
    if [ "$magic" = "$want" ]; then
        echo "ok: $out"
    else
        echo "FAILED: $out: expected $want, found '$magic'"
        status=1
    fi
done
exit $status
