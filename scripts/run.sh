#!/usr/bin/env bash
# Sets up the machine, builds the window, and opens it.
#
#   scripts/run.sh                 the demo: starts the sample Authenticate service on a free
#                                  loopback port, points the window at it, and stops the
#                                  service when the window is closed
#   scripts/run.sh OPTIONS...      the window with these options, e.g.
#                                  --wsdl-location 'http://server/Authenticate.asmx?wsdl'
#
# Only what the window and the demo service need is installed and built, into build-run/ (or
# $BUILD_DIR): no tests, benchmarks or fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  cat >&2 <<'TEXT'
run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open.
Run it in a desktop session, or over ssh -X, or on a virtual screen:
  xvfb-run -a scripts/run.sh
Without a window, userauth makes the same call (README, Batch use).
TEXT
  exit 1
fi
scripts/setup.sh --run
BUILD_DIR=${BUILD_DIR:-build-run}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DBUILD_TESTING=OFF -DAUTH_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target Project1
program=$BUILD_DIR/src/app/Project1
if [[ $# -gt 0 ]]; then
  exec "$program" "$@"
fi

state_dir=$(mktemp -d /tmp/authenticate-demo.XXXXXX)
trap 'scripts/demo-service.sh stop "$state_dir" >/dev/null 2>&1 || true; rm -rf "$state_dir"' EXIT
echo "Starting the demo service..." >&2
wsdl=$(scripts/demo-service.sh start "$state_dir")
echo "Demo service: $wsdl (try the AuthIDs 10001, 10002, 10003, or any text)" >&2
"$program" --wsdl-location "$wsdl"
