#!/usr/bin/env bash
# Takes a picture of the real window under Xvfb: scripts/screenshot.sh OUT.png [AUTHID [ARGS...]]
# With AUTHID, types it into the input field and clicks the button first. ARGS go to Project1.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xvfb.sh
[[ $# -ge 1 ]] || { echo "usage: scripts/screenshot.sh OUT.png [AUTHID [ARGS...]]" >&2; exit 2; }
out=$1; shift
authid=${1-}; [[ $# -gt 0 ]] && shift
dir=$(mktemp -d)
xvfb= app=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$dir"' EXIT

start_xvfb "$dir"
"${BUILD_DIR:-build}/src/app/Project1" "$@" 2>/dev/null &
app=$!
wait_for_window 'Web Service' >/dev/null
if [[ -n $authid ]]; then
  xdotool mousemove 497 277 click 1 type --delay 20 "$authid"  # into Edit5
  xdotool mousemove 462 307 click 1                            # Button1
  sleep 3
fi
sleep 0.5
xwd -root -silent | xwdtopnm 2>/dev/null |
  pnmcut -left 297 -top 259 -width 319 -height 201 | pnmtopng > "$out"
