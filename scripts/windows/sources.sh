#!/usr/bin/env bash
# Shared by the Windows build scripts (sourced, not run): where the built dependencies are kept
# and how Debian's source packages are fetched without touching the machine's apt set-up.

# Built dependencies live outside the clone, one folder per Debian source version, so a second
# run reuses them and a new machine builds each once.
# Without the right to write /var/cache, the user's own cache folder serves.
WIN_CACHE=${AUTH_WINDOWS_CACHE:-/var/cache/authclient-windows}
if ! mkdir -p "$WIN_CACHE" 2>/dev/null || [[ ! -w $WIN_CACHE ]]; then
  WIN_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/authclient-windows
fi
WIN_JOBS=${AUTH_WINDOWS_JOBS:-6}
WIN_TOOLCHAIN=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/mingw-w64-x86_64.cmake
WIN_APT=$WIN_CACHE/apt

# apt options for a private source list, lists and cache (bookworm's sources).
apt_private() {
  local command=$1
  shift
  "$command" -o Dir::Etc::SourceList="$WIN_APT/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$WIN_APT/lists" -o Dir::Cache="$WIN_APT/cache" \
    -o Dir::State::Status=/var/lib/dpkg/status -o APT::Sandbox::User=root "$@"
  return 0
}

# Refreshes the private source lists when they are missing or a day old, under a lock of their
# own, so that a second run waits for the first one's download instead of reading it half done.
# Only a finished list counts: apt keeps a download in progress in lists/partial/. The archive is
# the one the machine's own apt uses (its mirror or proxy, see scripts/lib/debian-mirror.py).
refresh_source_lists() {
  local lock mirror
  mkdir -p "$WIN_APT/lists/partial" "$WIN_APT/cache/archives/partial"
  exec {lock}>"$WIN_CACHE/apt.lock"
  flock -w 900 "$lock" || { echo "gave up after 15 minutes waiting for the source lists" >&2; return 1; }
  mirror=$(python3 "$(dirname "${BASH_SOURCE[0]}")/../lib/debian-mirror.py") || return 1
  echo "deb-src $mirror bookworm main" >"$WIN_APT/sources.list"
  if [[ -z $(find "$WIN_APT/lists" -maxdepth 1 -type f -name '*Sources*' -mtime -1 -print -quit) ]]
  then
    apt_private apt-get update -qq -o DPkg::Lock::Timeout=600
  fi
  exec {lock}>&-
  return 0
}

# Prints the Debian version of source package $1.
source_version() {
  apt_private apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
  return 0
}

# Unpacks source package $1 into the new folder $2 (the package's tree is $2/src).
unpack_source() {
  local package=$1 work=$2
  mkdir -p "$work"
  (cd "$work" && apt_private apt-get source -qq "$package=$(source_version "$package")" >/dev/null)
  local tree
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  [[ -n $tree ]] || { echo "apt-get source $package unpacked nothing" >&2; return 1; }
  mv "$tree" "$work/src"
  return 0
}
