#!/usr/bin/env bash
# scripts/play.sh on a machine without a display: one line says so, the bot plays one level with
# a line per wave and for the level's end, the summary follows with the ways to see the game, and
# neither the game's log lines nor SDL's "XDG_RUNTIME_DIR is invalid" reach the newcomer.
set -euo pipefail
gunner="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER GUNNER="$gunner" \
  "$root/scripts/play.sh" --seed 1 2>&1)"
fail() { echo "play.sh: $1" >&2; echo "$out" >&2; exit 1; }
[ "$(grep -c 'no display' <<<"$out")" -eq 1 ] || fail "no single line about the missing display"
grep -q '^Level 1: wave 1/3$' <<<"$out" || fail "no line for the first wave"
grep -q '^Level 1: wave 2/3 (' <<<"$out" || fail "no line for the second wave"
grep -q -E '^Level 1 (won in|lost after) ' <<<"$out" || fail "no line for the level's end"
grep -q '^{"frames":' <<<"$out" || fail "no summary line"
for hint in 'xvfb-run' '--screenshot' 'build-web.sh'; do
  grep -q -- "$hint" <<<"$out" || fail "no word of $hint"
done
if grep -q 'XDG_RUNTIME_DIR' <<<"$out"; then fail "SDL's runtime folder message came through"; fi
if grep -q -E '^\[(log|info)\] ' <<<"$out"; then fail "the game's log lines came through"; fi
