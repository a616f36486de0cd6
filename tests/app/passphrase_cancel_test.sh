#!/usr/bin/env bash
# The real program under Xvfb with a client certificate locked by a passphrase: Cancel in the
# passphrase dialog ends it with status 1 and one line on stderr saying why.
# Usage: passphrase_cancel_test.sh PROJECT1
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
program=$1
dir=$(mktemp -d)
xvfb= app=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$dir"' EXIT
# The program ends by itself here, under LeakSanitizer too: libdbus, which Qt's xcb platform
# loads, leaves a buffer of its own unfreed at exit.
echo 'leak:libdbus-1.so' >"$dir/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$dir/lsan.supp

openssl req -x509 -newkey rsa:2048 -passout pass:secret -keyout "$dir/key.pem" -subj /CN=me \
  -days 1 -out "$dir/cert.pem" 2>/dev/null
cat "$dir/cert.pem" "$dir/key.pem" >"$dir/me.pem"

start_xvfb "$dir"
QT_QPA_PLATFORM=xcb LC_ALL=C "$program" --client-cert "$dir/me.pem" 2>"$dir/err" &
app=$!
# The dialog, captioned with the program's title; Qt's hidden leader window has that name too.
dialog=
for _ in $(seq 100); do
  dialog=$(xdotool search --onlyvisible --name '^Project1$' 2>/dev/null | head -1) && break
  sleep 0.1
done
[[ -n $dialog ]] || { echo "no passphrase dialog appeared within 10 s"; exit 1; }
xdotool windowfocus --sync "$dialog" key Escape
status=0
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { echo "the program still runs 10 s after Cancel"; exit 1; }
wait "$app" || status=$?
app=
[[ $status -eq 1 ]] || { echo "status $status"; cat "$dir/err"; exit 1; }
expected="Project1: no passphrase was given for the client certificate \"$dir/me.pem\""
[[ $(grep -cFx "$expected" "$dir/err") -eq 1 ]] || { echo "stderr: $(cat "$dir/err")"; exit 1; }
echo "Cancel ended the program with status 1, saying why"
