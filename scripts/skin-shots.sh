#!/usr/bin/env bash
# Takes the run screenshots again: levels 1 and 10 (and 25 and 40 when the game has them) with three
# skins, and each kind of hazard coming up, at 540x960 offscreen, from the shipped levels and blades.
# They are the pictures of the run-look screen tests (tests/game/play/RunLookScreenTest.cpp), which
# also check that the gear's face and the hazards show; the PNGs are copied to build/skin-shots/.
# Run it after the levels, the blades or the camera change, and look at every picture.
#
#   scripts/skin-shots.sh            builds the game's play tests (release preset) first
#   SKIP_BUILD=1 scripts/skin-shots.sh
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build/release
OUT=build/skin-shots
if [ -z "${SKIP_BUILD:-}" ]; then
  cmake --build --preset release -j "${JOBS:-3}" --target test_game_play
fi
program=$(find "$BUILD" -name test_game_play -type f -perm -u+x | head -n 1)
if [ -z "$program" ]; then
  echo "skin-shots: no test_game_play under $BUILD; build it first" >&2
  exit 1
fi
dir=$(dirname "$program")
rm -f "$dir"/screens/skin_*.png "$dir"/screens/hazard_*.png
status=0
(cd "$dir" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
  "./$(basename "$program")" --gtest_filter='RunLookTest.*') || status=$?
mkdir -p "$OUT"
rm -f "$OUT"/*.png
cp "$dir"/screens/skin_*.png "$dir"/screens/hazard_*.png "$OUT"/ 2>/dev/null || true
ls -1 "$OUT"
if [ "$status" -ne 0 ]; then
  echo "skin-shots: the checks on the pictures failed (see above); the pictures are still in $OUT" >&2
fi
exit "$status"
