#!/usr/bin/env bash
# The long proof on a Release build (build-soak): seeded random children (picnic_monkey, one
# process per seed, JOBS at a time) until EVENTS touch events have been sent, then the built-in
# player for GAMES whole games in one headless run. Prints events per second, games, peak
# resident memory and every failure with its seed; a failing seed's stream is kept in
# build-soak/soak/ and replays with the command in its first lines.
# Usage: scripts/soak.sh   (EVENTS=1000000 GAMES=1000 JOBS=2 GESTURES=2500 by default; BUILD_JOBS=JOBS)
set -euo pipefail
cd "$(dirname "$0")/.."
EVENTS=${EVENTS:-1000000}
GAMES=${GAMES:-1000}
JOBS=${JOBS:-2}
BUILD_JOBS=${BUILD_JOBS:-$JOBS}
GESTURES=${GESTURES:-2500}
BUILD=${BUILD:-build-soak}
# Resident memory may grow by this much between a seed's first finished game and its end.
MAX_GROWTH_KB=${MAX_GROWTH_KB:-16384}

bash scripts/deps.sh
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPICNIC_TESTS=ON >/dev/null
cmake --build "$BUILD" -j "$BUILD_JOBS" --target picnic picnic_monkey >/dev/null
OUT="$BUILD/soak"
rm -rf "$OUT"
mkdir -p "$OUT"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# --- random children ------------------------------------------------------------------------
one_child() {
  local seed=$1
  "$BUILD/picnic_monkey" --seed "$seed" --gestures "$GESTURES" --max-growth-kb "$MAX_GROWTH_KB" \
    --script "$OUT/seed_$seed.script" >"$OUT/seed_$seed.log" 2>"$OUT/seed_$seed.summary" || true
  if grep -q "failures 0" "$OUT/seed_$seed.summary" 2>/dev/null; then
    rm -f "$OUT/seed_$seed.script" "$OUT/seed_$seed.log"
  elif ! grep -q '^monkey: seed' "$OUT/seed_$seed.summary"; then
    # A crash leaves no summary line: the end of the log and of the summary say why.
    echo "monkey: FAIL seed $seed: the run ended without its summary (a crash?); see $OUT/seed_$seed.*" \
      >>"$OUT/seed_$seed.summary"
  fi
}

events=0 seeds=0 failures=0 started=0 ended=0 peak=0 growth=0 seed=1
began=$(date +%s.%N)
while [ "$events" -lt "$EVENTS" ]; do
  for ((j = 0; j < JOBS; j++)); do one_child $((seed + j)) & done
  wait
  for ((j = 0; j < JOBS; j++)); do
    s=$((seed + j))
    line=$(grep '^monkey: seed' "$OUT/seed_$s.summary" || true)
    seeds=$((seeds + 1))
    if [ -n "$line" ]; then
      events=$((events + $(echo "$line" | sed 's/.* events \([0-9]*\) .*/\1/')))
      started=$((started + $(echo "$line" | sed 's/.* games \([0-9]*\) started.*/\1/')))
      ended=$((ended + $(echo "$line" | sed 's/.* started \([0-9]*\) ended.*/\1/')))
      rss=$(echo "$line" | sed 's/.* peak \([0-9]*\) seconds.*/\1/')
      [ "$rss" -gt "$peak" ] && peak=$rss
      first=$(echo "$line" | sed 's/.* first \([0-9]*\) last.*/\1/')
      last=$(echo "$line" | sed 's/.* last \([0-9]*\) peak.*/\1/')
      [ "$first" -gt 0 ] && [ $((last - first)) -gt "$growth" ] && growth=$((last - first))
    fi
    if grep -q '^monkey: FAIL' "$OUT/seed_$s.summary"; then
      failures=$((failures + 1))
      grep '^monkey: FAIL' "$OUT/seed_$s.summary"
    fi
  done
  seed=$((seed + JOBS))
done
elapsed=$(awk -v a="$began" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
printf 'random children: %d seeds, %d touch events in %.0f s (%.0f events/s), %d games started, %d played to the end, peak RSS %d KiB, largest growth in a seed %d KiB, %d failing seeds\n' \
  "$seeds" "$events" "$elapsed" "$(awk -v e="$events" -v t="$elapsed" 'BEGIN { print e / t }')" "$started" "$ended" "$peak" "$growth" "$failures"

# --- the built-in player: a short run as the peer, then the long one ------------------------
autoplay() {
  local games=$1 log="$OUT/autoplay_$1.log" began status=0 over
  began=$(date +%s.%N)
  /usr/bin/time -f '%M' -o "$OUT/autoplay_$games.rss" "$BUILD/picnic" --headless --seed 7 --autoplay "$games" \
    --frame-size 320x480 --settings "$OUT/autoplay_$games-settings.txt" --ad-server http://127.0.0.1:9 >"$log" 2>&1 ||
    status=$?
  elapsed=$(awk -v a="$began" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  over=$(grep -c '^GAME OVER' "$log" || true)
  printf 'autoplay: %d of %d games played to the result box in %.1f s, exit status %d, peak RSS %s KiB\n' \
    "$over" "$games" "$elapsed" "$status" "$(tail -n 1 "$OUT/autoplay_$games.rss")"
  if [ "$status" -ne 0 ] || [ "$over" -ne "$games" ] || ! grep -q "autoplay: $games games played" "$log"; then
    echo "autoplay: FAIL seed 7, $games games: see $log"
    failures=$((failures + 1))
  fi
}
autoplay 10
autoplay "$GAMES"
short=$(tail -n 1 "$OUT/autoplay_10.rss") long=$(tail -n 1 "$OUT/autoplay_$GAMES.rss")
if [ $((long - short)) -gt "$MAX_GROWTH_KB" ]; then
  echo "autoplay: FAIL seed 7: $GAMES games peak at $long KiB, 10 games at $short KiB"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
