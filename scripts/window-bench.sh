#!/usr/bin/env bash
# The window's frame statistics on the heaviest shipped wave: the third level (wave plan 2) at
# 720 x 1560, Mesa's software renderer on two threads, the process pinned to two cores, the bot
# playing. Prints the run's summary line ("fps", "frameMs", "workMs", "draws", "triangles").
# Without a display it runs under Xvfb.
#   scripts/window-bench.sh [SECONDS [CORES]]     defaults: 75 seconds (the whole level), cores 0,1
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
gunner="${BUILD_DIR:-$root/build}/app/gunner"
seconds="${1:-75}"
cores="${2:-0,1}"
[ -x "$gunner" ] || { echo "window-bench: build first (scripts/build.sh)" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# Two levels won: the run starts at the third.
printf '{"LevelToLoad":2}\n' >"$data/PlayerSave.save"
command=(env LP_NUM_THREADS=2 taskset -c "$cores" "$gunner" --bot --seed 3 --seconds "$seconds"
         --width 720 --height 1560 --data-dir "$data")
if [ -n "${DISPLAY:-}" ]; then
  "${command[@]}"
else
  xvfb-run -a -s "-screen 0 800x1700x24" "${command[@]}"
fi
