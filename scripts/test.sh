#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Arguments go to ctest
# (for example: scripts/test.sh -R LifecycleTest).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build_dir="${BUILD_DIR:-$root/build}"
# GL tests render off screen when there is no display.
if [ -z "${DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then export SDL_VIDEODRIVER=offscreen; fi
ctest --test-dir "$build_dir" --output-on-failure --parallel "${JOBS:-$(nproc)}" --no-tests=error "$@"
