#!/usr/bin/env bash
# Clean Release build time, as CI builds it (tests on): RUNS builds, each in a fresh folder,
# with ccache off and the build pinned to CORES; prints each wall time, the median, and for the
# last run the compile/link time by part and the longest steps from Ninja's log.
# Usage: bench/build.sh; RUNS (default 3), CORES (default 0,1: the CPUs given to taskset),
# JOBS (default: the number of CORES), KEEP=1 keeps the last build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
# The build has the tests, so it needs what they need.
bash scripts/deps.sh --test
RUNS=${RUNS:-3}
CORES=${CORES:-0,1}
JOBS=${JOBS:-$(awk -F, '{print NF}' <<<"$CORES")}
ROOT=$(mktemp -d)
trap '[ "${KEEP:-0}" = 1 ] || rm -rf "$ROOT"' EXIT

echo "$(c++ --version | head -1); ninja $(ninja --version); $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
times=()
for run in $(seq "$RUNS"); do
  dir="$ROOT/build-$run"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  start=$(date +%s.%N)
  CCACHE_DISABLE=1 taskset -c "$CORES" cmake --build "$dir" -j "$JOBS" >/dev/null
  end=$(date +%s.%N)
  t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
  echo "run $run: $t s"
  times+=("$t")
  [ "$run" = "$RUNS" ] || rm -rf "$dir"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "median of %d: %.1f s (%.1f to %.1f s) on cores %s, -j%s\n", NR, m, v[1], v[NR], "'"$CORES"'", "'"$JOBS"'" }'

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
[ "${KEEP:-0}" = 1 ] && echo "kept: $dir"
exit 0
