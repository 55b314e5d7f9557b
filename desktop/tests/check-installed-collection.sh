#!/bin/sh
# The installed program starts a collection from its command line: it finds
# the tasting room's library where installing put it, and the class's folder
# gets its session file.
# usage: check-installed-collection.sh PREFIX-DIR
set -eu
tree=$1
work=$(mktemp -d)
pid=
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
# A running folder of its own: no other window takes the launch over.
XDG_RUNTIME_DIR=$work/run HOME=$work QT_QPA_PLATFORM=offscreen \
  "$tree/bin/nettarin" --collect "$work/classe" --bind 127.0.0.1 --port 0 >"$work/output" 2>&1 &
pid=$!
tries=0
while [ $tries -lt 200 ]; do
  if [ -f "$work/classe/.nettarin-raccolta.json" ]; then
    exit 0
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    break
  fi
  sleep 0.1
  tries=$((tries + 1))
done
echo "the installed program started no collection in $work/classe"
cat "$work/output"
exit 1
