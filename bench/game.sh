#!/usr/bin/env bash
# The game's frames and footprint. (1) A seeded built-in player plays one whole game at 480 x 854
# headless, once with offscreen GL and once with the null renderer: per screen the median and
# p99 of update, draw and present CPU time, draw calls and quads, the slowest frame and the peak
# memory. (2) In a real window (private Xvfb, see bench/xvfb.sh), against SDL's testsprite2:
# launch to first frame (whole process: from start until it exits right after presenting its
# first frame, which a preloaded shim makes it do; median of RUNS runs) and RssAnon / peak RSS
# after SETTLE seconds (median of the runs too).
# Usage: bench/game.sh; BUILD=folder, JOBS=parallel builds, RUNS (default 7), SETTLE (default 6).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
RUNS=${RUNS:-7}
SETTLE=${SETTLE:-6}
TESTSPRITE_DIR=/usr/libexec/installed-tests/SDL2
if [ ! -x "$TESTSPRITE_DIR/testsprite2" ]; then
  echo "testsprite2 is missing: install the Debian package libsdl2-tests (scripts/deps.sh does)" >&2
  exit 1
fi
# A new folder gets a Release build without tests; an existing one keeps its settings.
if [ -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -DPICNIC_BENCH=ON >/dev/null
else
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPICNIC_TESTS=OFF -DPICNIC_BENCH=ON >/dev/null
fi
cmake --build "$BUILD" -j "${JOBS:-4}" --target picnic picnic_bench_game picnic_first_frame >/dev/null
BENCH="$PWD/$BUILD/bench/picnic_bench_game"
GAME="$PWD/$BUILD/picnic"
SHIM="$PWD/$BUILD/bench/libpicnic_first_frame.so"
WORK=$(mktemp -d)

# The report starts at the line naming the renderer; the game's own log comes before it.
report() { sed -n '/^\(offscreen GL\|null renderer\), /,$p'; }
echo "== frames of one seeded game (headless) =="
"$BENCH" | report
echo
"$BENCH" --null | report
echo

source bench/xvfb.sh
start_xvfb
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now_ms() { date +%s%N | awk '{ printf "%.1f", $1 / 1e6 }'; }
# Milliseconds from start to exit of the command, once.
time_run() {
  local start end
  start=$(now_ms)
  "$@" >/dev/null 2>&1 || true
  end=$(now_ms)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f\n", b - a }'
}
# RssAnon and VmHWM (MB) of a program SETTLE seconds after it starts; it is then stopped.
memory_of() {
  "$@" >/dev/null 2>&1 &
  local pid=$! rss hwm
  sleep "$SETTLE"
  rss=$(awk '/^RssAnon:/ { print $2 / 1024 }' "/proc/$pid/status")
  hwm=$(awk '/^VmHWM:/ { print $2 / 1024 }' "/proc/$pid/status")
  kill -INT "$pid" 2>/dev/null || true
  sleep 1
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$rss $hwm"
}
ours_run() { rm -f "$WORK/settings.txt"; exec "$GAME" --frame-size 480x854 --settings "$WORK/settings.txt"; }
theirs_run() { cd "$TESTSPRITE_DIR" && exec ./testsprite2 --renderer opengles2 --geometry 480x854; }
ours_first() { (LD_PRELOAD="$SHIM" ours_run); }
theirs_first() { (LD_PRELOAD="$SHIM" theirs_run); }

echo "== in a window on $DISPLAY, 480 x 854, $RUNS runs each, medians =="
for who in ours theirs; do
  : >"$WORK/$who.first"
  : >"$WORK/$who.mem"
done
for _ in $(seq "$RUNS"); do
  time_run ours_first >>"$WORK/ours.first"
  time_run theirs_first >>"$WORK/theirs.first"
done
for _ in $(seq "$RUNS"); do
  memory_of ours_run >>"$WORK/ours.mem"
  memory_of theirs_run >>"$WORK/theirs.mem"
done
printf '%-12s  %22s  %14s  %12s\n' program "launch to first frame" "RssAnon" "peak RSS"
for who in ours theirs; do
  name=$([ "$who" = ours ] && echo picnic || echo testsprite2)
  first=$(median <"$WORK/$who.first")
  rss=$(cut -d' ' -f1 "$WORK/$who.mem" | median)
  hwm=$(cut -d' ' -f2 "$WORK/$who.mem" | median)
  printf '%-12s  %19s ms  %11.0f MB  %9.0f MB\n' "$name" "$first" "$rss" "$hwm"
done
rm -rf "$WORK"
