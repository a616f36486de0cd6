#!/usr/bin/env bash
# Takes a picture of the login dialog under Xvfb, in a Chinese locale (LANG_SHOWN to choose
# another): scripts/screenshot-login.sh OUT.png. The window is pointed at a loopback server that
# demands a Basic login (tests/support/auth_server.py); a click on 调用 brings the dialog up.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xvfb.sh
[[ $# -eq 1 ]] || { echo "usage: scripts/screenshot-login.sh OUT.png" >&2; exit 2; }
out=$1
dir=$(mktemp -d)
server= xvfb= app=
trap 'kill $app $xvfb $server 2>/dev/null || true; rm -rf "$dir"' EXIT

python3 tests/support/auth_server.py Basic user secret "Staff intranet" 60 >"$dir/port" &
server=$!
for _ in $(seq 100); do [[ -s $dir/port ]] && break; sleep 0.1; done
[[ -s $dir/port ]] || { echo "screenshot-login: the login server did not start within 10 s" >&2; exit 1; }
start_xvfb "$dir"
LANG=${LANG_SHOWN:-zh_CN.UTF-8} LC_ALL= "${BUILD_DIR:-build}/src/app/Project1" \
  --wsdl-location "http://127.0.0.1:$(head -1 "$dir/port")/Authenticate.asmx?wsdl" 2>/dev/null &
app=$!
wait_for_window 'Web Service' >/dev/null
xdotool mousemove 462 307 click 1 # Button1
dialog=
for _ in $(seq 100); do
  dialog=$(xdotool search --onlyvisible --name '^Project1$' 2>/dev/null | head -1) && [[ -n $dialog ]] && break
  sleep 0.1
done
[[ -n $dialog ]] || { echo "screenshot-login: no login dialog appeared within 10 s" >&2; exit 1; }
sleep 0.5
xwd -id "$dialog" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out"
