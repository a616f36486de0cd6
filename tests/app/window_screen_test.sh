#!/usr/bin/env bash
# The real window, under Xvfb on a 1280x800 screen: scaled by 2 it is kept inside the screen
# (its designed place would put it half off), and Qt's own options reach Qt: -geometry places
# it, --style=fusion and -reverse are taken. Usage: window_screen_test.sh PROJECT1
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
program=$1
dir=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$dir"' EXIT
start_xvfb "$dir" 1280x800

# Prints "X Y WIDTH HEIGHT" of the window of process $1, in the screen's pixels, once it is
# shown; fails after 10 s. The window is looked up by its process, as a window of the one before
# may not be gone yet.
geometry_of_window() {
  local window info
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$1" --name 'Web Service' 2>/dev/null | head -1) &&
      info=$(xwininfo -id "$window" 2>/dev/null) && [[ $info == *"Map State: IsViewable"* ]] &&
      break
    info=
    sleep 0.1
  done
  [[ -n $info ]] || { echo "no window of process $1 was shown within 10 s" >&2; return 1; }
  awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2} /Width/ {w=$2}
           /Height/ {h=$2} END {print x+0, y+0, w+0, h+0}' <<<"$info"
}

# run_window ARGS...: starts the window with ARGS, prints its geometry, ends it; when no window
# shows, what the program said on stderr.
run_window() {
  local status=0
  "$program" "$@" >/dev/null 2>"$dir/stderr" &
  app=$!
  geometry_of_window $app || { status=$?; cat "$dir/stderr" >&2; }
  kill $app
  wait $app 2>/dev/null || true
  return $status
}

geometry=$(QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 run_window)
read -r x y w h <<<"$geometry"
echo "scaled by 2: at $x,$y, $w x $h"
((w > 600 && h > 380)) || { echo "the window is not scaled: $w x $h"; exit 1; }
((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 800)) || { echo "off the screen"; exit 1; }

geometry=$(QT_QPA_PLATFORM=xcb run_window)
read -r x y w h <<<"$geometry"
[[ "$x $y" == "297 259" ]] || { echo "unscaled, the window is at $x,$y, not where designed"; exit 1; }

geometry=$(run_window -platform xcb -geometry +40+30 --style=fusion -reverse)
read -r x y w h <<<"$geometry"
[[ "$x $y" == "40 30" ]] || { echo "-geometry +40+30 put the window at $x,$y"; exit 1; }
