#!/usr/bin/env bash
# Takes a picture of the real window under Xvfb: scripts/screenshot.sh OUT.png [AUTHID [ARGS...]]
# With AUTHID, types it into the input field and clicks the button first. ARGS go to Project1.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$1; shift
authid=${1-}; [[ $# -gt 0 ]] && shift
display=:$((90 + RANDOM % 100))
app=
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp & xvfb=$!
trap 'kill $app "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display "${BUILD_DIR:-build}/src/app/Project1" "$@" 2>/dev/null & app=$!
for _ in $(seq 50); do
  window=$(DISPLAY=$display xdotool search --name 'Web Service' 2>/dev/null | head -1) && [[ -n $window ]] && break
  sleep 0.2
done
if [[ -n $authid ]]; then
  DISPLAY=$display xdotool mousemove 497 277 click 1 type --delay 20 "$authid"  # into Edit5
  DISPLAY=$display xdotool mousemove 462 307 click 1                            # Button1
  sleep 3
fi
sleep 0.5
DISPLAY=$display xwd -root -silent | xwdtopnm 2>/dev/null |
  pnmcut -left 297 -top 259 -width 319 -height 201 | pnmtopng > "$out"
