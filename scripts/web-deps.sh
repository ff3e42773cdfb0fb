#!/usr/bin/env bash
# Builds the libraries of the web build for WebAssembly, once, into a cache outside the clone
# ($GUNNER_WEB_CACHE, default ~/.cache/gunner-web); later runs find them there and do nothing.
# The built libraries are keyed by this recipe and the compiler: a changed script (a version, a
# flag) or another emscripten builds them again, into a prefix of its own (prefix-<key>/), so
# checkouts of another recipe keep theirs.
#
#   bullet (collision + maths), muparser, fmt: Debian's own source packages, fetched with
#   `apt-get source` through a private source list (the machine's apt configuration is left as
#   it is) and built with Debian's emscripten (emcmake).
#   glm, nlohmann json, stb, CLI11: header-only, linked from their Debian include folders.
#
# Prints the prefix (include/ and lib/) on its last line.
set -euo pipefail
cache="${GUNNER_WEB_CACHE:-$HOME/.cache/gunner-web}"
jobs="${JOBS:-2}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Debian's source packages through a private apt state (scripts/debian-source.sh).
source "$(dirname "$0")/debian-source.sh"
debian_source_prefix "$cache" "$(emcc --version 2>/dev/null | head -n1)"
debian_source_init "$cache"

build() {
  local name="$1" source="$2"
  shift 2
  emcmake cmake -S "$source" -B "$builds/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_CXX_FLAGS="-fwasm-exceptions" -DCMAKE_C_FLAGS="-fwasm-exceptions" "$@" >/dev/null
}

bullet="$(debian_source_fetch bullet 3.24+dfsg-2)"
build bullet "$bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DINSTALL_LIBS=ON
cmake --build "$builds/bullet" --parallel "$jobs" --target BulletCollision LinearMath
cp "$builds/bullet/src/BulletCollision/libBulletCollision.a" "$builds/bullet/src/LinearMath/libLinearMath.a" \
  "$prefix/lib/"
mkdir -p "$prefix/include/bullet"
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

muparser="$(debian_source_fetch muparser 2.3.3-0.1)"
build muparser "$muparser" -DENABLE_OPENMP=OFF -DENABLE_SAMPLES=OFF -DENABLE_WIDE_CHAR=OFF
cmake --build "$builds/muparser" --parallel "$jobs"
cmake --install "$builds/muparser" >/dev/null

fmt="$(debian_source_fetch fmtlib 9.1.0+ds1-2)"
build fmt "$fmt" -DFMT_TEST=OFF -DFMT_DOC=OFF
cmake --build "$builds/fmt" --parallel "$jobs"
cmake --install "$builds/fmt" >/dev/null

# Header-only libraries: their Debian folders, linked (not the whole of /usr/include, whose
# native headers must not reach the WebAssembly compiler).
for dir in glm nlohmann stb CLI; do ln -sfn "/usr/include/$dir" "$prefix/include/$dir"; done

touch "$prefix/.complete"
echo "$prefix"
