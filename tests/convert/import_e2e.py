#!/usr/bin/env python3
"""The real `tdm-convert import` on the fixture installation and its CD root,
and the single-step commands checked together.

Usage: import_e2e.py GROUP --importer EXE --readers EXE --loader EXE
                     --fixtures DIR --usage FILE --work DIR

GROUP is one of:
  import  the fifteen stage names in order with their progress lines, then
          "pack written to <pack>"; sha256sum -c passes on pack.json's list,
          which names every other file; the game's readers load the pack
          (tdm_game_readers pack, sound-script and map; tdm_load_catalog);
          --jobs 1 and 8 write identical trees and print the same lines but
          for the pack's name; the CD root with --language en gives the same
          tree (diff -r) and leaves no spool directory; the refusals and
          failures, each with its exact text
  steps   the conversion steps on the imported pack: maps --filter and
          images --jobs print the usage; media --schemas prints the usage
          after opening the source, or the registry's error for an empty
          schema directory; sprites and maps on the current pack print only
          their up-to-date lines; a damaged cabinet header fails before
          anything is written

WORK is emptied and refilled on every run. Exits 0 when every check passed,
1 after printing the failed ones.
"""

import json
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images_e2e  # noqa: E402  (check, run, pack_files, run_groups)
from images_e2e import check, pack_files, run  # noqa: E402

STAGES = ["gui-tables", "game-parameters", "scripts", "maps", "gui-layouts", "sounds", "images", "media", "sprites",
          "fonts", "catalog", "guests", "texts", "scenarios", "pack"]
PROGRESS = re.compile(r"^(maps|sprites|pack): (\d+)/(\d+)$")
# The images stage's report: the fixture's true-colour screens, which the game does not draw.
SCREEN_WARNING = re.compile(r"^warning: .*(a1\.tga|Backdrop\.TGA): a (32|24)-bit screen, which the game does not "
                            r"draw \(it draws 8-bit screens only\)$")


def register(root):
    digest = subprocess.run(["sha256sum", os.path.join(root, "Lidoria.exe")], capture_output=True, check=True,
                            text=True).stdout.split()[0]
    os.environ["TDM_KNOWN_EXECUTABLES"] = "%s=1" % digest


def cd_root(args):
    output = os.path.join(args.work, "cd-fixture")
    if not os.path.isdir(output):
        subprocess.run([sys.executable, os.path.join(args.fixtures, "cdroot.py"), output], check=True,
                       capture_output=True)
    return os.path.join(output, "cd")


def check_output(out, pack, what):
    """Stage lines in order, progress lines only inside their own stage and
    rising to done = total, then the closing line."""
    lines = out.splitlines()
    check(lines[-1:] == ["pack written to %s" % pack], "%s: last line %r" % (what, lines[-1:]))
    stages = [line for line in lines if line in STAGES]
    check(stages == STAGES, "%s: stage lines %r" % (what, stages))
    current, finished, warned = None, set(), []
    for line in lines[:-1]:
        if line in STAGES:
            current = line
            continue
        warning = SCREEN_WARNING.match(line)
        if warning:
            check(current == "images", "%s: line %r in stage %s" % (what, line, current))
            warned.append(warning.group(1, 2))
            continue
        match = PROGRESS.match(line)
        check(match is not None and match.group(1) == current, "%s: line %r in stage %s" % (what, line, current))
        if match and match.group(2) == match.group(3):
            finished.add(match.group(1))
    check(finished == {"maps", "sprites", "pack"}, "%s: stages that reported their end: %s" % (what, finished))
    check(warned == [("a1.tga", "32"), ("Backdrop.TGA", "24")], "%s: screen warnings %r" % (what, warned))


def manifest_check(pack):
    with open(os.path.join(pack, "pack.json"), encoding="utf-8") as handle:
        manifest = json.load(handle)
    listed = sorted(p for p in pack_files(pack) if p != "pack.json")
    check(sorted(manifest["files"]) == listed, "pack.json does not list the pack's files")
    lines = "".join("%s  %s\n" % (entry["sha256"], path) for path, entry in manifest["files"].items())
    verify = subprocess.run(["sha256sum", "-c", "--strict", "--quiet", "-"], input=lines.encode(), cwd=pack,
                            capture_output=True)
    check(verify.returncode == 0, "sha256sum -c: %s" % verify.stdout.decode()[-300:])
    return manifest


def game_readers(args, installation, root, pack):
    result = subprocess.run([args.readers, "pack", pack], capture_output=True, text=True)
    files = pack_files(pack)
    count = lambda prefix, suffix: len([p for p in files if p.startswith(prefix) and p.endswith(suffix)])  # noqa
    sprites = len([p for p in files if p.count("/") == 1 and p.startswith("sprites/") and p.endswith(".json")]) - 1
    check(result.returncode == 0, "the game's readers refuse the pack: %s" % result.stderr)
    expected = ["texts %d" % count("text/", ".json"), "fonts %d" % count("fonts/", ".json"),
                "campaign 12 scenarios 24", "sprites %d palette modifiers" % sprites,
                "images %d" % count("images/", ".png")]
    for line in expected:
        check(line in result.stdout.splitlines(), "the readers' %r not in %r" % (line, result.stdout))

    sounds = subprocess.run([args.readers, "sound-script", os.path.join(pack, "sounds", "sound_script.json"), pack,
                             os.path.join(root, "Data", "Sprites", "LDSprite.hdr")], capture_output=True, text=True)
    check(sounds.returncode == 0, "the game's sound-script loader: %s" % sounds.stderr)

    maps = sorted({p.split("/")[1] for p in files if p.startswith("maps/") and p.endswith("/map.json")})
    check(len(maps) == 3, "maps converted: %s" % maps)
    for name in maps:
        with open(os.path.join(pack, "maps", name, "map.json"), encoding="utf-8") as handle:
            document = json.load(handle)
        water = "wateranim%s.bin" % document.get("water_anim", "water/?").split("/")[-1]
        loaded = subprocess.run([args.readers, "map", pack, name + "grid.dat", water], capture_output=True,
                                text=True)
        check(loaded.returncode == 0, "the game's map readers on %s: %s" % (name, loaded.stderr))

    game = os.path.join(args.work, "game")
    os.makedirs(os.path.join(game, "packs"), exist_ok=True)
    base = os.path.join(game, "packs", "base")
    if not os.path.exists(base):
        os.symlink(os.path.abspath(pack), base)
    catalog = subprocess.run([args.loader, game, "campaign_01"], capture_output=True, text=True)
    check(catalog.returncode == 0 and "guests 2" in catalog.stdout,
          "the game's catalogue and guest readers: %s %s" % (catalog.stdout[-200:], catalog.stderr))


def group_import(args, installation, root):
    register(root)
    runs = {}
    for jobs in ("1", "8"):
        pack = os.path.join(args.work, "pack-%s" % jobs)
        code, out, err = run(args, ["import", root, pack, "--jobs", jobs])
        check((code, err) == (0, ""), "import --jobs %s: %d %r" % (jobs, code, err))
        check_output(out, pack, "--jobs %s" % jobs)
        runs[jobs] = (out.replace(pack, "<pack>"), pack_files(pack))
    check(runs["1"] == runs["8"], "--jobs 1 and 8 differ in output or files")
    pack = os.path.join(args.work, "pack-1")
    manifest = manifest_check(pack)
    check(manifest["language"] == "en", "language %r" % manifest["language"])
    game_readers(args, installation, root, pack)

    cd = cd_root(args)
    from_cd = os.path.join(args.work, "pack-cd")
    code, out, err = run(args, ["import", cd, from_cd, "--language", "en"])
    check((code, err) == (0, ""), "import from the CD root: %d %r" % (code, err))
    same = subprocess.run(["diff", "-r", pack, from_cd], capture_output=True, text=True)
    check(same.returncode == 0, "the CD root gives another pack: %s" % same.stdout[-400:])
    check(not os.path.exists(from_cd + ".spool"), "a spool directory is left beside the pack")

    # Refusals and failures, each on a copy of the installation changed for it.
    def variant(name, change):
        copy = os.path.join(args.work, "variant-" + name)
        shutil.copytree(root, copy)
        change(copy)
        return copy

    def write(path, data):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as handle:
            handle.write(data)

    def italian(copy):
        write(os.path.join(copy, "Lidoria.ini"), b"[Language]\r\nLanguage=2\r\n")
        shutil.copy(os.path.join(copy, "Data", "text_uk.lde"), os.path.join(copy, "Data", "text_italian.lde"))
        shutil.copy(os.path.join(copy, "Data", "text_uk.lde"), os.path.join(copy, "Data", "text_german.lde"))

    def clashing_scripts(copy):
        shutil.copy(os.path.join(copy, "Data", "Script", "Object", "Foo.LDE"),
                    os.path.join(copy, "Data", "Script", "Object", "foo.lde"))

    italian_root = variant("italian", italian)
    no_polish = variant("no-polish", lambda c: os.remove(os.path.join(c, "Data", "text_polish.lde")))
    no_exe = variant("no-exe", lambda c: os.remove(os.path.join(c, "Lidoria.exe")))
    third = variant("third", clashing_scripts)
    cases = [
        # (name, source, options, exit code, stage lines, error text or None, language of pack.json)
        ("Italian from Lidoria.ini over --prefer-language de", italian_root, ["--prefer-language", "de"], 0,
         STAGES, None, "it"),
        ("a CD root with fr", cd, ["--prefer-language", "fr"], 0, STAGES, None, "fr"),
        ("a CD root without a language", cd, [], 1, [],
         "error: Lidoria.ini has no valid Language.Language; choose the language\n", None),
        ("pl without its table", no_polish, ["--language", "pl"], 1, [],
         "error: your copy of the game has no texts in the language \"pl\"; choose another language\n", None),
        ("nl", root, ["--language", "nl"], 1, [],
         "error: your copy of the game has no texts in the language \"nl\"; choose another language\n", None),
        ("no Lidoria.exe", no_exe, ["--language", "en"], 1, STAGES[:1],
         "error: gui-tables: Lidoria.exe not found\n", None),
        ("a failing third stage", third, ["--language", "en"], 1, STAGES[:3], "error: scripts: two scripts convert "
         "to scripts/object/foo.obs: ", None),
    ]
    for n, (name, source, options, code_expected, stages, error, language) in enumerate(cases):
        target = os.path.join(args.work, "case-%d" % n)
        code, out, err = run(args, ["import", source, target] + options)
        lines = [line for line in out.splitlines() if not PROGRESS.match(line) and not SCREEN_WARNING.match(line)]
        if code_expected == 0:
            lines = lines[:-1]
        check(code == code_expected and lines == stages, "%s: exit %d, stages %r, %r" % (name, code, lines, err))
        if error is None:
            check(err == "", "%s: %r" % (name, err))
            with open(os.path.join(target, "pack.json"), encoding="utf-8") as handle:
                check(json.load(handle)["language"] == language, "%s: not %s" % (name, language))
        else:
            check(err.startswith(error) and err.endswith("\n") and err.count("\n") == 1, "%s: %r" % (name, err))
            check(not os.path.exists(os.path.join(target, "pack.json")), "%s: pack.json written" % name)
            if not stages:
                check(not os.path.exists(target), "%s: something was written" % name)
        check(not os.path.exists(target + ".spool"), "%s: a spool directory is left" % name)
    kept = sorted({p.split("/")[0] for p in pack_files(os.path.join(args.work, "case-6"))})
    check(kept == ["gui", "rules", "scripts"], "the failing third stage left %s" % kept)

    # An earlier import's pack.json goes before the first stage.
    code, out, err = run(args, ["import", third, pack, "--language", "en"])
    check(code == 1 and not os.path.exists(os.path.join(pack, "pack.json")),
          "a failed import over a pack leaves its old pack.json: %d %r" % (code, err))


def group_steps(args, installation, root):
    register(root)
    with open(args.usage, encoding="utf-8") as handle:
        usage = handle.read()
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["import", root, pack])
    check(code == 0, "import: %d %r" % (code, err))
    before = pack_files(pack)

    empty = os.path.join(args.work, "no-schemas")
    os.makedirs(empty)
    schemas = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "foundation", "schemas")
    cases = [
        (["maps", root, pack, "--filter", "x"], 2, "", usage),
        (["images", root, pack, "--jobs", "4"], 2, "", usage),
        (["media", root, pack, "--schemas", schemas], 2, "", usage),
        (["media", root, pack, "--schemas", empty], 1, "", "error: no schemas in %s\n" % empty),
        (["sprites", root, pack], 0, "sprites up to date (sprites/conversion.stamp)\n", ""),
        (["maps", root, pack, "--jobs", "3"], 0, "maps up to date (maps/conversion.stamp)\n", ""),
    ]
    for words, code_expected, out_expected, err_expected in cases:
        code, out, err = run(args, words)
        check((code, out, err) == (code_expected, out_expected, err_expected),
              "%s: %d %r %r" % (" ".join(words[:1] + words[3:]), code, out, err[:80]))
    check(pack_files(pack) == before, "the refused or current steps changed the pack")

    # A damaged cabinet header: the step and the import fail before writing.
    damaged = os.path.join(args.work, "damaged-cd")
    shutil.copytree(cd_root(args), damaged)
    with open(os.path.join(damaged, "data1.hdr"), "r+b") as handle:
        handle.truncate(40)
    for words in (["scripts", damaged], ["import", damaged], ["media", damaged]):
        target = os.path.join(args.work, "from-damaged-" + words[0])
        code, out, err = run(args, words + [target, "--language", "en"] if words[0] == "import" else words + [target])
        check(code == 1 and out == "" and err.startswith("error: ") and "data1.hdr" in err,
              "%s on a damaged cabinet: %d %r %r" % (words[0], code, out, err))
        check(not os.path.exists(target) and not os.path.exists(target + ".spool"),
              "%s on a damaged cabinet wrote something" % words[0])


GROUPS = {"import": group_import, "steps": group_steps}


def main(argv):
    return images_e2e.run_groups(argv, GROUPS, ("--importer", "--readers", "--loader", "--fixtures", "--usage",
                                                "--work"))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
