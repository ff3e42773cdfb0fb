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
