#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: in a window when there is a display,
# headless otherwise. Arguments go to the game (see `gunner --help`).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
build_dir="${BUILD_DIR:-$root/build}"
exec "$build_dir/app/gunner" "$@"
