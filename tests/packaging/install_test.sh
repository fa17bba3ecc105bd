#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR as a distribution would (prefix /usr), checks the
# desktop files against the desktop's own validators, and plays the installed game briefly
# from an unrelated folder. Usage: install_test.sh BUILD_DIR APP_ID
set -euo pipefail
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (scripts/test.sh installs it)"; exit 77; }
done
BUILD=$1
APP_ID=$2
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
DESTDIR="$ROOT/dest" cmake --install "$BUILD" --prefix /usr > "$ROOT/install.log"
USR="$ROOT/dest/usr"

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_file() { [ -f "$USR/$1" ] || fail "not installed: $1"; }
expect_file bin/picnic
[ -x "$USR/bin/picnic" ] || fail "bin/picnic is not executable"
expect_file share/picnic/Resources/Scale2/texture1.plist
expect_file share/picnic/Resources/icon.png
expect_file "share/applications/$APP_ID.desktop"
for ll in bg de el ga sv; do expect_file "share/locale/$ll/LC_MESSAGES/picnic.mo"; done
expect_file "share/metainfo/$APP_ID.metainfo.xml"
for n in 16 24 32 48 64 128 256 512; do
  icon="share/icons/hicolor/${n}x${n}/apps/$APP_ID.png"
  expect_file "$icon"
  # The PNG header's width and height, big-endian at bytes 16 and 20.
  size=$(od -An -tu1 -j16 -N8 "$USR/$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$size" = "${n}x${n}" ] || fail "$icon is $size"
done
expect_file "share/icons/hicolor/scalable/apps/$APP_ID.svg"
expect_file share/man/man6/picnic.6.gz
expect_file share/doc/picnic/copyright
expect_file share/doc/picnic/changelog.gz
[ -z "$(find "$USR/bin" -name Resources)" ] || fail "Resources must not go to bin/"

zcat "$USR/share/man/man6/picnic.6.gz" > "$ROOT/picnic.6"
grep -q 'fullscreen' "$ROOT/picnic.6" || fail "the manual page lacks the options"
grep -q '^\.TH PICNIC 6 .*picnic [0-9]' "$ROOT/picnic.6" || fail "the manual page has no version"
desktop-file-validate "$USR/share/applications/$APP_ID.desktop"
appstreamcli validate --no-net "$USR/share/metainfo/$APP_ID.metainfo.xml"
grep -q '<content_rating type="oars-1.1"' "$USR/share/metainfo/$APP_ID.metainfo.xml" || fail "no content rating"
grep -q '<screenshot' "$USR/share/metainfo/$APP_ID.metainfo.xml" || fail "no screenshot"
# Every catalogue's menu entry and store text, merged in by msgfmt.
for ll in $(sed -n '/^[a-z]/p' "$(dirname "$0")/../../po/LINGUAS"); do
  [ "$ll" = en ] && continue
  for key in Name Comment Keywords; do
    grep -q "^$key\[$ll\]=" "$USR/share/applications/$APP_ID.desktop" || fail "the menu entry has no $key[$ll]"
  done
  grep -q "<summary xml:lang=\"$ll\">" "$USR/share/metainfo/$APP_ID.metainfo.xml" || fail "no summary in $ll"
  grep -q "<p xml:lang=\"$ll\">" "$USR/share/metainfo/$APP_ID.metainfo.xml" || fail "no description in $ll"
done
grep -qx 'Name\[de\]=Picknick' "$USR/share/applications/$APP_ID.desktop" || fail "the German menu entry is not Picknick"

# The installed game finds its resources from any working folder.
mkdir "$ROOT/elsewhere"
cd "$ROOT/elsewhere"
printf 'frames 30\ndump scene.json\n' > run.script
"$USR/bin/picnic" --headless --seed 1 --settings "$ROOT/settings.txt" --script run.script \
  > "$ROOT/out.txt" 2> "$ROOT/err.txt" || { cat "$ROOT/err.txt" >&2; fail "the installed game did not run"; }
grep -q '"SceneIntro"' scene.json || fail "the installed game shows no splash"
# ... and its catalogues: the locale speaks, and --language overrides it.
LANG=el_GR.UTF-8 "$USR/bin/picnic" --headless --trace --settings "$ROOT/settings.txt" --script run.script \
  > "$ROOT/out.txt" 2> "$ROOT/err.txt" || { cat "$ROOT/err.txt" >&2; fail "the installed game did not run in Greek"; }
grep -qx 'trace: language el' "$ROOT/out.txt" || fail "LANG=el_GR.UTF-8 did not choose Greek"
! grep -q 'stay in English' "$ROOT/err.txt" || fail "the installed game did not find its catalogue: $(cat "$ROOT/err.txt")"
LANG=el_GR.UTF-8 "$USR/bin/picnic" --headless --trace --language mt --settings "$ROOT/settings.txt" \
  --script run.script > "$ROOT/out.txt" 2> "$ROOT/err.txt" || fail "the installed game did not run in Maltese"
grep -qx 'trace: language mt' "$ROOT/out.txt" || fail "--language mt did not win over the locale"
[ "$("$USR/bin/picnic" --version)" = "picnic $(sed -n 's/^picnic (\(.*\)).*/\1/p' "$BUILD/packaging/changelog")" ] \
  || fail "--version disagrees with the changelog"
echo "install: ok"
