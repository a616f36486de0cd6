#!/usr/bin/env bash
# Runs scripts/setup.sh against stand-in apt-get, apt-cache, dpkg-query, id and sudo on PATH:
# with and without a policy-rc.d already in place, with nothing missing, with apt-get failing, and
# the ASP.NET host chosen from what the release offers.
# Usage: setup_test.sh SETUP_SH
set -euo pipefail
setup=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin"

# Every package counts as installed except those named in $MISSING.
cat >"$dir/bin/dpkg-query" <<'STUB'
#!/bin/sh
for name in $MISSING; do [ "$name" = "$3" ] && exit 1; done
printf 'install ok installed'
STUB
# Records its arguments and whether the policy was in place; fails when $APT_FAIL is set.
cat >"$dir/bin/apt-get" <<'STUB'
#!/bin/sh
[ -x "$SETUP_POLICY_RC_D" ] && policy=present || policy=absent
echo "$policy $*" >>"$APT_LOG"
[ -z "$APT_FAIL" ] || exit 100
STUB
# Answers `apt-cache policy` with $CANDIDATE as the candidate version.
cat >"$dir/bin/apt-cache" <<'STUB'
#!/bin/sh
printf '%s:\n  Installed: (none)\n  Candidate: %s\n' "$2" "$CANDIDATE"
STUB
printf '#!/bin/sh\necho 1000\n' >"$dir/bin/id"
printf '#!/bin/sh\nexec "$@"\n' >"$dir/bin/sudo"
chmod +x "$dir/bin"/*

failures=0
fail() {
  echo "FAIL [$case]: $*"
  failures=$((failures + 1))
  return 0
}

# run CASE EXPECTED_STATUS: runs setup.sh in a fresh state; leaves its output in $dir/out.
run() {
  case=$1
  local expected=$2 status=0
  rm -f "$dir/apt.log"
  PATH="$dir/bin:$PATH" APT_LOG=$dir/apt.log SETUP_POLICY_RC_D=$dir/policy-rc.d \
    bash "$setup" >"$dir/out" 2>&1 || status=$?
  [[ $status -eq $expected ]] || { fail "exit status $status, expected $expected"; cat "$dir/out"; }
  return 0
}

# Each apt-get call waits for the dpkg lock and found the policy in place.
check_apt_calls() {
  local calls=$1 line
  [[ $(wc -l <"$dir/apt.log") -eq $calls ]] || fail "apt-get ran $(wc -l <"$dir/apt.log") times"
  while read -r line; do
    [[ $line == "present -o DPkg::Lock::Timeout="* ]] || fail "apt-get call: $line"
  done <"$dir/apt.log"
  return 0
}

export MISSING=netpbm APT_FAIL=

printf '#!/bin/sh\nexit 101\n' >"$dir/policy-rc.d"
chmod 755 "$dir/policy-rc.d"
run "policy already in place" 0
check_apt_calls 2
[[ $(cat "$dir/policy-rc.d") == $'#!/bin/sh\nexit 101' ]] || fail "the existing policy changed"

rm "$dir/policy-rc.d"
run "no policy before" 0
check_apt_calls 2
[[ ! -e $dir/policy-rc.d ]] || fail "the policy written for the run was left behind"

APT_FAIL=1 run "apt-get fails" 100
[[ ! -e $dir/policy-rc.d ]] || fail "the policy written for the run was left behind"

MISSING= run "nothing missing" 0
[[ ! -e $dir/apt.log ]] || fail "apt-get ran though nothing was missing"

# The install line names the FastCGI server where apt has it, else the listener host's packages.
installs() {
  [[ " $(grep ' install ' "$dir/apt.log") " == *" $1 "* ]]
}
export CANDIDATE="6.8.0.105+dfsg-3.3"
MISSING="mono-fastcgi-server4 mono-devel" run "the release has the FastCGI server" 0
installs mono-fastcgi-server4 || fail "the FastCGI server was not installed"
! installs mono-devel || fail "the C# compiler was installed beside the FastCGI server"
CANDIDATE="(none)" MISSING="mono-fastcgi-server4 mono-devel" run "the release has no FastCGI server" 0
installs mono-devel || fail "the listener host's compiler was not installed"
! installs mono-fastcgi-server4 || fail "the missing FastCGI server was asked for"
CANDIDATE="(none)" MISSING="mono-fastcgi-server4" run "the listener host is installed" 0
[[ ! -e $dir/apt.log ]] || fail "apt-get ran though a host was installed"

[[ $failures -eq 0 ]] || exit 1
echo "setup.sh: all cases passed"
