#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what desktops read: the entry passes
# desktop-file-validate without a word, the AppStream metainfo passes appstreamcli, and the icon
# is there in each size. Usage: desktop_install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/org.example.AuthenticateClient.desktop
said=$(desktop-file-validate "$entry" 2>&1) || { echo "$said"; exit 1; }
[[ -z $said ]] || { echo "desktop-file-validate: $said"; exit 1; }
appstreamcli validate --no-net "$prefix/share/metainfo/org.example.AuthenticateClient.metainfo.xml" ||
  { echo "appstreamcli refused the metainfo"; exit 1; }
[[ -x $prefix/bin/Project1 ]] || { echo "no program in $prefix/bin"; exit 1; }
[[ -s $prefix/share/icons/hicolor/scalable/apps/Project1.svg ]] || { echo "no SVG icon"; exit 1; }

# A PNG's width and height are the two big-endian words after its IHDR tag.
for size in 16 32 48 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/Project1.png
  [[ -s $png ]] || { echo "no icon $png"; exit 1; }
  got=$(python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")
  [[ $got == "${size}x${size}" ]] || { echo "$png is $got"; exit 1; }
done
echo "desktop entry, metainfo and icons in place"
