#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with Debian's clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/, runs each for SECONDS (default 60) on its seed
# corpus and prints one line per target: "<target>: <N> execs, <K> crashes". Inputs that crash,
# leak, run out of memory or time out are kept in build-fuzz/crashes/<target>/; any of them
# makes the exit status non-zero. New inputs the runs find go to build-fuzz/corpus/<target>/.
# JOBS targets run at once (default 1); TARGETS="png settings" runs only those.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
if ! [[ "$SECONDS_EACH" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: SECONDS must be a whole number of seconds, not '$SECONDS_EACH'" >&2
  exit 2
fi
JOBS=${JOBS:-1}
bash scripts/deps.sh clang libclang-rt-dev
BUILD=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPICNIC_FUZZ=ON \
  -DPICNIC_TESTS=OFF >"$BUILD.configure.log" 2>&1 || { cat "$BUILD.configure.log" >&2; exit 1; }
mv "$BUILD.configure.log" "$BUILD/configure.log"
cmake --build "$BUILD" --target picnic_fuzzers -j "$(nproc)" >"$BUILD/build.log" 2>&1 ||
  { tail -50 "$BUILD/build.log" >&2; exit 1; }

targets=${TARGETS:-$(cd tests/fuzz && ls -1 ./*.cpp | sed 's|^\./||; s|\.cpp$||')}
mkdir -p "$BUILD/logs"

# One target's run; its summary line goes to logs/<target>.line.
run_one() {
  local target=$1
  local crashes="$BUILD/crashes/$target" corpus="$BUILD/corpus/$target" log="$BUILD/logs/$target.log"
  mkdir -p "$crashes" "$corpus" "tests/fuzz/corpus/$target"
  local before
  before=$(find "$crashes" -type f | wc -l)
  local status=0
  # Standard output and error of the target are closed: libFuzzer keeps its own.
  "$BUILD/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "tests/fuzz/corpus/$target" \
    >"$log" 2>&1 || status=$?
  local execs found
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(($(find "$crashes" -type f | wc -l) - before))
  if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi # a failure that left no input
  echo "$target: ${execs:-0} execs, $found crashes" >"$BUILD/logs/$target.line"
  [ "$status" -eq 0 ] && [ "$found" -eq 0 ]
}

failed=0
pids=()
names=()
for target in $targets; do
  if [ ! -x "$BUILD/fuzz/$target" ]; then
    echo "fuzz.sh: no such target: $target" >&2
    exit 2
  fi
  run_one "$target" &
  pids+=($!)
  names+=("$target")
  if [ ${#pids[@]} -ge "$JOBS" ]; then
    wait "${pids[0]}" || failed=1
    cat "$BUILD/logs/${names[0]}.line"
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$BUILD/logs/${names[$i]}.line"
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz.sh: a target failed; its input is in $BUILD/crashes/, its log in $BUILD/logs/" >&2
  for target in $targets; do
    if ! grep -q ' 0 crashes$' "$BUILD/logs/$target.line"; then tail -40 "$BUILD/logs/$target.log" >&2; fi
  done
fi
exit $failed
