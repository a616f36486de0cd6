#!/usr/bin/env bash
# Runs scripts/setup.sh against stand-in apt-get, dpkg-query, id and sudo on PATH: with and
# without a policy-rc.d already in place, with nothing missing, and with apt-get failing.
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

[[ $failures -eq 0 ]] || exit 1
echo "setup.sh: all cases passed"
