#!/usr/bin/env bash
# Build times, pinned with taskset to CORES, ccache off:
#   1. clean builds of CI's test build (scripts/test.sh's ASan + UBSan Debug build with the
#      tests with clang, in unity batches as .ci/run builds it): RUNS builds, each in a fresh
#      folder; each wall time, the median, and for the last run the compile/link time by part
#      and the longest steps from Ninja's log; then the peer, one such build with GCC;
#   2. the developer's build (the same, file by file, as scripts/test.sh makes it): one clean
#      build, then the rebuild after touching one file of the game, one of the engine, a header
#      that few files include, and engine/scene/Node.h, which nearly every file includes; each
#      rebuild also in the last unity build of part 1, the peer, with the files each compiled.
# Usage: bench/build.sh; RUNS (default 3), CORES (default 0,1: the CPUs given to taskset; pick
# two that nothing else uses), JOBS (default: the number of CORES), KEEP=1 keeps the folders.
set -euo pipefail
cd "$(dirname "$0")/.."
# The build has the tests, so it needs what they need.
bash scripts/deps.sh --test
RUNS=${RUNS:-3}
CORES=${CORES:-0,1}
JOBS=${JOBS:-$(awk -F, '{print NF}' <<<"$CORES")}
ROOT=$(mktemp -d)
trap '[ "${KEEP:-0}" = 1 ] || rm -rf "$ROOT"' EXIT
# The files touched in part 2: a game file, an engine file, a header few files include, and the
# scene graph's header.
TOUCHED=(src/game/SceneGame.cpp engine/core/Director.cpp src/game/AutoPlayer.h engine/scene/Node.h)

configure() { # folder, unity ON/OFF, C compiler, C++ compiler (scripts/test.sh's: clang)
  cmake -S . -B "$1" -G Ninja -DCMAKE_C_COMPILER="${3:-clang}" -DCMAKE_CXX_COMPILER="${4:-clang++}" \
    -DCMAKE_BUILD_TYPE=Debug -DPICNIC_SANITIZE=ON -DPICNIC_TESTS=ON -DPICNIC_WERROR=ON -DPICNIC_UNITY="$2" >/dev/null
}
# Builds the folder pinned to CORES and prints the wall time in seconds.
timed_build() {
  local start end
  start=$(date +%s.%N)
  CCACHE_DISABLE=1 taskset -c "$CORES" cmake --build "$1" -j "$JOBS" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }'
}
# Ninja's log gains a line per step: the object files among those since line $2.
compiled_since() { tail -n +"$(($2 + 1))" "$1/.ninja_log" | awk '$4 ~ /\.o$/' | wc -l; }

echo "$(clang++ --version | head -1); $(g++ --version | head -1); ninja $(ninja --version); $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "1. clean builds of CI's test build (unity batches):"
times=()
for run in $(seq "$RUNS"); do
  dir="$ROOT/unity-$run"
  configure "$dir" ON
  t=$(timed_build "$dir")
  echo "run $run: $t s"
  times+=("$t")
  [ "$run" = "$RUNS" ] || rm -rf "$dir"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "median of %d: %.1f s (%.1f to %.1f s) on cores %s, -j%s\n", NR, m, v[1], v[NR], "'"$CORES"'", "'"$JOBS"'" }'
gcc="$ROOT/unity-gcc"
configure "$gcc" ON gcc g++
echo "peer, the same build with GCC: $(timed_build "$gcc") s"
rm -rf "$gcc"

# Ninja's log: start and end in ms of every step; a step with several outputs has one line each.
echo
echo "last run, seconds of each step summed by part:"
awk 'NR > 1 && !seen[$1 " " $2 " " $5]++ {
  t = ($2 - $1) / 1000; out = $4
  if (out ~ /\.(o|gch)$/) {
    if (out ~ /^tests\//) part = "compile tests"
    else if (out ~ /^engine\//) part = "compile engine"
    else if (out ~ /^src\//) part = "compile game"
    else if (out ~ /^tools\//) part = "compile tools"
    else part = "compile other (main.cpp)"
  } else if (out ~ /\.a$/) part = "archive"
  else if (out ~ /^(Resources|icons)\// || out ~ /\.png$/) part = "resources (tools run)"
  else if (out ~ /^(tests|tools|bench)\/[^\/]+$/ || out !~ /\//) part = "link"
  else part = "other"
  sum[part] += t
} END { for (p in sum) printf "  %-24s %6.1f\n", p, sum[p] }' "$dir/.ninja_log" | sort
echo "longest steps (s, start..end):"
awk 'NR > 1 && !seen[$1 " " $2 " " $5]++ { printf "%7.1f %7.1f..%-7.1f %s\n", ($2 - $1) / 1000, $1 / 1000, $2 / 1000, $4 }' \
  "$dir/.ninja_log" | sort -rn | head -15

echo
echo "2. the developer's build (file by file):"
dev="$ROOT/dev"
configure "$dev" OFF
echo "clean: $(timed_build "$dev") s"
printf '%-28s %22s %22s\n' "rebuild after touching" "file by file" "unity batches (peer)"
for file in "${TOUCHED[@]}"; do
  touch "$file"
  mark_dev=$(wc -l <"$dev/.ninja_log")
  t_dev=$(timed_build "$dev")
  n_dev=$(compiled_since "$dev" "$mark_dev")
  mark_unity=$(wc -l <"$dir/.ninja_log")
  t_unity=$(timed_build "$dir")
  n_unity=$(compiled_since "$dir" "$mark_unity")
  printf '%-28s %8s s, %3s files %8s s, %3s files\n' "$file" "$t_dev" "$n_dev" "$t_unity" "$n_unity"
done
[ "${KEEP:-0}" = 1 ] && echo "kept: $ROOT"
exit 0
