#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need. Safe to run again:
# it asks apt-get only for what is missing. With --fuzz, also clang and its libFuzzer runtime for
# scripts/fuzz.sh (the normal build stays on g++); with --web, emscripten, the Debian source tools
# and chromium with a DevTools client for the web build and its browser test.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libgl-dev libepoxy-dev libglm-dev libstb-dev libpng-dev
  libbullet-dev libmuparser-dev nlohmann-json3-dev libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl1 libegl-mesa0
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten dpkg-dev chromium python3-websocket)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "These Debian packages are missing and this user cannot install them: ${missing[*]}" >&2
    echo "Run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
