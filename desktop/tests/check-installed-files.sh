#!/bin/sh
# The installed tree holds exactly the expected files, and the programs are
# executable.
# usage: check-installed-files.sh PREFIX-DIR EXPECTED-LIST [EXTRA-FILE...]
set -eu
tree=$1 list=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{ cat "$list"; for extra in "$@"; do echo "$extra"; done; } | LC_ALL=C sort > "$work/expected"
(cd "$tree" && find . ! -type d | sed 's|^\./||') | LC_ALL=C sort > "$work/found"
if ! diff -u "$work/expected" "$work/found"; then
  echo "the installed files differ from $list (- expected, + found)"
  exit 1
fi

status=0
for program in "$tree"/bin/*; do
  if [ ! -f "$program" ] || [ ! -x "$program" ]; then
    echo "not an executable file: $program"
    status=1
  fi
done
for file in $(grep -v '^bin/' "$work/expected"); do
  if [ -x "$tree/$file" ]; then
    echo "a data file is executable: $file"
    status=1
  fi
done
exit $status
