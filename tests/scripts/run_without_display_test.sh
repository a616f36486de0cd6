#!/usr/bin/env bash
# scripts/run.sh without a display says so and what to do, and stops before it installs or builds
# anything. Usage: run_without_display_test.sh RUN_SH
set -euo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
env -u DISPLAY -u WAYLAND_DISPLAY BUILD_DIR="$dir/build" "$1" >"$dir/out" 2>"$dir/err" || status=$?
[[ $status -eq 1 ]] || { echo "status $status"; cat "$dir/err"; exit 1; }
grep -q '^run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)' "$dir/err" ||
  { cat "$dir/err"; exit 1; }
grep -q 'xvfb-run -a scripts/run.sh' "$dir/err" || { cat "$dir/err"; exit 1; }
[[ ! -e $dir/build && ! -s $dir/out ]] || { echo "it went on"; exit 1; }
