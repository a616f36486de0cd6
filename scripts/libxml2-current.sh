#!/usr/bin/env bash
# Builds the core and its tests against the current libxml2 (Debian sid's source package) and
# runs them: scripts/libxml2-current.sh [CTEST ARGS...]. The library is built once per machine and
# source version into /var/cache/authclient-libxml2/<version>/ (or $AUTH_LIBXML2_CACHE); the core
# is built in build-libxml2/ (or $BUILD_DIR) without Qt and without the programs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=$ROOT/${BUILD_DIR:-build-libxml2}
CACHE=${AUTH_LIBXML2_CACHE:-/var/cache/authclient-libxml2}
if ! mkdir -p "$CACHE" 2>/dev/null || [[ ! -w $CACHE ]]; then
  CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/authclient-libxml2
  mkdir -p "$CACHE"
fi
APT=$CACHE/apt

scripts/setup.sh dpkg-dev  # apt-get source unpacks with dpkg-source

# apt with a source list, lists and cache of its own: the machine's apt set-up is not touched.
# The mirror is the one the machine's own sources name.
apt_private() {
  local command=$1
  shift
  "$command" -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" \
    -o Dir::State::Status=/var/lib/dpkg/status -o APT::Sandbox::User=root "$@"
}

mirror() {
  local uri
  uri=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
    2>/dev/null | grep -oE 'https?://[^ ]+/debian/?( |$)' | grep -v security | head -1 || true)
  echo "${uri:-http://deb.debian.org/debian}" | tr -d ' ' | sed 's:/*$::'
}

exec {lock}>"$CACHE/.lock"
flock -w 3600 "$lock" || { echo "gave up after an hour waiting for libxml2's build" >&2; exit 1; }
mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial"
echo "deb-src $(mirror) sid main" >"$APT/sources.list"
# sid's Release file is valid for a week only: a mirror that is a snapshot, or a machine whose
# clock is ahead of it, would have it refused as expired. Its signature is still checked.
if [[ -z $(find "$APT/lists" -name '*Sources*' -mtime -1 -print -quit) ]]; then
  apt_private apt-get update -qq -o DPkg::Lock::Timeout=600 -o Acquire::Check-Valid-Until=false
fi
version=$(apt_private apt-cache showsrc --only-source libxml2 | sed -n 's/^Version: //p' |
  sort -V | tail -1)
[[ -n $version ]] || { echo "no source package libxml2 in sid" >&2; exit 1; }
prefix=$CACHE/$version
if [[ ! -e $prefix/.built ]]; then
  echo "Building libxml2 $version into $prefix" >&2
  work=$(mktemp -d "$CACHE/build.XXXXXX")
  (cd "$work" && apt_private apt-get source -qq "libxml2=$version" >/dev/null)
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  rm -rf "$prefix"
  # The library alone, as a distribution builds it for C programs: iconv, no Python, no programs.
  cmake -S "$tree" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=ON \
    -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF \
    -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_DOCS=OFF >/dev/null
  cmake --build "$work/build" >/dev/null
  cmake --install "$work/build" >/dev/null
  touch "$prefix/.built"
  rm -rf "$work"
fi
exec {lock}>&-

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAUTH_CORE_ONLY=ON \
  -DCMAKE_PREFIX_PATH="$prefix" -DLIBXML2_INCLUDE_DIR="$prefix/include/libxml2" \
  -DLIBXML2_LIBRARY="$prefix/lib/libxml2.so" -DCMAKE_BUILD_RPATH="$prefix/lib" >/dev/null
cmake --build "$BUILD_DIR"
echo "The core against libxml2 $version ($prefix)" >&2
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
