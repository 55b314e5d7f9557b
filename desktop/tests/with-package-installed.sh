#!/bin/sh
# Runs COMMAND as on a machine where Nettarin's package is installed: in a
# mount namespace of its own, /usr/share/mime and /usr/share/applications are
# copies of the machine's with the installed tree's file types and menu entry
# added. Exits 77 (skipped) where such a namespace cannot be made.
# usage: with-package-installed.sh PREFIX-DIR WORK-DIR WINE-CARD COMMAND...
set -eu
tree=$1 work=$2 card=$3
shift 3
if [ ! -d /usr/share/mime ] || [ ! -d /usr/share/applications ] \
    || ! unshare --user --map-root-user --mount true 2>/dev/null; then
  echo "no system file types to stand in for, or no user and mount namespace here"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
cp -r /usr/share/mime "$work/mime"
cp "$tree/share/mime/packages/nettarin.xml" "$work/mime/packages/"
update-mime-database "$work/mime"
cp -r /usr/share/applications "$work/applications"
cp "$tree/share/applications/nettarin.desktop" "$work/applications/"
update-desktop-database "$work/applications"

exec unshare --user --map-root-user --mount sh -c '
  set -eu
  mount --bind "$1/mime" /usr/share/mime
  mount --bind "$1/applications" /usr/share/applications
  # The stand-in is in place: to the machine, a wine card is ours.
  type=$(XDG_DATA_HOME="$1/none" XDG_DATA_DIRS=/usr/share mimetype --brief "$2")
  [ "$type" = application/x-nettarin-wine ] || { echo "the stand-in install is not seen: $type"; exit 1; }
  shift 2
  exec "$@"' with-package-installed "$work" "$card" "$@"
