#!/usr/bin/env bash
# The real window, under Xvfb: the window system shows exactly its designed caption, its class
# is the program's title, and it has its icon. Usage: window_caption_test.sh PROJECT1
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
program=$1
dir=$(mktemp -d)
xvfb= app=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$dir"' EXIT

start_xvfb "$dir"
QT_QPA_PLATFORM=xcb "$program" 2>/dev/null &
app=$!
window=$(wait_for_window 'Web Service')

# xprop writes bytes above 127 as octal escapes unless its locale is UTF-8.
name=$(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME)
expected='_NET_WM_NAME(UTF8_STRING) = "调用C#的Web Service"'
[[ $name == "$expected" ]] || { echo "caption: $name"; exit 1; }
class=$(xprop -id "$window" WM_CLASS)
[[ $class == 'WM_CLASS(STRING) = "Project1", "Project1"' ]] || { echo "class: $class"; exit 1; }
# The window carries its own icon in every size rendered at build time.
icons=$(xprop -len 1000000 -id "$window" _NET_WM_ICON | grep -ao 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
expected='Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (128 x 128) Icon (256 x 256) '
[[ $icons == "$expected" ]] || { echo "icons: $icons"; exit 1; }
