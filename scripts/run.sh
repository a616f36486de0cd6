#!/usr/bin/env bash
# Sets up the machine, builds, and opens the window. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec "${BUILD_DIR:-build}/src/app/Project1" "$@"
