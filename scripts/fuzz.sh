#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or $BUILD_DIR) and runs each for a
# number of runs: scripts/fuzz.sh [RUNS] [TARGET...]. RUNS (default 10 million) is the total per
# target, shared by $JOBS parallel jobs (default 2). Inputs: the checked-in corpus
# (fuzz/corpus/<target>, read only) and seeds made from the test fixtures; the corpus found grows
# in build-fuzz/corpus/, logs and any crash, leak or time-out input land in
# build-fuzz/runs/<target>/. Fails when a target reports anything. CI runs it with a small RUNS.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=$ROOT/${BUILD_DIR:-build-fuzz}
RUNS=${1:-10000000}
shift || true
TARGETS=("$@")
[[ ${#TARGETS[@]} -gt 0 ]] || TARGETS=(answer request wsdl)
JOBS=${JOBS:-2}

scripts/setup.sh clang libclang-rt-dev
cmake -S . -B "$BUILD_DIR" -G Ninja -DAUTH_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR"
rm -rf "$BUILD_DIR/seeds"
python3 fuzz/make_seeds.py "$BUILD_DIR/seeds"

declare -A OPTIONS=(
  [answer]="-max_len=8192 -dict=$ROOT/fuzz/soap.dict"
  [request]="-max_len=1024"
  [wsdl]="-max_len=8192 -dict=$ROOT/fuzz/wsdl.dict"
)

failed=0
for target in "${TARGETS[@]}"; do
  runs_dir=$BUILD_DIR/runs/$target
  corpus=$BUILD_DIR/corpus/$target
  rm -rf "$runs_dir"
  mkdir -p "$runs_dir" "$corpus"
  inputs=("$corpus" "$BUILD_DIR/seeds/$target")
  [[ -d fuzz/corpus/$target ]] && inputs+=("$ROOT/fuzz/corpus/$target")
  start=$(date +%s)
  # Each job runs its share; the jobs write their logs (fuzz-N.log) into the runs folder.
  # shellcheck disable=SC2086
  (cd "$runs_dir" && "$BUILD_DIR/fuzz/${target}_fuzz" ${OPTIONS[$target]} -timeout=10 \
    -jobs="$JOBS" -workers="$JOBS" -runs=$((RUNS / JOBS)) -artifact_prefix="$runs_dir/" \
    -print_final_stats=1 "${inputs[@]}" >"$runs_dir/main.log" 2>&1) || true
  seconds=$(($(date +%s) - start))
  python3 - "$target" "$seconds" "$corpus" "$runs_dir"/fuzz-*.log <<'PY'
import pathlib, re, sys
target, seconds, corpus, logs = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
runs = 0
rate = 0.0
for log in logs:
    text = pathlib.Path(log).read_text(errors="replace")
    for count, secs in re.findall(r"Done (\d+) runs in (\d+) second", text):
        runs += int(count)
        rate += int(count) / max(int(secs), 1)
units = len(list(pathlib.Path(corpus).iterdir()))
print(f"{target}: {runs} runs in {seconds} s, {rate:.0f} execs/s over {len(logs)} jobs, "
      f"corpus {units} inputs")
PY
  artifacts=$(find "$runs_dir" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' \
    -o -maxdepth 1 -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | wc -l)
  if [[ $artifacts -gt 0 ]] || grep -lE "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:" \
    "$runs_dir"/*.log >/dev/null 2>&1; then
    echo "$target: FINDINGS, see $runs_dir" >&2
    failed=1
  fi
done
exit $failed
