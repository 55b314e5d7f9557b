#!/bin/sh
# Makes the README's screenshot: the program with the sample cards loaded and
# the evaluation window opened from its "valutazione" link, in a private X
# server, cropped to the two windows.
# usage: sh docs/make-screenshot.sh PATH/TO/nettarin [OUT.png]
set -eu
program=$(readlink -f "$1")
docs=$(cd "$(dirname "$0")" && pwd)
out=${2:-$docs/screenshot.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/shoot.sh" <<'END'
set -eu
program=$1 docs=$2 work=$3
openbox &
wm=$!
sleep 1
"$program" "$docs/examples/rosso.vvv" "$docs/examples/brasato.aaa" &
pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Grafico abbinamento')
sleep 1
# The link sits at the chart's top left corner, the window's own.
xdotool mousemove --window "$main" 20 6 click 1
evaluation=$(timeout 20 xdotool search --sync --onlyvisible --name "^Valutazione dell'abbinamento$")
sleep 1
xdotool mousemove 0 0
sleep 0.5
# Each window's frame, title bar included: the client's place and size from
# xwininfo, widened by the frame extents the window manager sets.
frame() {
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  xwininfo -id "$1" | awk -v extents="$extents" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF }
    END { split(extents, e, " "); print x - e[1], y - e[3], x + w + e[2], y + h + e[4] }'
}
set -- $(frame "$main") $(frame "$evaluation")
import -window root "$work/screen.png"
kill "$pid" "$wm"
# Both windows on white, cropped to the box around them.
left=$1 top=$2 right=$3 bottom=$4
[ "$5" -lt "$left" ] && left=$5
[ "$6" -lt "$top" ] && top=$6
[ "$7" -gt "$right" ] && right=$7
[ "$8" -gt "$bottom" ] && bottom=$8
convert -size "$((right - left))x$((bottom - top))" xc:white \
  \( "$work/screen.png" -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" +repage \) -geometry "+$(($1 - left))+$(($2 - top))" -composite \
  \( "$work/screen.png" -crop "$(($7 - $5))x$(($8 - $6))+$5+$6" +repage \) -geometry "+$(($5 - left))+$(($6 - top))" -composite \
  -strip +dither -colors 256 "PNG8:$work/shot.png"
END

env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" sh "$work/shoot.sh" "$program" "$docs" "$work"
cp "$work/shot.png" "$out"
echo "saved $out ($(stat -c %s "$out") bytes)"
