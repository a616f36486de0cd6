#!/usr/bin/env bash
# Makes the program's icons anew from src/app/desktop/Project1.svg: the PNGs the menus and the
# window use and the Windows icon Project1.ico (16 to 256 px; the 128 and 256 px images kept as PNG, as
# Windows reads it). The build takes them from the tree, so only a changed SVG needs this script
# (and rsvg-convert and icotool: Debian's librsvg2-bin and icoutils).
set -euo pipefail
cd "$(dirname "$0")/../../src/app/desktop"
mkdir -p icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w $size -h $size -o "$work/$size.png" Project1.svg
done
for size in 16 32 48 128 256; do cp "$work/$size.png" "icons/Project1-$size.png"; done
icotool -c -o Project1.ico "$work"/{16,24,32,48,64}.png -r "$work/128.png" -r "$work/256.png"
