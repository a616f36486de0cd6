#!/usr/bin/env bash
# userauth.exe and Project1.exe under Wine, end to end: against the real ASP.NET demo service on
# loopback, a stand-in that answers in GBK, a refused port, HTTPS with a test CA and the user's
# system proxy; the window
# on Xvfb, read through the clipboard, with a screenshot (docs/window-call-windows.png when
# SCREENSHOT names it). Runs in the Wine prefix the caller made (scripts/windows/test.sh).
# Usage: programs_test.sh DIST_FOLDER
set -euo pipefail
cd "$(dirname "$0")/../.."
dist=$(cd "$1" && pwd)
source scripts/windows/wine.sh
work=$(mktemp -d /tmp/authclient-programs.XXXXXX)
xvfb= gbk= tls= failures=0
cleanup() {
  scripts/demo-service.sh stop "$work/demo" >/dev/null 2>&1 || true
  kill $xvfb $gbk $tls 2>/dev/null || true
  rm -rf "$work"
  return 0
}
trap cleanup EXIT

check() {  # check NAME EXPECTED ACTUAL: one line of the report; a mismatch fails the run
  if [[ $3 == *"$2"* ]]; then
    echo "ok: $1"
  else
    echo "FAILED: $1: expected «$2» in «$3»"
    failures=$((failures + 1))
  fi
  return 0
}

# The first line a background server prints (its port), within 30 s.
await_port() {
  for _ in $(seq 300); do [[ -s $1 ]] && { head -n 1 "$1"; return 0; }; sleep 0.1; done
  echo "no port in $1 after 30 s" >&2
  return 1
}

userauth() { timeout 120 "$WINE" "$dist/userauth.exe" "$@" 2>&1 || true; }

# The display first: the first Wine program of the prefix starts Wine's desktop process, and
# windows appear on the display that one found.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
export DISPLAY=:$(await_port "$work/display")
timeout 30 "$WINESERVER" -k 2>/dev/null || true  # a desktop process started before this display
url=$(scripts/demo-service.sh start "$work/demo")
python3 scripts/windows/gbk_service.py 300 tests/wsdl/fixtures/aspnet.wsdl >"$work/gbk.port" &
gbk=$!
gbk_port=$(await_port "$work/gbk.port")
gbk_url="http://127.0.0.1:$gbk_port/Authenticate.asmx?wsdl"

echo "userauth.exe under Wine against $url"
echo_text="a&b<c>'\"é张𠀀"
check "a person" "UserName: 张三" "$(userauth --wsdl-location "$url" 10001)"
check "the echo, read from UTF-16 arguments" "UserID:   $echo_text" \
  "$(userauth --wsdl-location "$url" "$echo_text")"
check "a fault" "Error:    认证服务暂时不可用。" "$(userauth --wsdl-location "$url" fault)"
check "a GBK-declared answer" "UserName: 张三" "$(userauth --wsdl-location "$gbk_url" 1)"
unused_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
check "a refused connection" "Couldn't connect to server" \
  "$(userauth --wsdl-location "http://127.0.0.1:$unused_port/x?wsdl" 1)"

# HTTPS: a test CA named as the CA file is trusted; a certificate of another CA is refused.
mkdir "$work/tls"
(cd "$work/tls" &&
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost \
    -addext subjectAltName=DNS:localhost -keyout key.pem -out cert.pem 2>/dev/null &&
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=other -keyout other.key \
    -out other.pem 2>/dev/null)
python3 - "$work/tls" tests/wsdl/fixtures/aspnet.wsdl >"$work/answer" <<'PY'
import sys
body = open(sys.argv[2], "rb").read()
sys.stdout.buffer.write(b"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n"
                        b"Content-Length: %d\r\n\r\n" % len(body) + body)
PY
python3 tests/support/tls_server.py 120 "$work/answer" "$work/tls/cert.pem" "$work/tls/key.pem" \
  >"$work/tls.port" &
tls=$!
tls_url="https://localhost:$(await_port "$work/tls.port")/Authenticate.asmx?wsdl"
# The WSDL arrives over verified TLS; its address (http://localhost/...) has no server.
check "HTTPS with the test CA as CA file" "URL:http://localhost/Authenticate.asmx" \
  "$(userauth --wsdl-location "$tls_url" --ca-file "$work/tls/cert.pem" 1)"
check "HTTPS with another CA refused" "CertGetCertificateChain trust error" \
  "$(userauth --wsdl-location "$tls_url" --ca-file "$work/tls/other.pem" 1)"

# The user's proxy setting, as Internet Options keep it: the blob DefaultConnectionSettings
# (its flags 3: direct or the proxy; then the proxy and the bypass list). The stand-in serves as
# the proxy: authenticate.example has no address, so only the proxy can answer.
set_system_proxy() {  # set_system_proxy PROXY BYPASS
  local blob
  blob=$(python3 -c 'import struct, sys
proxy, bypass = (a.encode() for a in sys.argv[1:3])
print((struct.pack("<III", 0x46, 1, 3) + struct.pack("<I", len(proxy)) + proxy +
       struct.pack("<I", len(bypass)) + bypass + bytes(36)).hex())' "$1" "$2")
  "$WINE" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings\Connections' \
    /v DefaultConnectionSettings /t REG_BINARY /d "$blob" /f >/dev/null 2>&1
  return 0
}
proxied="http://authenticate.example/Authenticate.asmx?wsdl"
set_system_proxy "127.0.0.1:$gbk_port" "<local>"
check "the system's proxy" "UserName: 张三" "$(userauth --wsdl-location "$proxied" 1)"
set_system_proxy "127.0.0.1:$gbk_port" "*.example;<local>"
check "the system's bypass list" "Could not resolve host: authenticate.example" \
  "$(userauth --wsdl-location "$proxied" 1)"
set_system_proxy "" ""

echo "Project1.exe under Wine on Xvfb against $url"
"$WINE" "$dist/Project1.exe" --wsdl-location "$url" >/dev/null 2>&1 &
disown  # ended with the prefix's server below
window=
for _ in $(seq 300); do
  window=$(xdotool search --name 'Web Service' 2>/dev/null | head -1) && [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "FAILED: no window appeared in 30 s"; exit 1; }
check "the caption" '"调用C#的Web Service"' "$(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME)"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y of the client area
xdotool windowfocus --sync "$window"

click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }  # at a field's place
field() {  # the text of the field at (x, y), copied through the clipboard
  click "$1" "$2"
  xdotool key ctrl+a ctrl+c
  sleep 0.5
  timeout 5 xclip -o -selection clipboard 2>/dev/null || true
}
posts() { grep -c ' POST ' "$work/demo/nginx-access.log" 2>/dev/null || true; }
call() {  # pastes $1 into Edit5, presses the button and waits (60 s at most) for the answer
  local before
  before=$(posts)
  printf '%s' "$1" | xclip -i -selection clipboard
  click 200 18
  xdotool key ctrl+a ctrl+v
  click 165 48
  for _ in $(seq 600); do (($(posts) > before)) && break; sleep 0.1; done
  sleep 1  # the window shows the answer
  return 0
}

call 10001
check "a call: Edit3 holds the user's name" "张三" "$(field 200 138)"
check "a call: Edit4 holds the identity number" "110101199003070011" "$(field 200 170)"
call "$echo_text"
check "the CJK echo pasted into Edit5 comes back in Edit4" "$echo_text" "$(field 200 170)"
call 10001
xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left "$X" -top "$Y" -width 319 -height 201 |
  pnmtopng >"$work/window.png"
[[ -n ${SCREENSHOT:-} ]] && cp "$work/window.png" "$SCREENSHOT"

call fault
box=$(xdotool search --name '^Project1$' 2>/dev/null | head -1 || true)
check "a fault: a message box with the program's title" "Project1" \
  "$(LC_ALL=C.UTF-8 xprop -id "${box:-0}" _NET_WM_NAME 2>/dev/null || true)"
if [[ -n $box ]]; then
  printf none | xclip -i -selection clipboard
  xdotool windowfocus "$box"
  sleep 0.3
  xdotool key ctrl+c  # a message box copies its title and text
  sleep 0.5
  check "a fault: the box shows the fault's text" "认证服务暂时不可用。" \
    "$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)"
fi

timeout 30 "$WINESERVER" -k 2>/dev/null || true
[[ $failures -eq 0 ]] || { echo "$failures end-to-end checks failed"; exit 1; }
echo "Programs under Wine: every check passed"
