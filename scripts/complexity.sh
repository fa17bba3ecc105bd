#!/usr/bin/env bash
# Every function of the game (src/) and the engine (engine/) stays small: at most complexity 15
# (pmccabe's count, each case of a switch counted) and at most 60 lines. Prints each function
# over either limit and exits non-zero when there is one, except the few that
# scripts/complexity-pending.txt still names; a named one that is within the limits fails too,
# so that the list only shrinks. pmccabe comes with scripts/deps.sh --test.
# Usage: scripts/complexity.sh [--list] (--list prints every function, most complex first)
set -euo pipefail
cd "$(dirname "$0")/.."
PENDING=$PWD/scripts/complexity-pending.txt
MAX_COMPLEXITY=15
MAX_LINES=60
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'engine/*.cpp' 'engine/*.h')
# pmccabe reads `namespace a::b {` as no namespace at all and then counts the rest of the file
# as one function: it reads a copy where such a line opens `namespace a {` instead.
COPY=$(mktemp -d)
trap 'rm -rf "$COPY"' EXIT
for f in "${files[@]}"; do
  mkdir -p "$COPY/$(dirname "$f")"
  sed -E 's/^namespace ([A-Za-z_]+)(::[A-Za-z_]+)+ \{/namespace \1 {/' "$f" >"$COPY/$f"
done
cd "$COPY"
# Columns: modified complexity, complexity, statements, first line, lines, file(line): function.
# Its parser stumbles on a few headers' one-line members and says so on stderr; that is left out.
measure() { pmccabe "${files[@]}" 2>/dev/null; }
if [ "${1:-}" = "--list" ]; then
  measure | sort -k2,2nr -k5,5nr
  exit 0
fi
over=$(measure | awk -v c="$MAX_COMPLEXITY" -v l="$MAX_LINES" '$2 > c || $5 > l')
# "file function" of each function over a limit, and of each one still pending.
found=$(awk 'NF { f = $6; sub(/\(.*/, "", f); print f, $7 }' <<<"$over" | sort -u)
pending=$(grep -v '^#' "$PENDING" | grep . | sort -u || true)
status=0
new=$(comm -23 <(echo "$found" | grep . || true) <(echo "$pending"))
if [ -n "$new" ]; then
  echo "complexity: over complexity $MAX_COMPLEXITY or $MAX_LINES lines (complexity, lines, where):" >&2
  while read -r file fn; do
    awk -v f="$file" -v n="$fn" '{ g = $6; sub(/\(.*/, "", g) } g == f && $7 == n {
      printf "  %3d %4d  %s %s\n", $2, $5, $6, $7 }' <<<"$over" >&2
  done <<<"$new"
  status=1
fi
done_=$(comm -13 <(echo "$found") <(echo "$pending") | grep . || true)
if [ -n "$done_" ]; then
  echo "complexity: within the limits now, take them off scripts/complexity-pending.txt:" >&2
  sed 's/^/  /' <<<"$done_" >&2
  status=1
fi
if [ $status -eq 0 ]; then
  still=$(grep -c . <<<"$pending" || true)
  echo "complexity: every function of src/ and engine/ within complexity $MAX_COMPLEXITY and $MAX_LINES lines$(
    [ "$still" -gt 0 ] && echo ", but the $still still pending")"
fi
exit $status
