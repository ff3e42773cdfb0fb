#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly) into $BUILD_DIR (default build-web/) and leaves the
# static site in build-web/site/: index.html, gunner.js, gunner.wasm, gunner.data (the designer
# data and fonts), the manifest, the icon and the service worker. The compiler is Debian's
# emscripten; the libraries are built once into a cache outside the clone (scripts/web-deps.sh).
# Extra arguments go to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build-web}"
# emcc's JavaScript tools need Debian's node modules when the `node` on the path is not Debian's.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
prefix="$("$root/scripts/web-deps.sh" | tail -n1)"
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
# ccache serves em++ as it serves g++: a rebuild in CI compiles only what changed.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DGUNNER_BUILD_TESTS=OFF \
    -DGUNNER_BUILD_BENCH=OFF -DGUNNER_WEB_PREFIX="$prefix" -DCMAKE_CXX_FLAGS="-fwasm-exceptions -mtail-call" "${launcher[@]}" "$@" >/dev/null
else
  cmake -S "$root" -B "$build_dir" -DGUNNER_WEB_PREFIX="$prefix" "$@" >/dev/null  # the prefix follows the recipe
fi
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}"
echo "web site: $build_dir/site"
