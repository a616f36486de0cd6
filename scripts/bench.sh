#!/usr/bin/env bash
# Builds in Release into build-release/ (or $BUILD_DIR) and runs the benchmarks against an nginx
# of our own on loopback; installs Debian's gsoap first, whose generated client is one of the
# programs measured. Arguments go to bench/run_bench.py (--reps, --calls, --memory-calls,
# --first-samples, --micro-time, --cpus, --server-cpus, --warm-only).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-release}
# The gSOAP peer's generator and library (wsdl2h, soapcpp2, libgsoap++).
scripts/setup.sh gsoap libgsoap-dev
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-6}"
exec python3 bench/run_bench.py "$BUILD_DIR" "$@"
