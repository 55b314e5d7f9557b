#!/bin/sh
# Builds the Debian package of this build and checks it: the programs and the
# desktop files are in it under /usr, and its Depends names the package of
# every library a program links directly, each one installed here, plus the
# chart's font.
# usage: check-package.sh BUILD-DIR WORK-DIR
set -eu
build=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" > "$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; exit 1; }
set -- "$work"/nettarin_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "expected one nettarin_*.deb in $work, found: $*"
  exit 1
fi
deb=$1
status=0

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||' > "$work/contents"
for file in usr/bin/nettarin usr/bin/nettarin-chart usr/share/applications/nettarin.desktop \
    usr/share/mime/packages/nettarin.xml usr/share/icons/hicolor/48x48/apps/nettarin.png \
    usr/share/icons/hicolor/scalable/apps/nettarin.svg usr/share/man/man1/nettarin.1.gz; do
  grep -qx "$file" "$work/contents" || { echo "missing from the package: /$file"; status=1; }
done
if grep -q '^usr/local/' "$work/contents"; then
  echo "the package installs under /usr/local"
  status=1
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package names in Depends, one a line, without versions.
echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$' | sort -u > "$work/depends"

mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
for program in "$work"/unpacked/usr/bin/*; do
  # Where the loader finds each library, as ldd tells it: ldd is on every
  # user's PATH, unlike ldconfig.
  ldd "$program" > "$work/ldd" || { echo "$(basename "$program"): ldd fails"; status=1; continue; }
  for soname in $(objdump -p "$program" | awk '$1 == "NEEDED" {print $2}'); do
    path=$(awk -v so="$soname" '$1 == so && $2 == "=>" && $3 ~ /^\// {print $3; exit}' "$work/ldd")
    [ -n "$path" ] || { echo "$(basename "$program"): $soname not found on this machine"; status=1; continue; }
    # dpkg knows a library by one of its names, with or without /usr.
    owner=
    for candidate in "$path" "$(readlink -f "$path")" "/usr$path" "${path#/usr}"; do
      owner=$(dpkg -S "$candidate" 2>/dev/null | head -n 1) && [ -n "$owner" ] && break
    done
    owner=${owner%%:*}
    if [ -z "$owner" ] || ! grep -qx "$owner" "$work/depends"; then
      echo "$(basename "$program") links $soname (package '${owner}'), which Depends does not name"
      status=1
    fi
  done
done
grep -qx fonts-liberation2 "$work/depends" || { echo "Depends lacks fonts-liberation2"; status=1; }

# A name that an installed package provides (Qt's "-abi" names) counts as
# installed.
dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null | grep '^install ok installed|' | cut -d'|' -f2 |
  tr ',' '\n' | sed 's/ *(.*//; s/^ *//' | grep -v '^$' | sort -u > "$work/provided"
while read -r package; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    grep -qx "$package" "$work/provided" || {
    echo "Depends names $package, which is not an installed package"; status=1; }
done < "$work/depends"

echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
exit $status
