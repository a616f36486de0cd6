#!/usr/bin/env bash
# scripts/lib/debian-mirror.py on apt folders of the usual shapes: one-line and deb822 files, other
# vendors' archives, disabled and security entries, a machine configured with no Debian archive.
# Usage: debian_mirror_test.sh DEBIAN_MIRROR_PY
set -euo pipefail
mirror=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# expect CASE EXPECTED [SUITE...]: the output for the apt folder $dir/CASE.
expect() {
  local case=$1 expected=$2 got status=0
  shift 2
  got=$(python3 "$mirror" "$dir/$case" "$@" 2>"$dir/$case.err") || status=$?
  if [[ $expected == FAIL ]]; then
    [[ $status -eq 1 && -s $dir/$case.err ]] || { echo "FAIL [$case]: status $status, '$got'"; failures=$((failures + 1)); }
  elif [[ $status -ne 0 || $got != "$expected" ]]; then
    echo "FAIL [$case]: '$got' (status $status), expected '$expected'"
    failures=$((failures + 1))
  fi
  return 0
}

mkdir -p "$dir/one-line/sources.list.d"
cat >"$dir/one-line/sources.list" <<'LIST'
# deb http://commented.example/debian bookworm main
deb cdrom:[Debian GNU/Linux 12]/ bookworm main
deb http://security.example/debian-security bookworm-security main
deb [arch=amd64 signed-by=/etc/apt/keyrings/corp.gpg] http://mirror.corp.example/debian bookworm main contrib # the company's
deb http://second.example/debian bookworm main
LIST
expect one-line "[signed-by=/etc/apt/keyrings/corp.gpg] http://mirror.corp.example/debian" bookworm

mkdir -p "$dir/deb822/sources.list.d"
cat >"$dir/deb822/sources.list.d/a-vendor.list" <<'LIST'
deb https://vendor.example/apt nodistro main
LIST
cat >"$dir/deb822/sources.list.d/debian.sources" <<'LIST'
Types: deb
URIs: http://disabled.example/debian
Suites: trixie
Components: main
Enabled: no

# the archive
Types: deb deb-src
URIs: http://proxy.local:3142/debian
  http://spare.example/debian
Suites: trixie trixie-updates
Components: main non-free-firmware
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://proxy.local:3142/debian-security
Suites: trixie-security
Components: main
LIST
expect deb822 "[signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://proxy.local:3142/debian" trixie bookworm
# Without Signed-By, and the release's suite not the first asked for.
sed -i '/^Signed-By/d' "$dir/deb822/sources.list.d/debian.sources"
expect deb822 "http://proxy.local:3142/debian" bookworm trixie

mkdir -p "$dir/none/sources.list.d"
cp "$dir/deb822/sources.list.d/a-vendor.list" "$dir/none/sources.list.d/"
echo 'deb http://security.example/debian-security bookworm-security main' >"$dir/none/sources.list"
expect none FAIL bookworm

[[ $failures -eq 0 ]] || exit 1
echo "debian-mirror.py: all cases passed"
