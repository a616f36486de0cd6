#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its demo service need, and any further
# packages named as arguments; with --run first, only what building the window and running the
# demo service need (scripts/run.sh). Installs only what is missing; downloads nothing outside
# apt. Starts no system service.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build make g++ pkg-config
  qt6-base-dev libcurl4-openssl-dev libxml2-dev libssl-dev libinih-dev
  # the window's translations (lrelease) and Qt's own (its icons are in the tree:
  # scripts/windows/icons.sh makes them anew with librsvg2-bin and icoutils)
  qt6-l10n-tools qt6-translations-l10n
  libgtest-dev libbenchmark-dev
  # the window: a font for the Chinese labels; a display server for screenshots
  fonts-wqy-microhei xvfb xauth x11-apps x11-utils xdotool netpbm xclip
  # the checks of the desktop entry and the AppStream metainfo
  desktop-file-utils appstream
  # the Debian package: its man pages, its dependencies (dpkg-shlibdeps, which CPack finds
  # the programs for with file)
  help2man dpkg-dev file
  # HTTPS and the test servers
  ca-certificates openssl python3 curl procps
  # the demo and test ASP.NET service (its host: see below)
  nginx-light libmono-system-web-services4.0-cil
  # sign-on at a test server: Apache with GSSAPI (Kerberos, and NTLM through
  # gss-ntlmssp), a private Kerberos realm on loopback and its client tools
  apache2 libapache2-mod-auth-gssapi gss-ntlmssp krb5-kdc krb5-admin-server krb5-user
  "$@"
)
if [[ ${1:-} == --run ]]; then
  shift
  PACKAGES=(
    cmake ninja-build make g++ pkg-config
    qt6-base-dev libcurl4-openssl-dev libxml2-dev libssl-dev libinih-dev
    qt6-l10n-tools qt6-translations-l10n fonts-wqy-microhei
    ca-certificates python3 curl procps
    nginx-light libmono-system-web-services4.0-cil
    "$@"
  )
fi
# The ASP.NET host behind nginx (scripts/demo-service.sh): Mono's FastCGI server where the
# release has it (Debian 12), else System.Web and the C# compiler for tests/peer/host (Debian 13).
FASTCGI_HOST=(mono-fastcgi-server4)
# mono-devel: the C# compiler and the assemblies that Mono's machine-wide web.config names, as
# Debian 12's FastCGI server brings them.
LISTENER_HOST=(mono-devel libmono-system-web4.0-cil)

installed() {
  [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true) == "install ok installed" ]]
}

# Adds those of the packages named that are not installed to `missing`.
add_missing() {
  local package
  for package; do
    installed "$package" || missing+=("$package")
  done
  return 0
}

all_installed() {
  local package
  for package; do
    installed "$package" || return 1
  done
  return 0
}

missing=()
add_missing "${PACKAGES[@]}"
choose_host=1
if all_installed "${FASTCGI_HOST[@]}" || all_installed "${LISTENER_HOST[@]}"; then
  choose_host=0
fi
[[ ${#missing[@]} -eq 0 && $choose_host -eq 0 ]] && exit 0

SUDO=()
[[ $(id -u) -eq 0 ]] || SUDO=(sudo)

# Keep package scripts from starting services (nginx would start its default site). A policy
# already in place (every Docker-made image has one) is left as it is. SETUP_POLICY_RC_D names
# another path, for the test of this script.
policy=${SETUP_POLICY_RC_D:-/usr/sbin/policy-rc.d}
own_policy=0
cleanup() {
  if [[ $own_policy -eq 1 ]]; then
    "${SUDO[@]}" rm -f "$policy"
  fi
  return 0
}
trap cleanup EXIT
if [[ ! -e $policy ]]; then
  own_policy=1
  printf '#!/bin/sh\nexit 101\n' | "${SUDO[@]}" tee "$policy" >/dev/null
  "${SUDO[@]}" chmod 755 "$policy"
fi

# Other apt runs on the machine hold the dpkg lock for a while: wait for it instead of failing.
export DEBIAN_FRONTEND=noninteractive
apt_get=("${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600)
"${apt_get[@]}" update -qq
if ((choose_host)); then
  if [[ $(apt-cache policy "${FASTCGI_HOST[0]}" 2>/dev/null) =~ Candidate:\ [0-9] ]]; then
    add_missing "${FASTCGI_HOST[@]}"
  else
    add_missing "${LISTENER_HOST[@]}"
  fi
fi
echo "Installing: ${missing[*]}" >&2
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"

# The tests and the demo run nginx, Apache and the Kerberos KDC as their own processes; the
# system's services stay off.
# Each is SERVICE:PACKAGE.
services=(nginx:nginx-light apache2:apache2 krb5-kdc:krb5-kdc krb5-admin-server:krb5-admin-server)
for service in "${services[@]}"; do
  [[ " ${missing[*]} " == *" ${service#*:} "* ]] || continue
  if command -v systemctl >/dev/null && [[ -d /run/systemd/system ]]; then
    "${SUDO[@]}" systemctl disable --now "${service%%:*}" >/dev/null 2>&1 || true
  else
    "${SUDO[@]}" rm -f "/etc/systemd/system/multi-user.target.wants/${service%%:*}.service"
  fi
done
