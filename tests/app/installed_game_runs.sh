#!/usr/bin/env bash
# Installs the build into a fresh prefix, moves the source tree's assets out of reach by running
# from another folder with another install location, and plays a short headless run of the
# installed executable: it must find its designer data in the install's data folder, a Launch
# build's.
set -euo pipefail
build_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
# A player's copy is a Launch build (GUNNER_SHIPPED_BUILD_TYPE); the source tree stays Development.
grep -q '"buildType": 3' "$work/prefix/share/gunner/assets/BuildHelpersSetting.json" ||
  { echo "the installed game is not a Launch build" >&2; exit 1; }
grep -q '"buildType": 0' "$(dirname "$0")/../../assets/BuildHelpersSetting.json"
# The installed tree, run from another folder, uses its own data folder.
sed -i 's/"fileName":"PlayerSave"/"fileName":"InstalledSave"/' "$work/prefix/share/gunner/assets/SaveMaster.json"
(cd / && "$work/prefix/bin/gunner" --headless --seconds 1 --data-dir "$work/data0" > "$work/out0.txt")
grep -q '"frames":60' "$work/out0.txt"
test -f "$work/data0/InstalledSave.save" || { echo "the installed game did not use its data folder" >&2; exit 1; }
# A copy of the installed tree elsewhere: found through assets/ beside the executable.
mkdir -p "$work/copy"
cp "$work/prefix/bin/gunner" "$work/copy/"
cp -r "$work/prefix/share/gunner/assets" "$work/copy/assets"
echo '{"playerSave":{"saveConfig":{"directoryMode":0,"directory":"","fileName":"CopiedSave","fileExtension":"save"}}}' \
  > "$work/copy/assets/SaveMaster.json"
cd "$work"
"$work/copy/gunner" --headless --seconds 1 --data-dir "$work/data1" > "$work/out1.txt"
grep -q '"frames":60' "$work/out1.txt"
test -f "$work/data1/CopiedSave.save" || { echo "the copy did not use the assets beside it" >&2; exit 1; }
# --assets names the folder.
"$work/prefix/bin/gunner" --headless --seconds 1 --assets "$work/copy/assets" --data-dir "$work/data2" > "$work/out2.txt"
test -f "$work/data2/CopiedSave.save" || { echo "--assets was not used" >&2; exit 1; }
grep -q '"frames":60' "$work/out2.txt"
# The window stack is loaded only when a frame is drawn: a headless run never maps SDL; the
# installed tree finds the module in lib/gunner for an off-screen screenshot; a copy without it
# still runs headless and says why it cannot draw.
(cd / && LD_DEBUG=files "$work/prefix/bin/gunner" --headless --seconds 0.5 --data-dir "$work/data3" > "$work/out3.txt" 2> "$work/files3.txt")
if grep -q 'libSDL2' "$work/files3.txt"; then echo "a headless run loaded SDL" >&2; exit 1; fi
(cd / && SDL_VIDEODRIVER=offscreen "$work/prefix/bin/gunner" --headless --seconds 1 --screenshot "$work/shot.png" --shot-at 0.5 \
  --data-dir "$work/data4" > "$work/out4.txt")
test -s "$work/shot.png" || { echo "the installed game drew no screenshot" >&2; exit 1; }
if SDL_VIDEODRIVER=offscreen "$work/copy/gunner" --headless --seconds 1 --screenshot "$work/shot2.png" --shot-at 0.5 \
  --data-dir "$work/data5" > "$work/out5.txt" 2> "$work/err5.txt"; then
  echo "a copy without the window stack claimed a screenshot" >&2; exit 1
fi
grep -q 'window stack cannot be loaded' "$work/err5.txt" || { cat "$work/err5.txt" >&2; exit 1; }
