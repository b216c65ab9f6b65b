#!/usr/bin/env python3
"""End-to-end checks of `tdm-convert images` on the fixture installation.

Usage: images_e2e.py --importer EXE --fixtures DIR --schemas DIR --golden DIR --work DIR

- the run prints "16 image asset files written" and writes the sixteen files;
- pngcheck -v passes every PNG;
- ImageMagick reads the same RGB pixels from each source picture (cursor,
  screens, haze) as from its PNG, and palette_modifiers.png holds the bytes
  of PaletteModifiers.bin;
- both documents equal the golden files and pass python3-jsonschema;
- a second run and a run on the CD root give the same bytes;
- without wibble_05.tif the step fails after twelve files with the exact
  message.

WORK is emptied and refilled on every run. Exits 0 when every check passed,
1 after printing the failed ones.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

FAILURES = []
EXPECTED = [
    "images/cursor.json", "images/cursor.png",
    "images/haze/0.png", "images/haze/1.png", "images/haze/2.png", "images/haze/3.png", "images/haze/4.png",
    "images/haze/5.png",
    "images/screens/a1.png", "images/screens/a_1.png", "images/screens/backdrop.png",
    "images/screens/loading_1.png", "images/screens/loading_2.png", "images/screens/title.png",
    "sprites/palette_modifiers.json", "sprites/palette_modifiers.png",
]


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def run(args, words, env_extra=None, cwd=None):
    """The importer's exit code, standard output and standard error, run with
    the environment plus `env_extra` in `cwd`."""
    env = dict(os.environ)
    env.update(env_extra or {})
    result = subprocess.run([args.importer] + words, capture_output=True, env=env, cwd=cwd, timeout=120)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")


def pack_files(pack):
    files = {}
    for directory, _, names in os.walk(pack):
        for name in names:
            path = os.path.join(directory, name)
            with open(path, "rb") as handle:
                files[os.path.relpath(path, pack).replace(os.sep, "/")] = handle.read()
    return files


def rgb(path, orient=False):
    """ImageMagick's RGB bytes. TGA files keep their rows bottom-up unless
    -auto-orient applies the origin their header gives."""
    words = ["convert", path] + (["-auto-orient"] if orient else []) + ["-depth", "8", "rgb:-"]
    return subprocess.run(words, capture_output=True, check=True).stdout


def validate(args, document, schema_id):
    import warnings
    import jsonschema  # python3-jsonschema
    warnings.simplefilter("ignore", DeprecationWarning)  # RefResolver, in newer releases
    store = {}
    for name in os.listdir(args.schemas):
        with open(os.path.join(args.schemas, name), encoding="utf-8") as handle:
            schema = json.load(handle)
        store[schema["$id"]] = schema
    resolver = jsonschema.RefResolver.from_schema(store[schema_id], store=store)
    jsonschema.Draft202012Validator(store[schema_id], resolver=resolver).validate(document)


def prepare(argv, options, groups=None):
    """Parses the required `options` (and `group` when `groups` are given),
    writes the fixture installation into an emptied WORK and returns (args,
    installation module, installation root)."""
    parser = argparse.ArgumentParser()
    if groups is not None:
        parser.add_argument("group", choices=sorted(groups))
    for option in options:
        parser.add_argument(option, required=True)
    args = parser.parse_args(argv)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    sys.path.insert(0, args.fixtures)
    import installation  # noqa: E402  (the fixture generator, as a module)

    root = os.path.join(args.work, "installation")
    installation.write_installation(root)
    return args, installation, root


def run_groups(argv, groups, options):
    """Prepares the run as `prepare` does, runs the chosen group's checks with
    (args, installation module, installation root) and returns the exit code."""
    args, installation, root = prepare(argv, options, groups)
    groups[args.group](args, installation, root)
    if FAILURES:
        print("%d checks failed" % len(FAILURES))
        return 1
    return 0


def screen_warnings(root):
    """The lines before the summary: the fixture's true-colour screens, which the game does not draw."""
    return "".join("warning: %s: a %d-bit screen, which the game does not draw (it draws 8-bit screens only)\n"
                   % (os.path.join(root, "Data/Screens", name), bits) for name, bits in (("a1.tga", 32),
                                                                                       ("Backdrop.TGA", 24)))


def main(argv):
    args, installation, root = prepare(argv, ("--importer", "--fixtures", "--schemas", "--golden", "--work"))
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["images", root, pack])
    check((code, out, err) == (0, screen_warnings(root) + "16 image asset files written\n", ""),
          "images: %d %r %r" % (code, out, err))
    files = pack_files(pack)
    check(sorted(files) == EXPECTED, "files written: %s" % sorted(files))

    for name in sorted(files):
        if name.endswith(".png"):
            result = subprocess.run(["pngcheck", "-v", os.path.join(pack, name)], capture_output=True)
            check(result.returncode == 0, "pngcheck -v %s: %s" % (name, result.stdout.decode()[-300:]))

    sources = {"images/cursor.png": "Data/cursor.tga", "images/screens/title.png": "Data/Screens/Title.TGA",
               "images/screens/a1.png": "Data/Screens/a1.tga", "images/screens/a_1.png": "Data/Screens/a_1.tga",
               "images/screens/backdrop.png": "Data/Screens/Backdrop.TGA",
               "images/screens/loading_1.png": "Data/Screens/loading_1.tga",
               "images/screens/loading_2.png": "Data/Screens/Loading_2.TGA"}
    for n, name in enumerate(installation.HAZE_NAMES):
        sources["images/haze/%d.png" % n] = "Data/Haze/" + name
    for png, source in sorted(sources.items()):
        if png in files:
            check(rgb(os.path.join(root, source), orient=source.lower().endswith(".tga")) ==
                  rgb(os.path.join(pack, png)), "pixels of %s differ from %s" % (png, source))
    if "sprites/palette_modifiers.png" in files:
        with open(os.path.join(root, "Data/Sprites/PaletteModifiers.bin"), "rb") as handle:
            check(rgb(os.path.join(pack, "sprites/palette_modifiers.png")) == handle.read(),
                  "palette_modifiers.png differs from PaletteModifiers.bin")

    for document, golden, schema_id in (("images/cursor.json", "cursor.json", "tdm.image"),
                                        ("sprites/palette_modifiers.json", "palette_modifiers.json",
                                         "tdm.palette_modifiers")):
        with open(os.path.join(args.golden, golden), "rb") as handle:
            check(files.get(document) == handle.read(), "%s differs from the golden %s" % (document, golden))
        try:
            validate(args, json.loads(files.get(document, b"{}")), schema_id)
        except Exception as failure:  # jsonschema's ValidationError, or a missing schema
            check(False, "%s against %s: %s" % (document, schema_id, str(failure).splitlines()[0]))

    again = os.path.join(args.work, "again")
    code, out, err = run(args, ["images", root, again])
    check(code == 0 and pack_files(again) == files, "a second run gives other bytes: %d %r" % (code, err))

    cd_out = os.path.join(args.work, "cd-fixture")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "cdroot.py"), cd_out], check=True,
                   capture_output=True)
    from_cd = os.path.join(args.work, "from-cd")
    code, out, err = run(args, ["images", os.path.join(cd_out, "cd"), from_cd])
    check((code, out.count("\nwarning: ")) == (0, 1) and out.startswith("warning: ") and
          out.endswith("-bit screen, which the game does not draw (it draws 8-bit screens only)\n"
                       "16 image asset files written\n") and pack_files(from_cd) == files,
          "the CD root gives other bytes: %d %r %r" % (code, out, err))

    os.remove(os.path.join(root, "Data/Haze/wibble_05.tif"))
    partial = os.path.join(args.work, "partial")
    code, out, err = run(args, ["images", root, partial])
    check((code, out, err) == (1, "", "error: Data/Haze/wibble_05.tif: missing installation file: "
                                      "Data/Haze/wibble_05.tif\n"), "without wibble_05: %d %r %r" % (code, out, err))
    check(sorted(pack_files(partial)) == [p for p in EXPECTED if p != "images/haze/5.png"],
          "without wibble_05: %s" % sorted(pack_files(partial)))

    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all images checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
