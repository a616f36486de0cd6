#!/usr/bin/env bash
# The Debian package on a new Debian 12 system, by hand (it takes minutes; not part of CI): makes
# the package from build/ (or $BUILD_DIR), runs lintian on it, makes a minimal Debian 12 root
# with debootstrap, installs the package there with apt-get, points the installed settings file
# at the demo service (started on loopback here), calls it with userauth and starts the window
# from its desktop entry, then removes the package and purges it. Needs root.
#
#   scripts/package-check.sh [ROOT]   ROOT: the folder for the new system (default: a new one
#                                     under /tmp, removed at the end)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
MIRROR=${MIRROR:-http://deb.debian.org/debian}
[[ $(id -u) -eq 0 ]] || { echo "package-check.sh: needs root (debootstrap, chroot)" >&2; exit 2; }

scripts/setup.sh debootstrap lintian
scripts/build.sh >/dev/null
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD_DIR"/authenticate-client_*_amd64.deb)
echo "== $deb ($(stat -c %s "$deb") bytes)"
echo "== lintian"
lintian --pedantic "$deb" 2>&1 | grep -v 'root privileges' || true

root=${1:-$(mktemp -d /tmp/package-check.XXXXXX)}
state_dir=$(mktemp -d /tmp/package-check-demo.XXXXXX)
cleanup() {
  scripts/demo-service.sh stop "$state_dir" >/dev/null 2>&1 || true
  rm -rf "$state_dir"
  umount "$root/proc" 2>/dev/null || true
  [[ -n ${1:-} ]] || rm -rf "$root"
  return 0
}
trap 'cleanup "${KEEP_ROOT:-}"' EXIT
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== debootstrap --variant=minbase bookworm $root"
started=$(date +%s)
debootstrap --variant=minbase bookworm "$root" "$MIRROR" >"$state_dir/debootstrap.log" 2>&1 ||
  { tail -20 "$state_dir/debootstrap.log"; exit 1; }
echo "made in $(($(date +%s) - started)) s"
# No service of any package starts inside the new root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
mount -t proc proc "$root/proc"

echo "== apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
started=$(date +%s)
in_root sh -c "cd /tmp && apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq ./$(basename "$deb")" >"$state_dir/install.log" 2>&1 ||
  { tail -30 "$state_dir/install.log"; exit 1; }
echo "installed in $(($(date +%s) - started)) s: $(in_root dpkg-query -W -f='${Package} ${Version} ${Status}' authenticate-client)"
echo "Installed-Size: $(in_root dpkg-query -W -f='${Installed-Size}' authenticate-client) KiB"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
settings=$root/etc/xdg/AuthenticateClient/settings.ini
[[ -f $settings ]] || fail "no $settings"

echo "== userauth against the demo service, from the installed settings"
wsdl=$(scripts/demo-service.sh start "$state_dir")
echo "WSDLLocation = $wsdl" >>"$settings"
out=$(in_root userauth 10001 2>&1) || fail "userauth: $out"
echo "$out"
[[ $out == *"UserName: 张三"* ]] || fail "userauth did not answer from the demo service"
in_root userauth --help | grep -F '/etc/xdg/AuthenticateClient/settings.ini (gives WSDLLocation)' ||
  fail "userauth --help does not say that the machine's file gives WSDLLocation"

echo "== the window, as its desktop entry starts it"
desktop=$root/usr/share/applications/org.example.AuthenticateClient.desktop
command=$(sed -n 's/^Exec=//p' "$desktop")
in_root env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp $command >"$state_dir/window.log" 2>&1 &
window=$!
sleep 3
if kill -0 $window 2>/dev/null; then
  echo "$command is running with the installed settings"
  kill $window
else
  fail "$command ended: $(cat "$state_dir/window.log")"
fi
wait $window 2>/dev/null || true
# A bad value in the machine's file is refused, naming the file and its line.
cp "$settings" "$state_dir/settings.ini"
echo "TargetNamespace = urn:bad/" >>"$settings"
refused=$(in_root env QT_QPA_PLATFORM=offscreen $command 2>&1) && fail "a bad setting was taken"
echo "$refused" | head -1
[[ $refused == "Project1: /etc/xdg/AuthenticateClient/settings.ini, line "* ]] ||
  fail "the refusal does not name the file and line: $refused"
cp "$state_dir/settings.ini" "$settings"

echo "== remove, then purge"
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq authenticate-client' \
  >>"$state_dir/install.log" 2>&1 || fail "apt-get remove failed"
[[ ! -e $root/usr/bin/userauth && ! -e $root/usr/bin/Project1 ]] || fail "programs left after remove"
[[ -f $settings ]] || fail "remove took the conffile (it keeps it until purge)"
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq authenticate-client' \
  >>"$state_dir/install.log" 2>&1 || fail "apt-get purge failed"
[[ ! -e $root/etc/xdg/AuthenticateClient ]] || fail "the settings folder is left after purge"
left=$(in_root dpkg-query -W -f='${Status}' authenticate-client 2>/dev/null || true)
[[ -z $left || $left == *not-installed* ]] || fail "dpkg still knows the package: $left"
leftovers=$(cd "$root" && find usr etc -name '*AuthenticateClient*' -o -name 'authenticate-client*' -o -name 'Project1*' -o -name 'userauth*' |
  grep -v '^usr/share/doc' || true)
[[ -z $leftovers ]] || fail "left after purge: $leftovers"

[[ $failures -eq 0 ]] || { echo "package check: $failures failed"; exit 1; }
echo "package check: all passed"
