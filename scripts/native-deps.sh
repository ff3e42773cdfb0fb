#!/usr/bin/env bash
# Builds bullet (collision + maths), muparser and fmt as static, position-independent archives
# for the native build, once, into a cache outside the clone ($GUNNER_NATIVE_CACHE, default
# ~/.cache/gunner-native); later runs find them there and do nothing. The archives are keyed by
# this recipe and the compiler: a changed script or another g++ builds them again, into a prefix
# of its own (prefix-<key>/), so checkouts of another recipe keep theirs. They are Debian 12's own
# source packages (the versions of libbullet-dev, libmuparser-dev and libfmt-dev), fetched with
# `apt-get source` through a private source list, so the machine's apt configuration is left as
# it is. Linked statically, a headless run no longer waits for the dynamic loader to bind those
# libraries (and muparser's OpenMP runtime, which we never use) before `main`.
#
# cmake/Dependencies.cmake uses the archives when they are there and falls back to Debian's
# shared libraries when not. Prints the prefix (include/ and lib/) on its last line.
set -euo pipefail
cache="${GUNNER_NATIVE_CACHE:-$HOME/.cache/gunner-native}"
jobs="${JOBS:-2}"
# Debian's source packages through a private apt state (scripts/debian-source.sh).
source "$(dirname "$0")/debian-source.sh"
debian_source_prefix "$cache" "$(c++ --version 2>/dev/null | head -n1)"
debian_source_init "$cache"

# The flags Debian builds these packages with (-O2, NDEBUG), less the debug information, so the
# collision code computes the same bits as the shared libraries did.
build() {
  local name="$1" source="$2"
  shift 2
  cmake -S "$source" -B "$builds/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON "$@" >/dev/null
}

bullet="$(debian_source_fetch bullet 3.24+dfsg-2)"
build bullet "$bullet" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON
cmake --build "$builds/bullet" --parallel "$jobs" --target BulletCollision LinearMath >/dev/null
cp "$builds/bullet/src/BulletCollision/libBulletCollision.a" "$builds/bullet/src/LinearMath/libLinearMath.a" \
  "$prefix/lib/"
mkdir -p "$prefix/include/bullet"
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

muparser="$(debian_source_fetch muparser 2.3.3-0.1)"
build muparser "$muparser" -DENABLE_OPENMP=OFF -DENABLE_SAMPLES=OFF -DENABLE_WIDE_CHAR=OFF
cmake --build "$builds/muparser" --parallel "$jobs" >/dev/null
cmake --install "$builds/muparser" >/dev/null

fmt="$(debian_source_fetch fmtlib 9.1.0+ds1-2)"
build fmt "$fmt" -DFMT_TEST=OFF -DFMT_DOC=OFF
cmake --build "$builds/fmt" --parallel "$jobs" >/dev/null
cmake --install "$builds/fmt" >/dev/null

touch "$prefix/.complete"
echo "$prefix"
