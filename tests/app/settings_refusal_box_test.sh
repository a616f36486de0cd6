#!/usr/bin/env bash
# The real program under Xvfb with a settings file it refuses: started from a menu it has no
# terminal, so besides standard error it says so in a box captioned with its title, opens no
# window, and ends with status 2 once the box is closed. Usage: settings_refusal_box_test.sh PROJECT1
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
program=$1
dir=$(mktemp -d)
xvfb= app=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$dir"' EXIT
# libdbus, which Qt's xcb platform loads, leaves a buffer of its own unfreed at exit.
echo 'leak:libdbus-1.so' >"$dir/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$dir/lsan.supp
mkdir -p "$dir/config/AuthenticateClient"
printf '[Service]\nTargetNamespace = urn:x/\n' >"$dir/config/AuthenticateClient/settings.ini"

start_xvfb "$dir"
XDG_CONFIG_HOME=$dir/config QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>"$dir/stderr" &
app=$!
# The box, captioned with the program's title; Qt's hidden leader window has that name too.
box=
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --name '^Project1$' 2>/dev/null | head -1) && break
  sleep 0.1
done
[[ -n $box ]] || { echo "no box appeared within 10 s"; cat "$dir/stderr"; exit 1; }
! xdotool search --name 'Web Service' >/dev/null 2>&1 || { echo "the window opened"; exit 1; }
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { echo "the program still runs 10 s after OK"; exit 1; }
status=0
wait "$app" || status=$?
app=
[[ $status -eq 2 ]] || { echo "status $status"; exit 1; }
grep -q "^Project1: $dir/config/AuthenticateClient/settings.ini, line 2: " "$dir/stderr" ||
  { cat "$dir/stderr"; exit 1; }
