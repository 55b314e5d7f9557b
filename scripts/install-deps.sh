#!/usr/bin/env bash
# Installs the Debian packages Nettarin needs to build, test and run.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-translations-l10n
  qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
  libgl-dev zlib1g-dev libxlsxwriter-dev
  libgtest-dev googletest libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth xdotool imagemagick x11-utils openbox xclip
  poppler-utils librsvg2-bin zbar-tools
  clang libclang-rt-14-dev clang-format clang-tidy
  python3 passwd util-linux mount
  at-spi2-core python3-pyatspi dbus
  chromium chromium-driver python3-selenium
  desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
  dpkg-dev binutils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -qq
$sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
