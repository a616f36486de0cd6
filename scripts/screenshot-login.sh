#!/usr/bin/env bash
# Takes a picture of the login dialog under Xvfb, in the language of LANG (default zh_CN.UTF-8):
# scripts/screenshot-login.sh OUT.png. The window is pointed at a loopback server that demands
# a Basic login (tests/support/auth_server.py); a click on 调用 brings the dialog up.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$1
display=:$((90 + RANDOM % 100))
server= xvfb= app=
trap 'kill $app $xvfb $server 2>/dev/null || true; rm -f "$ports"' EXIT
ports=$(mktemp)
python3 tests/support/auth_server.py Basic user secret "Staff intranet" 60 >"$ports" &
server=$!
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp &
xvfb=$!
for _ in $(seq 50); do [[ -s $ports ]] && break; sleep 0.1; done
[[ -s $ports ]] || { echo "screenshot-login: the login server did not start" >&2; exit 1; }
sleep 1
DISPLAY=$display LANG=${LANG_SHOWN:-zh_CN.UTF-8} LC_ALL= "${BUILD_DIR:-build}/src/app/Project1" \
  --wsdl-location "http://127.0.0.1:$(head -1 "$ports")/Authenticate.asmx?wsdl" 2>/dev/null &
app=$!
for _ in $(seq 50); do
  window=$(DISPLAY=$display xdotool search --name 'Web Service' 2>/dev/null | head -1) && [[ -n $window ]] && break
  sleep 0.2
done
DISPLAY=$display xdotool mousemove 462 307 click 1 # Button1
dialog=
for _ in $(seq 50); do
  dialog=$(DISPLAY=$display xdotool search --onlyvisible --name '^Project1$' 2>/dev/null | head -1) && [[ -n $dialog ]] && break
  sleep 0.2
done
[[ -n $dialog ]] || { echo "screenshot-login: no login dialog appeared" >&2; exit 1; }
sleep 0.5
DISPLAY=$display xwd -id "$dialog" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out"
