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

echo "== The images step: palette toning tables, cursor, screens and haze as PNG files and their documents"
show "$importer" images "$work/installation" "$work/images"
(cd "$work/images" && find . -type f | sort | sed 's|^\./|   |')
echo

echo "== The scripts step: object and world scripts decoded, and the vocabularies from the executable's tables"
show "$importer" scripts "$work/installation" "$work/pack"
(cd "$work/pack" && find . -type f | sort | sed 's|^\./|   |')
echo "   first line of scripts/object/cleanerlogic.obs: $(head -n 1 "$work/pack/scripts/object/cleanerlogic.obs")"
echo

echo "== The media step: the soundtrack and the intro movie copied unchanged"
show "$importer" media "$work/installation" "$work/pack"
show cmp "$work/installation/Data/Movies/MorvaskMovie.mpg" "$work/pack/video/intro.mpg"
echo

echo "== The sounds step: the sample bank copied sample by sample, then the sound script as sounds/sound_script.json"
show "$importer" sounds "$work/installation" "$work/pack"
(cd "$work/pack/sounds" && ls | sed 's|^|   sounds/|')
echo

echo "== The resources command (no stage of the full import): the program icon and the seven cursors beside the game"
show "$importer" resources "$work/installation" "$work/game/remaster"
(cd "$work/game/remaster" && ls | sed 's|^|   remaster/|')
echo

echo "== The fonts step: each bitmap font as a glyph document and a gray+alpha atlas"
show "$importer" fonts "$work/installation" "$work/pack"

echo "== The game-parameters step: the tuning values and the fixed weather colours"
show "$importer" game-parameters "$work/installation" "$work/pack"
echo "   gravity in rules/game_parameters.json: $(grep '"gravity"' "$work/pack/rules/game_parameters.json")"

echo "== The sprites step: the sprite archive as sheets, palettes and documents, on four worker threads"
show "$importer" sprites "$work/installation" "$work/pack" --jobs 4
echo "   sprites/conversion.stamp:"
sed 's|^|   |' "$work/pack/sprites/conversion.stamp"
echo "== A second run finds the stamp current"
show "$importer" sprites "$work/installation" "$work/pack"
echo

echo "== The gui-layouts step: the GUI scripts as #tdm-gui 1 layout files and their list"
show "$importer" gui-layouts "$work/installation" "$work/pack"
echo "   first line of gui/main_menu_pl.gui: $(head -n 1 "$work/pack/gui/main_menu_pl.gui")"
echo

echo "== The guests step: the fifteen guest scripts as guest sets"
show "$importer" guests "$work/installation" "$work/pack"

echo "== The scenarios step: 24 scenario documents and the campaign, with the parameter lines left unused"
show "$importer" scenarios "$work/installation" "$work/pack"
echo "   map of scenarios/sandbox12/scenario.json: $(grep '"map"' "$work/pack/scenarios/sandbox12/scenario.json")"
echo

echo "== The maps step: the three maps' layers and documents, the water sheet and the props, on four worker threads"
show "$importer" maps "$work/installation" "$work/pack" --jobs 4
(cd "$work/pack" && find maps -type f | sort | sed 's|^|   |')
echo "   props of maps/props.json: $(jq -c .props "$work/pack/maps/props.json")"
echo "== A second run finds the stamp current"
show "$importer" maps "$work/installation" "$work/pack"
echo "== A scenario whose grid path climbs out with .. is refused (installation.py --map-variant grid-dotdot)"
python3 tests/fixtures/installation.py --map-variant grid-dotdot "$work/installation-dotdot"
show "$importer" maps "$work/installation-dotdot" "$work/pack-dotdot"

echo "== The other conversion steps are not available yet, so $work/pack also receives stand-in converted files"
python3 tests/fixtures/installation.py --pack-sample "$work/pack"

echo "== The footprints command: the building footprint grids of the executable, for the building list's keys"
show "$importer" footprints "$work/installation"

echo "== The catalog step: the building list and the footprint grids as catalog/index.json and one document per entry"
show "$importer" catalog "$work/installation" "$work/pack"
echo "   buildings in catalog/index.json: $(jq -r '.buildings | join(" ")' "$work/pack/catalog/index.json")"
echo

show "$importer" pack "$work/installation" "$work/pack"

echo "== The hashes of pack.json, checked with sha256sum -c in the pack directory"
python3 -c '
import json, sys
files = json.load(open(sys.argv[1]))["files"]
sys.stdout.write("".join("%s  %s\n" % (entry["sha256"], path) for path, entry in files.items()))
' "$work/pack/pack.json" | (cd "$work/pack" && sha256sum -c -)
echo

echo "== The root of the original CDs (tests/fixtures/cdroot.py): the same files inside an InstallShield cabinet"
python3 tests/fixtures/cdroot.py "$work/cdroot" >/dev/null
show "$importer" cabinet list "$work/cdroot/cd/data1.hdr"
show "$importer" cabinet verify "$work/cdroot/cd/data1.hdr"
show "$importer" identify "$work/cdroot/cd"
show "$importer" scripts "$work/cdroot/cd" "$work/pack-cd"
echo "== The scripts from the CD root are the same files (diff -r), and no spool is left"
show diff -r "$work/pack/scripts" "$work/pack-cd/scripts"
ls -d "$work"/*.spool 2>/dev/null || echo "(no spool directory)"
echo
echo "pack.json is in $work/pack; the commands not built yet answer \"not available yet\"."
