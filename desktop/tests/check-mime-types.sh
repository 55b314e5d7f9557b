#!/bin/sh
# With the installed file types and menu entry in a private XDG_DATA_HOME,
# xdg-mime names the card types (by extension, in any letter case) and
# Nettarin as the program that opens them. Before they are there, it does not.
# Nothing installed on the machine counts: the system folders are the test's
# own, holding only the base types of shared-mime-info (BASE-TYPES, by
# default the machine's freedesktop.org.xml), so a Nettarin package installed
# system-wide changes nothing here.
# usage: check-mime-types.sh PREFIX-DIR EXAMPLES-DIR WORK-DIR [BASE-TYPES]
set -eu
tree=$1 examples=$2 work=$3
base=${4:-/usr/share/mime/packages/freedesktop.org.xml}
rm -rf "$work"
mkdir -p "$work/home/.config" "$work/data/mime/packages" "$work/data/applications" "$work/cards" \
  "$work/system/mime/packages" "$work/system/applications" "$work/config"
cp "$base" "$work/system/mime/packages/"
update-mime-database "$work/system/mime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/data"
export XDG_DATA_DIRS="$work/system" XDG_CONFIG_DIRS="$work/config"
unset XDG_CURRENT_DESKTOP KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID DESKTOP_SESSION || true

cp "$examples/rosso.vvv" "$work/cards/rosso.vvv"
cp "$examples/bianco.vvv" "$work/cards/BIANCO.VVV"
cp "$examples/brasato.aaa" "$work/cards/brasato.aaa"
cp "$examples/brasato.aaa" "$work/cards/Brasato.Aaa"
cp "$examples/rosso.vvv" "$work/cards/rosso.txt"

status=0
expect() { # WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "$1: expected '$2', got '$3'"
    status=1
  fi
}

# Without the installed types a card is nothing of ours.
before=$(xdg-mime query filetype "$work/cards/rosso.vvv")
case $before in
  application/x-nettarin-*) echo "rosso.vvv is $before before the types are installed"; exit 1 ;;
esac

cp "$tree/share/mime/packages/nettarin.xml" "$work/data/mime/packages/"
update-mime-database "$work/data/mime"
cp "$tree/share/applications/nettarin.desktop" "$work/data/applications/"
update-desktop-database "$work/data/applications"

for card in rosso.vvv BIANCO.VVV; do
  expect "$card" application/x-nettarin-wine "$(xdg-mime query filetype "$work/cards/$card")"
done
for card in brasato.aaa Brasato.Aaa; do
  expect "$card" application/x-nettarin-food "$(xdg-mime query filetype "$work/cards/$card")"
done
expect rosso.txt text/plain "$(xdg-mime query filetype "$work/cards/rosso.txt")"

for type in application/x-nettarin-wine application/x-nettarin-food; do
  expect "program for $type" nettarin.desktop "$(xdg-mime query default "$type")"
done

# The descriptions a file manager shows.
for pair in "application/x-nettarin-wine:Scheda vino" "application/x-nettarin-food:Scheda alimenti"; do
  type=${pair%%:*} comment=${pair#*:}
  expect "comment of $type" "$comment" \
    "$(sed -n 's|.*<comment>\(.*\)</comment>.*|\1|p' "$work/data/mime/${type}.xml")"
done
exit $status
