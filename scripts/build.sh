#!/usr/bin/env bash
# Configures and builds into $BUILD_DIR (default build/). Extra arguments go to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
# Bullet, muparser and fmt as static archives (once, cached outside the clone; see the script):
# without them the build links Debian's shared libraries and still works.
native=()
if [ "${GUNNER_STATIC_DEPS:-1}" = 1 ]; then
  if prefix="$(JOBS="${JOBS:-$(nproc)}" "$root/scripts/native-deps.sh" | tail -n1)"; then
    native=(-DGUNNER_NATIVE_PREFIX="$prefix")
  else
    echo "build.sh: the static Bullet, muparser and fmt could not be built; linking Debian's shared libraries" >&2
    native=(-DGUNNER_NATIVE_PREFIX=)
  fi
fi
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "${native[@]}" "$@"
else
  cmake -S "$root" -B "$build_dir" "${native[@]}" "$@" >/dev/null
fi
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}"
