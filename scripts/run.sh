#!/usr/bin/env bash
# Sets up the machine, builds, and opens the window.
#
#   scripts/run.sh                 the demo: starts the sample Authenticate service on a free
#                                  loopback port, points the window at it, and stops the
#                                  service when the window is closed
#   scripts/run.sh OPTIONS...      the window with these options, e.g.
#                                  --wsdl-location 'http://server/Authenticate.asmx?wsdl'
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
program=${BUILD_DIR:-build}/src/app/Project1
if [[ $# -gt 0 ]]; then
  exec "$program" "$@"
fi

state_dir=$(mktemp -d /tmp/authenticate-demo.XXXXXX)
trap 'scripts/demo-service.sh stop "$state_dir" >/dev/null 2>&1 || true; rm -rf "$state_dir"' EXIT
echo "Starting the demo service..." >&2
wsdl=$(scripts/demo-service.sh start "$state_dir")
echo "Demo service: $wsdl (try the AuthIDs 10001, 10002, 10003, or any text)" >&2
"$program" --wsdl-location "$wsdl"
