#!/usr/bin/env bash
# Builds the Windows programs and tests (scripts/windows/build.sh) and runs the tests under Wine
# in a private prefix made for this run, then the programs themselves end to end and the
# installer (scripts/windows/programs_test.sh). Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build-windows}
source scripts/windows/wine.sh

scripts/windows/build.sh
WINE_PREFIX_DIR=
trap end_wine_prefix EXIT
started=$(date +%s)
start_wine_prefix
echo "Wine prefix made in $(($(date +%s) - started)) s" >&2
# Wine's Kerberos provider uses the host's Kerberos library, which reads these only when Wine
# starts: the sign-on tests put their realm's client files here (tests/support/SignOnServer.h).
export KRB5_CONFIG=$WINE_PREFIX_DIR/krb5.conf KRB5CCNAME=FILE:$WINE_PREFIX_DIR/krb5cc
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${AUTH_WINDOWS_JOBS:-6}" "$@" || status=$?
# The cases Wine (or Windows) cannot show, each with its reason.
grep -hoE 'not run (under Wine|on Windows): .*' "$BUILD_DIR/Testing/Temporary/LastTest.log" |
  sort | uniq -c >&2 || true
scripts/windows/programs_test.sh "$BUILD_DIR/dist" "$BUILD_DIR"/AuthenticateClient-*-setup.exe ||
  status=$?
exit $status
