#!/usr/bin/env bash
# Builds the Windows libraries the program needs from Debian's source packages (libxml2, libcurl
# with Schannel, OpenSSL's libcrypto, GoogleTest, Qt 6, inih) and prints the install folder of
# each, one a line. A library already built for the same source version is reused. Arguments:
# the libraries to build (libxml2 curl openssl gtest qt inih), all six by default.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sources.sh"

configure_libxml2() {
  # No maintainer mode: it would rerun automake, which the unpacked tree does not need.
  "$1/src/configure" --host=x86_64-w64-mingw32 --prefix="$2" --enable-static --disable-shared \
    --disable-maintainer-mode --without-python --without-iconv --without-icu --without-zlib \
    --without-lzma --without-http --without-ftp >/dev/null
  make -j"$WIN_JOBS" >/dev/null
  make install >/dev/null
  return 0
}

configure_curl() {
  # Schannel for TLS and Windows' security layer for logins; no pthreads gives the Win32 resolver.
  "$1/src/configure" --host=x86_64-w64-mingw32 --prefix="$2" --enable-static --disable-shared \
    --with-schannel --disable-pthreads --without-zlib --without-brotli --without-zstd \
    --without-libpsl --without-libidn2 --without-nghttp2 --without-libssh2 --disable-ldap \
    --enable-sspi --disable-manual --disable-docs >/dev/null
  make -j"$WIN_JOBS" -C lib >/dev/null
  make -C lib install >/dev/null
  make -C include install >/dev/null
  return 0
}

configure_openssl() {
  # libcrypto only: the client reads certificate and key files with it; TLS itself is Schannel's.
  perl "$1/src/Configure" mingw64 --cross-compile-prefix=x86_64-w64-mingw32- --prefix="$2" \
    --libdir=lib no-shared no-tests >/dev/null
  make -j"$WIN_JOBS" build_libs >/dev/null
  make install_dev >/dev/null
  return 0
}

configure_gtest() {
  cmake -S "$1/src" -B . -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$2" -DBUILD_GMOCK=ON >/dev/null
  cmake --build . -j "$WIN_JOBS" >/dev/null
  cmake --install . >/dev/null
  return 0
}

configure_qt() {
  # Only what the window uses. Debian's tarball has no wintab (so no tablet events), and Direct2D
  # 1.1 does not link in this version.
  "$1/src/configure" -prefix "$2" -xplatform win32-g++ -qt-host-path /usr -release \
    -static -static-runtime -nomake examples -nomake tests -no-opengl -no-feature-vulkan \
    -no-dbus -no-icu -no-glib -no-pkg-config -no-feature-sql -no-feature-network \
    -no-feature-printsupport -no-feature-concurrent -no-feature-xml -no-zstd \
    -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-harfbuzz -qt-freetype \
    -no-feature-tabletevent -no-feature-direct2d1_1 -- \
    -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
  cmake --build . -j "$WIN_JOBS" >/dev/null
  cmake --install . >/dev/null
  return 0
}

# inih, the settings files' parser: the one C file built as Debian builds it for Linux (its
# defaults, and handlers given the line number, see cmake/Inih.cmake), from the suite named in
# INIH_SUITE, as the mirror answers 404 for bookworm's source of it.
INIH_SUITE=trixie
configure_inih() {
  x86_64-w64-mingw32-gcc-posix -O2 -Wall -DINI_HANDLER_LINENO=1 -c "$1/src/ini.c" -o ini.o
  x86_64-w64-mingw32-ar rcs libinih.a ini.o
  install -D -m 644 libinih.a "$2/lib/libinih.a"
  install -D -m 644 "$1/src/ini.h" "$2/include/ini.h"
  return 0
}

# build_inih: build_cached for inih, with source lists of INIH_SUITE in a folder of their own
# (sources.sh's apt calls read WIN_APT).
build_inih() {
  local WIN_APT=$WIN_CACHE/apt-$INIH_SUITE lock mirror
  mkdir -p "$WIN_APT/lists/partial" "$WIN_APT/cache/archives/partial"
  exec {lock}>"$WIN_APT.lock"
  flock -w 900 "$lock" || { echo "gave up waiting for the $INIH_SUITE source lists" >&2; return 1; }
  mirror=$(python3 "$here/../lib/debian-mirror.py") || return 1
  echo "deb-src $mirror $INIH_SUITE main" >"$WIN_APT/sources.list"
  if [[ -z $(find "$WIN_APT/lists" -maxdepth 1 -type f -name '*Sources*' -mtime -1 -print -quit) ]]
  then
    apt_private apt-get update -qq -o DPkg::Lock::Timeout=600
  fi
  exec {lock}>&-
  build_cached inih libinih
  return 0
}

# build_cached NAME PACKAGE: builds library NAME from source package PACKAGE once per source
# version and recipe (the text of configure_NAME), into a folder named for both.
build_cached() {
  local name=$1 package=$2 version recipe dest work started lock
  version=$(source_version "$package")
  [[ -n $version ]] || { echo "no source package $package in bookworm" >&2; return 1; }
  recipe=$(declare -f "configure_$name" | sha256sum | cut -c1-8)
  dest=$WIN_CACHE/$name-$version-$recipe
  mkdir -p "$WIN_CACHE/build"
  exec {lock}>"$WIN_CACHE/$name.lock"
  flock -w 3600 "$lock" || { echo "gave up after an hour waiting for $name's build" >&2; return 1; }
  if [[ ! -e $dest/.built ]]; then
    started=$(date +%s)
    echo "Building $name $version for Windows" >&2
    work=$(mktemp -d "$WIN_CACHE/build/$name.XXXXXX")
    rm -rf "$dest"
    unpack_source "$package" "$work"
    mkdir "$work/build"
    # The compilers' warnings about the libraries' own code go to the log, shown on failure. The
    # build runs as a job of its own so that `set -e` holds inside it.
    (cd "$work/build" && "configure_$name" "$work" "$dest") 2>"$work/build.log" &
    if ! wait $!; then
      tail -n 40 "$work/build.log" >&2
      echo "building $name for Windows failed; its tree is kept in $work" >&2
      return 1
    fi
    rm -rf "$work"
    touch "$dest/.built"
    echo "Built $name in $(($(date +%s) - started)) s" >&2
  fi
  exec {lock}>&-
  echo "$dest"
  return 0
}

declare -A PACKAGE_OF=([libxml2]=libxml2 [curl]=curl [openssl]=openssl [gtest]=googletest
  [qt]=qt6-base [inih]=libinih)
mkdir -p "$WIN_CACHE"
refresh_source_lists
for name in "${@:-libxml2 curl openssl gtest qt inih}"; do
  for one in $name; do
    [[ -n ${PACKAGE_OF[$one]:-} ]] || { echo "unknown library: $one" >&2; exit 2; }
    if [[ $one == inih ]]; then build_inih; else build_cached "$one" "${PACKAGE_OF[$one]}"; fi
  done
done
