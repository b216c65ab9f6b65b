#!/usr/bin/env bash
# The demonstration: imports the project's own fixture installation into the
# release build tree and plays a game through in the game window on a
# virtual display (scripts/demo.txt): the intro, the menu, New game, the
# island, a building placed and raised by the builders, the guests the
# ferries bring, a save, the save loaded, the build panel. A shot of each step goes to
# $work/shots/ (01-intro.png, 02-menu.png, ...). Then five game days of
# scenario 1 headless, and the replay and the bots' game directory that the
# README's headless commands play. Run after a release build (make run builds first);
# TDM_BUILD_DIR names another build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TDM_BUILD_DIR:-build/release}
importer=$build/apps/tdm-convert/tdm-convert
game=$build/apps/tidemoor/Tidemoor
work=$build/run
if [ ! -x "$importer" ] || [ ! -x "$game" ]; then
  echo "run.sh: $importer or $game is missing; build the release preset first (make run does)" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/shots"

echo "== 1. The installation: tests/fixtures/installation.py writes it to $work/installation"
python3 tests/fixtures/installation.py "$work/installation"
echo "   $(find "$work/installation" -type f | wc -l) files, $(du -sh "$work/installation" | cut -f1)"
export TDM_KNOWN_EXECUTABLES="$(sha256sum "$work/installation/Lidoria.exe" | cut -d' ' -f1)=1"

echo "== 2. The import: tdm-convert import into the game's pack directory"
code=0
"$importer" import "$work/installation" "$work/game/packs/base" --jobs 4 > "$work/import.txt" 2>&1 || code=$?
echo "   $(tail -n 1 "$work/import.txt") (exit code $code)"
[ "$code" -eq 0 ] || exit "$code"
screens=$work/game/packs/base/images/screens
for picture in loading_1.png loading_2.png; do
  if [ ! -f "$screens/$picture" ]; then
    # An installation without loading screens: the title stands in, as the bots' resort does.
    cp "$screens/title.png" "$screens/$picture"
    echo "   (no $picture in the pack: the title screen stands in)"
  fi
done

echo "== 3. A game played in the window (xvfb-run, scripts/demo.txt)"
cp scripts/demo.txt "$work/game/demo.txt"
code=0
SDL_AUDIO_DRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" \
  "$game" --game-dir "$work/game" --script "$work/game/demo.txt" > "$work/window.txt" 2>&1 || code=$?
# What each step showed, from the log's demo lines: a heading per step and
# what it shows.
describe() {
  case $1 in
    01-intro) echo "The intro" ;;
    02-menu) echo "The main menu" ;;
    03-island) echo "New game: scenario 1's island, whose resort has a builders' yard, a hotel, a bar, a shop and a wharf" ;;
    04-site) echo "A bar placed: the builders are raising it" ;;
    05-built) echo "The builders have raised it" ;;
    06-guests) echo "The beach with its benches, the wharf and guests the ferries brought, some of them gone home" ;;
    07-saved) echo "The game saved (demo.tdm.save)" ;;
    08-loaded) echo "The save loaded" ;;
    09-panel) echo "The build panel" ;;
    *) echo "$1" ;;
  esac
}
sed -n 's/.*autotest: demo: \([0-9a-z-]*\) *\(.*\)$/\1 \2/p' "$work/game/tidemoor.log" | while read -r step facts; do
  shot=$work/game/captures/shots/$step.png
  echo "-- $step: $(describe "$step")"
  [ -n "$facts" ] && echo "   the game says: $facts"
  if [ -f "$shot" ]; then
    cp "$shot" "$work/shots/"
    colours=$(identify -format '%k' "$shot")
    verdict="more than 64 colours"
    [ "$colours" -gt 64 ] || verdict="64 colours or fewer"
    echo "   shot: $work/shots/$step.png ($colours colours: $verdict)"
  else
    echo "   shot: missing"
  fi
done
if grep -q 'FatalError' "$work/game/tidemoor.log"; then
  echo "   tidemoor.log holds a FatalError:"
  grep 'FatalError\|error' "$work/game/tidemoor.log" | sed 's/^\[[^]]*\]\[ *[0-9]*\] /   /' | head -n 3
else
  echo "   no FatalError in $work/game/tidemoor.log"
fi
echo "   the window's run ended with exit code $code"
window_code=$code

echo "== 4. Five game days of scenario 1 headless (Tidemoor --headless): the resort grows and earns"
# At the fastest speed a step of 0.05 s moves the clock by 0.4 game seconds:
# 1,500 steps a game day.
cat > "$work/game/five-days.txt" <<'SCRIPT'
seed 1
fixed-dt 0.05
boot-gameplay scenario 1
await world-loaded 30000
command resume-game
command set-game-speed level=2
step 100
command place-building key=bar1 x=76 y=60 dir=0
step 7400
log days: day=$day guests-arrived=$guests-arrived-total guests-left=$guests-departed-total buildings=$buildings income-today=$income-today cash=$cash
quit
SCRIPT
code=0
"$game" --game-dir "$work/game" --headless "$work/game/five-days.txt" > "$work/five-days.txt" 2>&1 || code=$?
sed -n 's/.*autotest: days: /   after five days: /p' "$work/game/tidemoor.log"
echo "   (exit code $code)"

echo "== 5. More headless runs to try (README): a replay of three game days of s1, the bots' resort"
python3 tests/fixtures/runs.py "$work/runs"
code=0
"$game" --game-dir "$work/game" --headless "$work/runs/s1_days.replay" > "$work/runs/s1_days.txt" 2>&1 || code=$?
grep -E '^tdm-sim: (end |PASS|FAILED)' "$work/runs/s1_days.txt" | sed 's/^/   /' || true
echo "   $work/runs/s1_days.replay played (exit code $code)"
python3 tests/fixtures/headless_game.py --pack "$work/game/packs/base" "$work/bots" > /dev/null
python3 -c 'import sys; sys.path.insert(0, "tests/fixtures"); import headless_game; headless_game.copy_loading_screens(sys.argv[1])' "$work/bots"
echo "   $work/bots: scenario 6 as the bots' resort, with build-tree-s1.bot, smoke.chaos and record.txt"
exit "$window_code"
