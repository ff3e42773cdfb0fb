#!/usr/bin/env bash
# Installs what is missing, builds (a line per build step), and plays.
#
#   scripts/play.sh [GAME ARGUMENTS]      (see `gunner --help`)
#
# With a display (X or Wayland) the game opens in a window: the mouse is the finger. Without one
# it says so, lets the built-in bot play one level headless with a line per wave and per level,
# prints the run's summary and tells how to see the game. GUNNER=path/to/gunner plays that
# executable and skips the install and the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
gunner="${GUNNER:-}"

if [ -z "$gunner" ]; then
  "$root/scripts/install-deps.sh"
  if [ -f "$build_dir/CMakeCache.txt" ]; then
    echo "play: building in $build_dir ..."
  else
    echo "play: building in $build_dir (the first build takes a few minutes; a line per step) ..."
  fi
  "$root/scripts/build.sh"
  gunner="$build_dir/app/gunner"
fi
if [ ! -x "$gunner" ]; then
  echo "play: no executable at $gunner" >&2
  exit 2
fi

# SDL wants a private runtime folder; without one it prints "XDG_RUNTIME_DIR is invalid".
runtime_dir=""
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ]; then
  runtime_dir="$(mktemp -d "${TMPDIR:-/tmp}/gunner-runtime.XXXXXX")"
  chmod 700 "$runtime_dir"
  export XDG_RUNTIME_DIR="$runtime_dir"
fi
work=""
cleanup() {
  [ -n "$runtime_dir" ] && rm -rf "$runtime_dir"
  [ -n "$work" ] && rm -rf "$work"
  return 0
}
trap cleanup EXIT

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$gunner" "$@"
  exit $?
fi

echo "play: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set): the bot plays one level headless."
work="$(mktemp -d "${TMPDIR:-/tmp}/gunner-play.XXXXXX")"
# The bot plays on a data folder of its own, not on your saves. The game's log lines stay out
# of the way (warnings and errors are shown).
set +e
"$gunner" --headless --bot --levels 1 --progress --data-dir "$work/data" "$@" 2>&1 >"$work/summary.json" |
  grep --line-buffered -v -E '^\[(log|info)\] ' >&2
status=${PIPESTATUS[0]}
set -e
summary="$(cat "$work/summary.json")"
field() { grep -o "\"$1\":[^,}]*" <<<"$summary" | head -1 | sed 's/^[^:]*://; s/"//g'; }
case "$(field result)" in
  win) outcome="the bot won the level" ;;
  defeat) outcome="the bot lost the level" ;;
  *) outcome="the run ended before the level did" ;;
esac
printf 'play: %s in %.0f s of game time: %s zombies, %s$ in the bank. The summary line:\n' "$outcome" \
  "$(field gameSeconds)" "$(field kills)" "$(field money)"
echo "$summary"
cat <<EOF

To see the game:
  - on a desktop (X or Wayland), scripts/play.sh opens it in a window;
  - a frame of it as a picture, headless:
      $gunner --headless --bot --seconds 20 --screenshot shot.png --shot-at 19
  - the window under a virtual display, with a picture of it:
      xvfb-run -a -s '-screen 0 1280x1600x24' $gunner --seconds 20 --screenshot shot.png --shot-at 19
  - in a browser: scripts/build-web.sh builds the web version of the game.
EOF
exit "$status"
