#!/usr/bin/env bash
# The real window, under Xvfb on a 1280x800 screen: scaled by 2 it is kept inside the screen
# (its designed place would put it half off), and Qt's own options reach Qt: -geometry places
# it, --style=fusion and -reverse are taken. Usage: window_screen_test.sh PROJECT1
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
program=$1
dir=$(mktemp -d)
xvfb= app=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$dir"' EXIT
start_xvfb "$dir" 1280x800

# Prints "X Y WIDTH HEIGHT" of the window, in the screen's pixels, once it is shown.
geometry_of_window() {
  local window info
  window=$(wait_for_window 'Web Service')
  for _ in $(seq 50); do
    info=$(xwininfo -id "$window")
    [[ $info == *"Map State: IsViewable"* ]] && break
    sleep 0.1
  done
  awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2} /Width/ {w=$2}
           /Height/ {h=$2} END {print x+0, y+0, w+0, h+0}' <<<"$info"
}

# run_window ARGS...: starts the window with ARGS, prints its geometry, ends it.
run_window() {
  "$program" "$@" 2>"$dir/stderr" &
  app=$!
  geometry_of_window
  kill $app
  wait $app 2>/dev/null || true
  app=
}

read -r x y w h < <(QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 run_window)
echo "scaled by 2: at $x,$y, $w x $h"
((w > 600 && h > 380)) || { echo "the window is not scaled: $w x $h"; exit 1; }
((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 800)) || { echo "off the screen"; exit 1; }

read -r x y w h < <(QT_QPA_PLATFORM=xcb run_window)
[[ "$x $y" == "297 259" ]] || { echo "unscaled, the window is at $x,$y, not where designed"; exit 1; }

read -r x y w h < <(run_window -platform xcb -geometry +40+30 --style=fusion -reverse)
[[ "$x $y" == "40 30" ]] || { echo "-geometry +40+30 put the window at $x,$y"; exit 1; }
