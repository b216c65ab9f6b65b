#!/usr/bin/env bash
# Shows the importer at work on the project's own fixture installation: writes
# it into the release build tree, identifies it, converts its scripts, media,
# sprites and maps into a pack directory, writes pack.json for it, and reads the same files from a
# fixture CD root's cabinet. Run after a release build (make run builds first);
# TDM_BUILD_DIR names another build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TDM_BUILD_DIR:-build/release}
importer=$build/apps/tdm-convert/tdm-convert
game=$build/apps/tidemoor/Tidemoor
work=$build/run
if [ ! -x "$importer" ]; then
  echo "run.sh: $importer is missing; build the release preset first (make run does)" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"

# Prints a command, runs it and shows its exit code.
show() {
  echo "\$ $*"
  local code=0
  "$@" 2>&1 || code=$?
  echo "(exit code $code)"
  echo
}

# Runs a headless file of the bots' game directory and shows the result lines
# whose words after "tdm-sim: " match $2, then the exit code.
headless() {
  local code=0
  "$game" --game-dir "$work/bots" --headless "$work/bots/$1" > "$work/bots/$1.txt" 2>&1 || code=$?
  grep -E "^tdm-sim: ($2|end |PASS|FAILED)" "$work/bots/$1.txt" | sed 's/^/   /' || true
  echo "(exit code $code)"
}

echo "== The fixture installation (tests/fixtures/installation.py) goes to $work/installation"
python3 tests/fixtures/installation.py "$work/installation"
(cd "$work/installation" && find . -type f | sort | sed 's|^\./|   |')
echo

echo "== identify refuses an executable that is not registered"
show "$importer" identify "$work/installation"

exe_hash=$(sha256sum "$work/installation/Lidoria.exe" | cut -d' ' -f1)
export TDM_KNOWN_EXECUTABLES="$exe_hash=1"
echo "== Registering the fixture executable by its SHA-256: TDM_KNOWN_EXECUTABLES=$TDM_KNOWN_EXECUTABLES"
show "$importer" identify "$work/installation"

echo "== The full import: fifteen stages with their progress, pack.json last, into the game's pack directory"
show "$importer" import "$work/installation" "$work/game/packs/base" --jobs 4
echo "== The pack ($(find "$work/game/packs/base" -type f | wc -l) files), by folder:"
(cd "$work/game/packs/base" && find . -type f | sed 's|^\./||; s|/.*||' | sort | uniq -c | sed 's|^|   |')
echo "   first line of scripts/object/cleanerlogic.obs: $(head -n 1 "$work/game/packs/base/scripts/object/cleanerlogic.obs")"
echo "   map of scenarios/sandbox12/scenario.json: $(grep '"map"' "$work/game/packs/base/scenarios/sandbox12/scenario.json")"
echo

echo "== The hashes of pack.json, checked with sha256sum -c in the pack directory"
python3 -c '
import json, sys
files = json.load(open(sys.argv[1]))["files"]
sys.stdout.write("".join("%s  %s\n" % (entry["sha256"], path) for path, entry in files.items()))
' "$work/game/packs/base/pack.json" | (cd "$work/game/packs/base" && sha256sum -c --quiet - && echo "   every hash matches")
echo

echo "== The single steps reconvert one part of a pack; over a current pack sprites and maps find their stamps"
show "$importer" sprites "$work/installation" "$work/game/packs/base"
show "$importer" maps "$work/installation" "$work/game/packs/base"

echo "== The resources command (no stage of the full import): the program icon and the seven cursors beside the game"
show "$importer" resources "$work/installation" "$work/game/remaster"
(cd "$work/game/remaster" && ls | sed 's|^|   remaster/|')
echo

echo "== The footprints command: the building footprint grids of the executable, for the building list's keys"
show "$importer" footprints "$work/installation"

echo "== An import stops at the first failing stage and leaves no pack.json (a scenario's grid path climbs out with ..)"
python3 tests/fixtures/installation.py --map-variant grid-dotdot "$work/installation-dotdot"
show "$importer" import "$work/installation-dotdot" "$work/pack-dotdot"
ls "$work/pack-dotdot"/pack.json 2>/dev/null || echo "(no pack.json)"
echo

echo "== The root of the original CDs (tests/fixtures/cdroot.py): the same files inside an InstallShield cabinet"
python3 tests/fixtures/cdroot.py "$work/cdroot" >/dev/null
show "$importer" cabinet list "$work/cdroot/cd/data1.hdr"
show "$importer" cabinet verify "$work/cdroot/cd/data1.hdr"
show "$importer" identify "$work/cdroot/cd"
echo "== A CD names no language: the import asks for one, then imports with it"
show "$importer" import "$work/cdroot/cd" "$work/pack-cd"
show "$importer" import "$work/cdroot/cd" "$work/pack-cd" --language en
echo "== The CD root gives the same pack (diff -r), and no spool is left"
show diff -r "$work/game/packs/base" "$work/pack-cd"
ls -d "$work"/*.spool "$work"/game/packs/*.spool 2>/dev/null || echo "(no spool directory)"
echo
echo "== The game program on the imported pack: the launcher restarts itself as the standalone host, which opens"
echo "   tidemoor.log, runs its start-up over the pack and checks it in the log (--no-entry: no window)"
show "$game" --game-dir "$work/game" --no-settings --no-entry
sed -e 's/^\[[^]]*\]\[ *[0-9]*\] /   /' "$work/game/tidemoor.log"
echo
echo "== The imported game played headless: tests/fixtures/runs.py writes a replay of three game days of s1,"
echo "   which Tidemoor --headless plays tick by tick on its fixed step, printing its tdm-sim: summary"
python3 tests/fixtures/runs.py "$work/runs"
show "$game" --game-dir "$work/game" --headless "$work/runs/s1_days.replay"

echo "== The game window on a virtual display (xvfb-run): the launcher starts the host windowed at 30 frames a"
echo "   second; once tidemoor.log shows its frames, ImageMagick's import saves the screen as $work/screenshot.png,"
echo "   and SIGTERM to the pid the log names ends the frame loop"
rm -f "$work/game/tidemoor.log"
# Runs inside the virtual display: the game in the background, the screenshot, the signal, the exit code.
window_run() {
  local game=$1 dir=$2 work=$3
  "$game" --game-dir "$dir" --no-settings --max-fps 30 > "$work/window.txt" 2>&1 &
  local launcher=$! waited=0
  until grep -q 'sdl presenter: texture 800x600' "$dir/tidemoor.log" 2>/dev/null || [ $waited -ge 300 ]; do
    sleep 0.1; waited=$((waited + 1))
  done
  sleep 1
  import -window root "$work/screenshot.png"
  local host
  host=$(sed -n 's/.*\] pid \([0-9]*\), game directory.*/\1/p' "$dir/tidemoor.log" | head -n 1)
  echo "\$ kill -TERM $host   (the host's pid from tidemoor.log)"
  [ -n "$host" ] && kill -TERM "$host"
  local code=0
  wait "$launcher" || code=$?
  sed 's/^/   /' "$work/window.txt"
  echo "(exit code $code)"
  return "$code"
}
window_code=0
# xvfb-run is a POSIX shell script, which drops exported bash functions: the function goes in as text.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$(declare -f window_run); window_run \"\$@\"" window_run \
  "$game" "$work/game" "$work" || window_code=$?
grep -E 'sdl window|platform-main|sdl presenter|intro movie|sound:|frame limiter|process exit' "$work/game/tidemoor.log" |
  sed -e 's/^\[[^]]*\]\[ *[0-9]*\] /   /'
show identify "$work/screenshot.png"
show pngcheck "$work/screenshot.png"
echo "The windowed run ended with exit code $window_code."
echo
player=$build/apps/tidemoor/tdm-play
if [ -x "$player" ]; then
  echo "== A scenario played: tdm-play starts the program over the pack without a window, enters campaign scenario 1"
  echo "   through the in-game state and plays 5,400 frames of 1/30 s (three minutes; a game day lasts ten), the"
  echo "   world ticked and drawn every frame; one line per game hour"
  show "$player" "$work/game" 0 5400
  grep -E 'FAILED|FatalError' "$work/game/tidemoor.log" | sed 's/^/   /' || echo "   (no FAILED line in tidemoor.log)"
  echo
fi
echo "The pack is in $work/game/packs/base."
echo
echo "== A bot plays: tests/fixtures/headless_game.py turns the imported pack's scenario 6 into the bots' resort"
echo "   (won once every building type stands finished, lost at day 2, 17:00; a builders' yard with two builders"
echo "   opens at start-up); build-tree-s1.bot places one building of every type through gameplay commands, the"
echo "   builders walk to the site and raise it, and Tidemoor --headless prints its end line (outcome=won, PASS, 0)"
python3 tests/fixtures/headless_game.py --pack "$work/game/packs/base" "$work/bots"
headless build-tree-s1.bot "bot |boot "
echo
echo "== A chaos run: smoke.chaos lets the chaos bot throw random, wrong and awkward commands at the same resort for"
echo "   3,000 ticks (seed 7), checking the cash ledger and the world's invariants and failing on a refused command"
echo "   that changed the world; its findings and its replay go to testlogs/chaos/"
headless smoke.chaos "chaos "
echo
echo "== A chaos run saved and reloaded: save.chaos plays the same 3,000 ticks, saves the game at tick 1000 and at the"
echo "   end loads that save into a fresh world and replays the ticks after it: every checkpoint's world hash must"
echo "   match the first run's (reload=match)"
python3 -c 'import sys; sys.path.insert(0, "tests/fixtures"); import headless_game; headless_game.copy_loading_screens(sys.argv[1])' "$work/bots"
headless save.chaos "chaos "
