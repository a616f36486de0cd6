#!/usr/bin/env bash
# Cross-builds the program, the command-line client and the tests for 64-bit Windows into
# build-windows/ (or $BUILD_DIR), building the Windows libraries first when they are not cached.
# Arguments go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build-windows}

# The base packages, and the cross compiler, Wine (the build runs the tests it finds under it),
# dpkg-dev (apt-get source unpacks the libraries' sources with it), NSIS, zip and osslsigncode
# (the installer, the zip and their signing) and icoutils (wrestool, for the test of the
# programs' resources).
scripts/setup.sh g++-mingw-w64-x86-64-posix wine64 fonts-wine dpkg-dev nsis zip osslsigncode   icoutils

mapfile -t prefixes < <(scripts/windows/deps.sh)
[[ ${#prefixes[@]} -eq 5 ]] || { echo "the Windows libraries were not all built" >&2; exit 1; }
prefix_list=$(IFS=';'; echo "${prefixes[*]}")

# The preset windows-cross holds the settings (CMakePresets.json).
AUTH_WINDOWS_PREFIXES=$prefix_list cmake --preset windows-cross -B "$BUILD_DIR" \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "${AUTH_WINDOWS_JOBS:-6}"

# What a user copies to a Windows desk: each program one stripped, self-contained .exe.
mkdir -p "$BUILD_DIR/dist"
for program in $(find "$BUILD_DIR/src" -maxdepth 3 -name "*.exe"); do
  x86_64-w64-mingw32-strip -o "$BUILD_DIR/dist/$(basename "$program")" "$program"
done
# And for Windows users: the installer and a zip of dist/ (signed when a certificate is given).
scripts/windows/package.sh "$BUILD_DIR" >/dev/null
