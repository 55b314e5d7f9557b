#!/usr/bin/env bash
# Starts the program, or explains how when there is no display to show it on.
set -euo pipefail
build_dir=${1:-build}
program="$build_dir/app/nettarin"
if [ ! -x "$program" ]; then
  program="$build_dir/tools/nettarin-chart"
  echo "The window is not built yet; rendering a demo chart to demo-chart.png instead."
  exec "$program" -o demo-chart.png
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Nettarin needs a graphical display and none was found; run it under a virtual one with: xvfb-run -s '-screen 0 1280x800x24' $program" >&2
  exit 1
fi
exec "$program"
