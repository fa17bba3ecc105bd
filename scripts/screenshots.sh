#!/usr/bin/env bash
# Renders the store pictures into <build>/store/ from seeded headless runs of the game: the start
# screen, laying the table, the meal with insects and the result box at a phone size and a tablet
# size, an animated preview of a game (preview.gif), and the small copies that the README shows
# (readme/; docs/ holds the committed ones). Usage: scripts/screenshots.sh [build-dir]
#
# The built-in player plays one seeded game per size. A first, quick run at a small frame of the
# same shape dumps the scene four times a second; the moments to photograph are chosen from those
# dumps (jq), so the pictures follow the game when its timing changes. The second run at the real
# size takes the pictures at those moments.
#
# With --consent it renders instead the notice to parents in every language of the catalogues,
# as a first launch shows it, at a phone size and at the squarest screen (3:4, where the text
# has the least room): <build>/store/consent/<ll>_phone.png and <ll>_3x4.png, for a person to
# look at (accents whole, no lines over one another).
set -euo pipefail
cd "$(dirname "$0")/.."
CONSENT=false
if [ "${1:-}" = "--consent" ]; then
  CONSENT=true
  shift
fi
if $CONSENT; then bash scripts/deps.sh; else bash scripts/deps.sh ffmpeg gifsicle jq pngquant; fi
BUILD=${1:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPICNIC_TESTS=OFF
cmake --build "$BUILD" -j "$(nproc)" --target picnic
PICNIC=$(cd "$BUILD" && pwd)/picnic
if $CONSENT; then
  OUT=$BUILD/store/consent
  WORK=$(mktemp -d)
  trap 'rm -rf "$WORK"' EXIT
  rm -rf "$OUT"
  mkdir -p "$OUT"
  for ll in $(sed -n '/^[a-z]/p' po/LINGUAS); do
    for shot in phone:1080x1920 3x4:480x640; do
      # A fresh settings file: the notice is up once the splash has gone and it has grown in.
      rm -f "$WORK/settings.txt"
      printf 'seconds 3.5\nscreenshot %s/%s_%s.png\n' "$OUT" "$ll" "${shot%%:*}" >"$WORK/consent.script"
      "$PICNIC" --headless --quiet --seed 1 --language "$ll" --frame-size "${shot#*:}" \
        --settings "$WORK/settings.txt" --script "$WORK/consent.script" >"$WORK/log.txt" 2>&1 || {
        echo "screenshots: the game failed in $ll; its output:" >&2
        cat "$WORK/log.txt" >&2
        exit 1
      }
    done
  done
  ls "$OUT"
  exit 0
fi
SELECT=$PWD/scripts/store/moments.jq
OUT=$BUILD/store
SEED=12 # a grass game whose table pictures are free of a held-over place marker
STEP=15       # frames between two dumps of the first run (0.25 s)
MAX_STEPS=600 # 150 s: the seeded game ends well before

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
rm -rf "$OUT"
mkdir -p "$OUT/readme"

# The game, headless and seeded, with the consent box already answered so that the start screen
# shows as a returning player sees it. $1 frame size, $2 script, $3 its own folder.
play() {
  printf 'Skerrow_EUCOOKIE=true\n' >"$3/settings.txt"
  "$PICNIC" --headless --quiet --seed "$SEED" --autoplay 1 --settings "$3/settings.txt" \
    --frame-size "$1" --script "$2" >"$3/log.txt" 2>&1 || {
    echo "screenshots: the game failed at $1; its output:" >&2
    cat "$3/log.txt" >&2
    exit 1
  }
}

# Prints "start table meal result", the dump numbers of the four pictures, for a game played at
# frame size $1 (small, of the shape of the real one).
moments() {
  local dir=$WORK/probe-$1
  if [ -f "$dir/moments.txt" ]; then
    cat "$dir/moments.txt"
    return
  fi
  mkdir -p "$dir"
  for ((i = 1; i <= MAX_STEPS; i++)); do
    printf 'frames %d\ndump %s/%04d.json\n' "$STEP" "$dir" "$i"
  done >"$dir/probe.script"
  play "$1" "$dir/probe.script" "$dir"
  for f in "$dir"/[0-9]*.json; do
    printf '%s %s\n' "$(basename "$f" .json)" "$(jq -r -f "$SELECT" "$f")"
  done | awk -v size="$1" '
    # Columns: dump, scene, thermoses offered in the basket, insects at the table, result box open.
    # Start screen: 1.5 s after it appears. Table: a thermos being taken from the basket.
    # Meal: the first moment with the most insects at the table. Result: 2 s after the box opens.
    $2 == "SceneStart" && !start { start = $1 + 6 }
    $2 == "SceneGame" && $3 == 2 && !table { table = $1 }
    $2 == "SceneGame" && $5 == "false" && table && $4 > most { most = $4; meal = $1 }
    $2 == "SceneGame" && $5 == "true" && !result { result = $1 + 8 }
    END {
      missing = (start ? "" : " start") (table ? "" : " table") (meal ? "" : " meal") (result ? "" : " result")
      if (missing != "") {
        print "screenshots: the seeded game at " size " never shows:" missing > "/dev/stderr"
        exit 1
      }
      print start + 0, table + 0, meal + 0, result + 0
    }' >"$dir/moments.txt" || exit 1
  cat "$dir/moments.txt"
}

# Takes the four pictures of a game at frame size $2 into $OUT/$1_<n>_<moment>.png; $3 is the
# small probe size of the same shape.
pictures() {
  local name=$1 size=$2 dir=$WORK/$1 found start table meal result
  mkdir -p "$dir"
  found=$(moments "$3")
  read -r start table meal result <<<"$found"
  local at=0 n=0
  for moment in "start:$start" "table:$table" "meal:$meal" "result:$result"; do
    local what=${moment%%:*} dump=${moment#*:}
    n=$((n + 1))
    printf 'frames %d\nscreenshot %s/%d_%s.png\n' $(((dump - at) * STEP)) "$dir" "$n" "$what"
    at=$dump
  done >"$dir/pictures.script"
  play "$size" "$dir/pictures.script" "$dir"
  for f in "$dir"/*.png; do
    cp "$f" "$OUT/${name}_$(basename "$f")"
  done
  echo "screenshots: $name ($size) at dumps $start $table $meal $result"
}

# The animated preview of a game on a small phone, two pictures a second played three times as
# fast: from the start screen through laying the table to the first insects at the meal, then
# the result box. Kept small for the README: 240 x 427, 96 colours, lossy GIF compression.
preview() {
  local dir=$WORK/preview found start meal result n=0
  mkdir -p "$dir"
  found=$(moments 270x480)
  read -r start _ meal result <<<"$found"
  {
    local at=0 from to i
    for segment in "$((start - 4)):$((meal + 16))" "$((result - 8)):$((result + 10))"; do
      from=${segment%%:*} to=${segment#*:}
      for ((i = from; i <= to; i += 2)); do
        printf 'frames %d\nscreenshot %s/%04d.png\n' $(((i - at) * STEP)) "$dir" "$n"
        at=$i n=$((n + 1))
      done
    done
  } >"$dir/preview.script"
  play 360x640 "$dir/preview.script" "$dir"
  ffmpeg -v error -y -framerate 6 -i "$dir/%04d.png" \
    -vf "scale=240:427:flags=lanczos,split[a][b];[a]palettegen=max_colors=96:stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=5:diff_mode=rectangle" \
    -loop 0 "$dir/preview.gif"
  gifsicle -O3 --lossy=40 "$dir/preview.gif" -o "$OUT/preview.gif"
  cp "$OUT/preview.gif" "$OUT/readme/preview.gif"
}

pictures phone 1080x1920 270x480
pictures tablet 1536x2048 240x320
preview
# The README's picture: the meal on a phone, small and with a palette, well under a megabyte.
ffmpeg -v error -y -i "$OUT/phone_3_meal.png" -vf scale=360:640:flags=lanczos "$WORK/readme.png"
pngquant --quality 70-95 --speed 1 --force --output "$OUT/readme/screenshot.png" "$WORK/readme.png"
ls -l "$OUT" "$OUT/readme"
