#!/usr/bin/env bash
# userauth.exe and Project1.exe under Wine, end to end: against the real ASP.NET demo service on
# loopback, a stand-in that answers in GBK, a refused port, HTTPS with a test CA and the user's
# system proxy; the window
# on Xvfb, read through the clipboard, with a screenshot (docs/window-call-windows.png when
# SCREENSHOT names it). Runs in the Wine prefix the caller made (scripts/windows/test.sh).
# Then the installer INSTALLER: a silent install, its shortcut, its uninstaller
# (scripts/windows/installer_test.sh).
# Usage: programs_test.sh DIST_FOLDER INSTALLER
set -euo pipefail
cd "$(dirname "$0")/../.."
dist=$(cd "$1" && pwd)
installer=$(realpath "$2")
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
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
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

# Waits (60 s at most: a loaded machine starts Wine's server and desktop slowly) for the window
# captioned $1 and sets `window` and its client area's X, Y.
await_window() {
  window=
  for _ in $(seq 600); do
    window=$(xdotool search --name "$1" 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.1
  done
  [[ -n $window ]] || { echo "FAILED: no window «$1» appeared in 60 s"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT of the client area
  xdotool windowfocus --sync "$window"
  return 0
}
window_env=()  # an environment for the next windows (env NAME=VALUE...)
start_window() {  # starts Project1.exe with the arguments given and waits for its window
  "${window_env[@]}" "$WINE" "$dist/Project1.exe" "$@" >/dev/null 2>&1 &
  disown  # ended with the prefix's server (end_windows)
  await_window 'Web Service'
}
end_windows() { timeout 30 "$WINESERVER" -k 2>/dev/null || true; }
scale=100  # the window's scale in per cent (its DPI against 96)
click() {  # at a field's place, given at 96 DPI
  xdotool mousemove $((X + $1 * scale / 100)) $((Y + $2 * scale / 100)) click 1
  sleep 0.3
}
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
box= box_text=
fault_box() {  # calls for a fault; sets `box` (its message box) and `box_text` (as Ctrl+C copies it)
  call fault
  box=$(xdotool search --name '^Project1$' 2>/dev/null | head -1 || true)
  box_text=
  [[ -n $box ]] || return 0
  printf none | xclip -i -selection clipboard
  xdotool windowfocus "$box"
  sleep 0.3
  xdotool key ctrl+c  # a message box copies its title, text and buttons
  sleep 0.5
  box_text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
  return 0
}

echo "Project1.exe under Wine on Xvfb against $url"
start_window --wsdl-location "$url" || exit 1
check "the caption" '"调用C#的Web Service"' "$(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME)"

call 10001
check "a call: Edit3 holds the user's name" "张三" "$(field 200 138)"
check "a call: Edit4 holds the identity number" "110101199003070011" "$(field 200 170)"
call "$echo_text"
check "the CJK echo pasted into Edit5 comes back in Edit4" "$echo_text" "$(field 200 170)"
call 10001
xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left "$X" -top "$Y" -width 319 -height 201 |
  pnmtopng >"$work/window.png"
[[ -n ${SCREENSHOT:-} ]] && cp "$work/window.png" "$SCREENSHOT"

fault_box
check "a fault: a message box with the program's title" "Project1" \
  "$(LC_ALL=C.UTF-8 xprop -id "${box:-0}" _NET_WM_NAME 2>/dev/null || true)"
check "a fault: the box shows the fault's text" "认证服务暂时不可用。" "$box_text"
end_windows

echo "What Windows reads of the programs: subsystem, icon, version information, manifest"
for program in Project1 userauth; do
  resources=$(wrestool -l "$dist/$program.exe" 2>&1 || true)
  for type in 14 16 24; do  # the icon group, the version information, the manifest
    check "$program.exe holds resources of type $type" "--type=$type " "$resources"
  done
  check "$program.exe: its version information" "ProductVersion 1.0.0" \
    "$(wrestool -x --raw --type=16 "$dist/$program.exe" | strings -el | paste -sd' ')"
done
check "Project1.exe is a window program" "(Windows GUI)" \
  "$(x86_64-w64-mingw32-objdump -p "$dist/Project1.exe" | grep '^Subsystem')"
check "userauth.exe is a console program" "(Windows CUI)" \
  "$(x86_64-w64-mingw32-objdump -p "$dist/userauth.exe" | grep '^Subsystem')"
check "the manifest: per-monitor DPI awareness" "PerMonitorV2" \
  "$(wrestool -x --raw --type=24 "$dist/Project1.exe")"
check "the window program still writes to the caller's standard output" "Project1 1.0.0" \
  "$(timeout 60 "$WINE" "$dist/Project1.exe" --version 2>&1)"

echo "The window's command line in UTF-16: names outside the ANSI code page"
cjk="$work/测试 服务"
mkdir -p "$cjk"
printf 'no certificate\n' >"$cjk/张三.pem"
check "a CA file under a CJK folder is opened and named" "$cjk/张三.pem\" holds no PEM certificate" \
  "$(timeout 60 "$WINE" "$dist/Project1.exe" --ca-file "$cjk/张三.pem" 2>&1)"
curl -sf "$url" -o "$cjk/Authenticate.wsdl"
start_window --wsdl-location "$cjk/Authenticate.wsdl" || exit 1
call 10001
check "a call with the WSDL file of a CJK folder" "张三" "$(field 200 138)"
end_windows

# The CA file adds to the Windows store: a server whose CA is in the user's ROOT store (written
# as Windows keeps it in the registry: the certificate's SHA-1 as the key, a property blob)
# verifies while the CA file names another CA.
add_root_certificate() {  # add_root_certificate PEM
  local thumbprint blob
  thumbprint=$(openssl x509 -in "$1" -noout -fingerprint -sha1 | sed 's/.*=//; s/://g')
  blob=$(openssl x509 -in "$1" -outform DER | python3 -c 'import struct, sys
der = sys.stdin.buffer.read()
print((struct.pack("<III", 32, 1, len(der)) + der).hex())')
  "$WINE" reg add "HKCU\\Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\$thumbprint" \
    /v Blob /t REG_BINARY /d "$blob" /f >/dev/null 2>&1
  return 0
}
add_root_certificate "$work/tls/cert.pem"
check "HTTPS: a CA in the Windows store verifies beside another CA file" \
  "URL:http://localhost/Authenticate.asmx" \
  "$(userauth --wsdl-location "$tls_url" --ca-file "$work/tls/other.pem" 1)"
check "HTTPS: the CA file still verifies beside the store" \
  "URL:http://localhost/Authenticate.asmx" \
  "$(userauth --wsdl-location "$tls_url" --ca-file "$work/tls/cert.pem" 1)"

echo "The window in a Chinese session: Qt's own texts in Chinese"
localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8" 2>/dev/null || mkdir -p "$work/locale"
window_env=(env LOCPATH="$work/locale" LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8)
start_window --wsdl-location "$url" || exit 1
fault_box
check "a fault's box in a Chinese session: its button is 确定" "确定" "$box_text"
end_windows
window_env=()

# The labels at 120, 144 and 192 DPI: the window grows with the fonts (a screenshot of each, in
# SCREENSHOT_DIR when it names a folder).
for dpi in 120 144 192; do
  "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
  end_windows
  scale=$((dpi * 100 / 96))
  start_window --wsdl-location "$url" || exit 1
  # Qt rounds the scaled size up or down by a pixel.
  scaled=$((319 * dpi / 96))x$((201 * dpi / 96))
  (((WIDTH - 319 * dpi / 96) ** 2 <= 4 && (HEIGHT - 201 * dpi / 96) ** 2 <= 4)) &&
    scaled=${WIDTH}x${HEIGHT}
  check "at $dpi DPI the window is scaled" "$scaled" "${WIDTH}x${HEIGHT}"
  call 10001
  xwd -root -silent | xwdtopnm 2>/dev/null |
    pnmcut -left "$X" -top "$Y" -width "$WIDTH" -height "$HEIGHT" | pnmtopng >"$work/window-$dpi.png"
  [[ -n ${SCREENSHOT_DIR:-} ]] && cp "$work/window-$dpi.png" "$SCREENSHOT_DIR/window-windows-$dpi-dpi.png"
  end_windows
done
"$WINE" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
scale=100

source scripts/windows/installer_test.sh
[[ $failures -eq 0 ]] || { echo "$failures end-to-end checks failed"; exit 1; }
echo "Programs under Wine: every check passed"
