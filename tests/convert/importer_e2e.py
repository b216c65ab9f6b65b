#!/usr/bin/env python3
"""End-to-end checks of the real tdm-convert on the fixture installation.

Usage: importer_e2e.py GROUP --importer EXE --validator EXE --fixtures DIR
                       --usage FILE --golden FILE --work DIR

GROUP is one of:
  command-line  refused command lines print the exact usage and exit 2;
                --jobs values
  identify      identify with and without the fixture's executable
                registered, on the installation and (when the CD-root
                generator is there) on a CD root made from it
  pack          pack.json validates against tdm.pack and its hashes pass
                sha256sum -c; failed runs leave the old manifest
  scripts       the scripts step on the installation, its 134-state variant
                and its CD root: converted scripts (checked with cmp against
                the first line and the complemented original), the
                vocabularies against python's own text form, the generator's
                tables and the golden feedback vocabulary
  media         the media step on the installation and its CD root: copies
                equal to the originals (cmp), ffprobe's view of them, and the
                failures of a RIFF track, a bare video stream, a 3-byte file
                and tracks whose names are no keys
  texts         the texts step on the installation: one schema-checked
                document per installed table whose entries equal python's
                code-page decoding of the generator's values

WORK is emptied and refilled on every run. Exits 0 when every check passed,
1 after printing the failed ones.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images_e2e  # noqa: E402  (check, run and pack_files)
from images_e2e import check, pack_files, run  # noqa: E402


def sha256sum(path):
    """The digest as the sha256sum tool prints it."""
    output = subprocess.run(["sha256sum", "-b", path], capture_output=True, check=True).stdout.decode()
    return output.split()[0]


def load_fixtures(args):
    sys.path.insert(0, args.fixtures)
    import installation  # noqa: E402  (the fixture generator, imported as a module)
    return installation


def write_installation(args, name, revision=0, language=0):
    root = os.path.join(args.work, name)
    load_fixtures(args).write_installation(root, revision, language)
    return root


def registered(exe_path, build):
    return {"TDM_KNOWN_EXECUTABLES": "%s=%d" % (sha256sum(exe_path), build)}


def group_command_line(args):
    with open(args.usage, encoding="utf-8") as handle:
        usage = handle.read()
    refused = [
        [],
        ["convert"],
        ["identify"],
        ["identify", "a", "b"],
        ["pack", "in", "out", "--bogus", "x"],
        ["pack", "in", "out", "--language"],
        ["maps", "in", "out", "--jobs"],
        ["import", "in", "out", "--jobs", "0"],
        ["import", "in", "out", "--jobs", "00000"],
        ["import", "in", "out", "--jobs", "+4"],
        ["import", "in", "out", "--JOBS", "4"],
    ]
    for words in refused:
        code, out, err = run(args, words)
        label = " ".join(words) or "(no words)"
        check(code == 2, "%s: exit %d, expected 2" % (label, code))
        check(err == usage, "%s: standard error is not the usage text" % label)
        check(out == "", "%s: wrote to standard output" % label)
    # Accepted command lines reach their command, which finds no language in
    # a folder without Lidoria.ini.
    for jobs in ("0004", "1", "9999"):
        code, out, err = run(args, ["import", "in", "out", "--jobs", jobs], cwd=args.work)
        check((code, out, err) == (1, "", "error: Lidoria.ini has no valid Language.Language; choose the language\n"),
              "--jobs %s: %d %r" % (jobs, code, err))


def group_identify(args):
    hashes = {}
    for revision, build in ((0, 1), (1, 0)):
        root = write_installation(args, "install-%d" % revision, revision)
        exe = os.path.join(root, "Lidoria.exe")
        header = os.path.join(root, "Data", "Sprites", "LDSprite.hdr")
        code, out, err = run(args, ["identify", root], registered(exe, build))
        expected = "exe  %s\ndata %s\nsha256 %s Data/Sprites/LDSprite.hdr\nsha256 %s Lidoria.exe\n" % (
            ("digital-2002-10", "cd-2002-08")[build], ("eu-2002-08", "uk-2002-08")[revision],
            sha256sum(header), sha256sum(exe))
        check(code == 0 and err == "", "identify revision %d: exit %d, %r" % (revision, code, err))
        check(out == expected, "identify revision %d printed %r, expected %r" % (revision, out, expected))
        hashes[revision] = out

    root = os.path.join(args.work, "install-0")
    exe = os.path.join(root, "Lidoria.exe")
    code, out, err = run(args, ["identify", root])
    check(code == 1 and out == "", "unregistered identify: exit %d" % code)
    check(err == "error: %s is not a supported Lidoria.exe (sha256 %s)\n" % (exe, sha256sum(exe)),
          "unregistered identify said %r" % err)

    # Names in another letter case are found; the executable's hash line keeps
    # the installation's spelling, the header's key stays fixed.
    cased = os.path.join(args.work, "install-cased")
    shutil.copytree(root, cased)
    os.rename(os.path.join(cased, "Lidoria.exe"), os.path.join(cased, "lidoria.EXE"))
    os.rename(os.path.join(cased, "Data", "Sprites"), os.path.join(cased, "Data", "SPRITES"))
    os.rename(os.path.join(cased, "Data"), os.path.join(cased, "DATA"))
    code, out, err = run(args, ["identify", cased], registered(exe, 1))
    check(code == 0 and out == hashes[0].replace(" Lidoria.exe\n", " lidoria.EXE\n"),
          "identify with other letter cases: exit %d, %r %r" % (code, out, err))

    code, out, err = run(args, ["identify", root], {"TDM_KNOWN_EXECUTABLES": sha256sum(exe)})
    check(code == 1 and err.startswith("error: TDM_KNOWN_EXECUTABLES: entry 1 "),
          "malformed TDM_KNOWN_EXECUTABLES: exit %d, %r" % (code, err))

    # The same copy (the generator's default installation, as install-0) as a CD
    # root: the sprite archive header comes out of the cabinet.
    cdroot = os.path.join(args.fixtures, "cdroot.py")
    if os.path.exists(cdroot):
        cd_out = os.path.join(args.work, "cd-fixture")
        subprocess.run([sys.executable, cdroot, cd_out], check=True, capture_output=True)
        cd = os.path.join(cd_out, "cd")
        code, out, err = run(args, ["identify", cd], registered(os.path.join(cd, "Lidoria.exe"), 1))
        check(code == 0 and out == hashes[0], "identify on the CD root: exit %d, %r %r" % (code, out, err))
    else:
        print("note: tests/fixtures/cdroot.py is absent; the CD-root identification is not checked")


def manifest_lines(pack):
    with open(os.path.join(pack, "pack.json"), "rb") as handle:
        manifest = json.loads(handle.read().decode("utf-8"))
    return manifest, "".join("%s  %s\n" % (entry["sha256"], path) for path, entry in manifest["files"].items())


def group_pack(args):
    fixtures = load_fixtures(args)
    root = write_installation(args, "install", language=0)
    env = registered(os.path.join(root, "Lidoria.exe"), 1)
    pack = os.path.join(args.work, "pack")
    fixtures.write_files(pack, fixtures.pack_sample_files())

    code, out, err = run(args, ["pack", root, pack], env)
    count = len(fixtures.pack_sample_files())
    check(code == 0 and out == "pack.json written, %d files\n" % count and err == "",
          "pack: exit %d, %r %r" % (code, out, err))
    validation = subprocess.run([args.validator, "tdm.pack", os.path.join(pack, "pack.json")], capture_output=True)
    check(validation.returncode == 0, "pack.json does not validate: %s" % validation.stderr.decode())

    manifest, lines = manifest_lines(pack)
    check(manifest["language"] == "en", "language %r, expected en" % manifest["language"])
    listed = sorted(os.path.relpath(os.path.join(d, f), pack).replace(os.sep, "/")
                    for d, _, names in os.walk(pack) for f in names)
    check(sorted(manifest["files"]) == [p for p in listed if p != "pack.json"], "files do not match the pack")
    verify = subprocess.run(["sha256sum", "-c", "--strict", "-"], input=lines.encode(), cwd=pack,
                            capture_output=True)
    check(verify.returncode == 0, "sha256sum -c failed: %s" % verify.stdout.decode())

    with open(os.path.join(pack, "pack.json"), "rb") as handle:
        written = handle.read()
    code, _, _ = run(args, ["pack", root, pack, "--language", "en"], env)
    with open(os.path.join(pack, "pack.json"), "rb") as handle:
        check(code == 0 and handle.read() == written, "a second pack of the same files differs")

    # Failures leave the manifest of the last good run untouched and say so.
    failing = [
        ("unregistered", ["pack", root, pack], {}, "is not a supported Lidoria.exe"),
        ("missing language table", ["pack", root, pack, "--language", "de"], env,
         "language de: the pack has no text/de.json"),
    ]
    for what, words, extra, message in failing:
        code, out, err = run(args, words, extra)
        with open(os.path.join(pack, "pack.json"), "rb") as handle:
            kept = handle.read() == written
        check(code == 1 and message in err and "(the existing pack.json was left unchanged)" in err,
              "%s: exit %d, %r" % (what, code, err))
        check(kept, "%s: pack.json changed" % what)

    bad = os.path.join(pack, "Sprites", "Bad.PNG")
    os.makedirs(os.path.dirname(bad))
    with open(bad, "wb") as handle:
        handle.write(b"x")
    code, _, err = run(args, ["pack", root, pack], env)
    check(code == 1 and "error: Sprites/Bad.PNG: not a valid pack path" in err, "upper-case pack path: %r" % err)
    shutil.rmtree(os.path.dirname(bad))

    missing = os.path.join(args.work, "no-pack")
    code, _, err = run(args, ["pack", root, missing], env)
    check(code == 1 and err == "error: %s: not a directory\n" % missing and not os.path.exists(missing),
          "pack into a missing directory: %r" % err)


def converted_files(pack):
    return sorted(pack_files(pack))


def group_scripts(args):
    fixtures = load_fixtures(args)
    root = write_installation(args, "install")
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["scripts", root, pack])
    scenarios = {"Data/Scenario/%s/%s.lde" % (folder, folder): "scenarios/%s/world.wsc" % sid
                 for sandbox in (False, True) for n in range(1, 13)
                 for folder, sid in [(("SandScenario%d" if sandbox else "Scenario%d") % n,
                                      ("sandbox%d" if sandbox else "s%d") % n)]}
    objects = {path: "scripts/object/%s.obs" % path.rsplit("/", 1)[1][:-4].lower()
               for path in fixtures.SCRIPTS if path.startswith("Data/Script/Object/") and not path.endswith("/.lde")}
    check(code == 0 and out == "%d script files written\n" % (len(objects) + len(scenarios)) and err == "",
          "scripts: exit %d, %r %r" % (code, out, err))
    vocabularies = ["scripts/feedback_vocabulary.json", "scripts/object_vocabulary.json",
                    "scripts/world_vocabulary.json"]
    check(converted_files(pack) == sorted(list(objects.values()) + list(scenarios.values()) + vocabularies),
          "scripts wrote %r" % converted_files(pack))

    # Each converted script: its first line, then the stored bytes complemented.
    expected_dir = os.path.join(args.work, "expected")
    for originals, first_line in ((objects, b"#tdm-script 1 object\n"), (scenarios, b"#tdm-script 1 world\n")):
        for original, converted in originals.items():
            with open(os.path.join(root, *original.split("/")), "rb") as handle:
                stored = handle.read()
            expected = os.path.join(expected_dir, converted)
            os.makedirs(os.path.dirname(expected), exist_ok=True)
            with open(expected, "wb") as handle:
                handle.write(first_line + bytes(255 - byte for byte in stored))
            same = subprocess.run(["cmp", expected, os.path.join(pack, converted)], capture_output=True)
            check(same.returncode == 0, "%s differs from %s decoded: %s" % (converted, original, same.stdout))
            check(fixtures.SCRIPTS[original].encode() == bytes(255 - b for b in stored),
                  "%s is not the generator's script" % original)

    documents = {}
    for path in vocabularies:
        with open(os.path.join(pack, path), "rb") as handle:
            text = handle.read().decode("ascii")
        document = json.loads(text)
        check(json.dumps(document, indent=1) + "\n" == text, "%s is not in the indent-1 text form" % path)
        documents[path] = document
    states, messages = fixtures.engine_tables(135)
    listed = lambda entries: [{"id": number, "name": name} for number, name in entries]  # noqa: E731
    objects_vocabulary = documents["scripts/object_vocabulary.json"]
    check(objects_vocabulary["format"] == "tdm.object_script_vocabulary" and objects_vocabulary["version"] == 1,
          "object vocabulary header")
    check(objects_vocabulary["states"] == listed(states), "object vocabulary states differ from the generator's")
    check(objects_vocabulary["messages"] == listed(messages), "object vocabulary messages differ")
    check(documents["scripts/world_vocabulary.json"] == {"format": "tdm.world_script_vocabulary", "version": 1,
                                                         "messages": listed(messages)},
          "world vocabulary differs")
    with open(args.golden, "rb") as golden, open(os.path.join(pack, vocabularies[0]), "rb") as written:
        check(golden.read() == written.read(), "feedback_vocabulary.json differs from the golden file")

    # The build with 134 states: no state 64, the others keep their numbers.
    short_root = os.path.join(args.work, "install-134")
    fixtures.write_installation(short_root, states=134)
    short_pack = os.path.join(args.work, "pack-134")
    code, out, err = run(args, ["scripts", short_root, short_pack])
    check(code == 0, "scripts on the 134-state build: exit %d, %r" % (code, err))
    with open(os.path.join(short_pack, "scripts", "object_vocabulary.json"), "rb") as handle:
        short_states = json.loads(handle.read())["states"]
    check(short_states == listed(fixtures.engine_tables(134)[0]) and len(short_states) == 134
          and all(state["id"] != 64 for state in short_states), "134-state vocabulary: %r" % short_states[60:68])

    # The same files from the CD root, and no spool left beside the pack.
    cdroot = os.path.join(args.work, "cdroot")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "cdroot.py"), cdroot], check=True,
                   capture_output=True)
    cd_pack = os.path.join(args.work, "pack-cd")
    code, out, err = run(args, ["scripts", os.path.join(cdroot, "cd"), cd_pack])
    check(code == 0 and out == "%d script files written\n" % (len(objects) + len(scenarios)),
          "scripts on the CD root: exit %d, %r %r" % (code, out, err))
    same = subprocess.run(["diff", "-r", pack, cd_pack], capture_output=True)
    check(same.returncode == 0, "the CD root gives other files: %s" % same.stdout.decode())
    check(not os.path.exists(cd_pack + ".spool"), "a spool directory is left beside the pack")

    # Without the executable the scripts are written, the vocabularies are not.
    os.remove(os.path.join(root, "Lidoria.exe"))
    bare_pack = os.path.join(args.work, "pack-no-exe")
    code, out, err = run(args, ["scripts", root, bare_pack])
    check(code == 1 and err == "error: Lidoria.exe not found in %s\n" % root,
          "scripts without an executable: exit %d, %r" % (code, err))
    check(converted_files(bare_pack) == sorted(list(objects.values()) + list(scenarios.values())),
          "without an executable: %r" % converted_files(bare_pack))


def group_texts(args):
    fixtures = load_fixtures(args)
    root = write_installation(args, "install")
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["texts", root, pack])
    check(code == 0 and out == "3 text asset files written\n" and err == "",
          "texts: exit %d, %r %r" % (code, out, err))
    codes = {"text_uk.lde": "en", "text_french.lde": "fr", "text_polish.lde": "pl"}
    check(converted_files(pack) == sorted("text/%s.json" % c for c in codes.values()),
          "texts wrote %r" % converted_files(pack))
    for name, codepage, _, pairs in fixtures.TEXT_TABLES:
        path = os.path.join(pack, "text", codes[name] + ".json")
        with open(path, encoding="utf-8") as handle:
            document = json.load(handle)
        check(document["language"] == codes[name], "%s: language %r" % (path, document["language"]))
        expected = fixtures.text_table_values(codepage, pairs)
        check(document["entries"] == expected, "%s: entries %r, not %r" % (path, document["entries"], expected))
        valid = subprocess.run([args.validator, "tdm.text", path], capture_output=True)
        check(valid.returncode == 0, "%s fails its schema: %s" % (path, valid.stderr.decode()))


def ffprobe_streams(path):
    """(format name, [codec names]) as ffprobe reads the file."""
    result = subprocess.run(["ffprobe", "-v", "error", "-print_format", "json", "-show_format", "-show_streams",
                             path], capture_output=True)
    if result.returncode != 0:
        return None, []
    probed = json.loads(result.stdout)
    return probed["format"]["format_name"], [stream["codec_name"] for stream in probed.get("streams", [])]


def group_media(args):
    root = write_installation(args, "install")
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["media", root, pack])
    check(code == 0 and out == "14 music and video files written\n" and err == "",
          "media: exit %d, %r %r" % (code, out, err))
    copies = {"Data/Soundtrack/Theme01.MP3": "music/theme01.mp3", "Data/Movies/MorvaskMovie.mpg": "video/intro.mpg"}
    copies.update({"Data/Soundtrack/%s%d.MP3" % (part, n): "music/%s%d.mp3" % (part.lower(), n)
                   for part in ("Day", "Night") for n in range(1, 7)})
    check(converted_files(pack) == sorted(copies.values()), "media wrote %r" % converted_files(pack))
    for original, copy in copies.items():
        same = subprocess.run(["cmp", os.path.join(root, *original.split("/")), os.path.join(pack, copy)],
                              capture_output=True)
        check(same.returncode == 0, "%s differs from %s" % (copy, original))
    check(ffprobe_streams(os.path.join(pack, "music", "theme01.mp3")) == ("mp3", ["mp3"]),
          "ffprobe on the track: %r" % (ffprobe_streams(os.path.join(pack, "music", "theme01.mp3")),))
    movie = ffprobe_streams(os.path.join(pack, "video", "intro.mpg"))
    check(movie[0] is not None and "mpeg" in movie[0].split(",") and movie[1] == ["mpeg1video", "mp2"],
          "ffprobe on the movie: %r" % (movie,))

    # The same copies from the CD root.
    cdroot = os.path.join(args.work, "cdroot")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "cdroot.py"), cdroot], check=True,
                   capture_output=True)
    cd_pack = os.path.join(args.work, "pack-cd")
    code, out, err = run(args, ["media", os.path.join(cdroot, "cd"), cd_pack])
    check(code == 0 and out == "14 music and video files written\n", "media on the CD root: %d %r %r" % (code, out, err))
    same = subprocess.run(["diff", "-r", pack, cd_pack], capture_output=True)
    check(same.returncode == 0, "the CD root gives other media: %s" % same.stdout.decode())

    # Each failure: the installation changed by one file, its exact message.
    soundtrack = os.path.join(root, "Data", "Soundtrack")
    movie_path = os.path.join(root, "Data", "Movies", "MorvaskMovie.mpg")
    theme = os.path.join(soundtrack, "Theme01.MP3")
    with open(theme, "rb") as handle:
        theme_bytes = handle.read()
    with open(movie_path, "rb") as handle:
        movie_bytes = handle.read()
    cases = [
        (theme, b"RIFF\x24\x00\x00\x00WAVEfmt ", theme + " is not an MP3"),
        (theme, b"ID3", theme + " is not an MP3"),
        (movie_path, b"\x00\x00\x01\xB3" + movie_bytes[4:], movie_path + " is not an MPEG-1 program stream"),
        (os.path.join(soundtrack, "01 - Theme.mp3"), theme_bytes,
         "track 01 - Theme.mp3 has a name that is not a content key"),
        (os.path.join(soundtrack, "a.b.mp3"), theme_bytes, "track a.b.mp3 has a name that is not a content key"),
    ]
    for n, (path, data, message) in enumerate(cases):
        kept = None
        if os.path.exists(path):
            with open(path, "rb") as handle:
                kept = handle.read()
        with open(path, "wb") as handle:
            handle.write(data)
        code, out, err = run(args, ["media", root, os.path.join(args.work, "failed-%d" % n)])
        check(code == 1 and out == "" and err == "error: " + message + "\n",
              "media with %s: exit %d, %r" % (os.path.basename(path), code, err))
        if kept is None:
            os.remove(path)
        else:
            with open(path, "wb") as handle:
                handle.write(kept)


GROUPS = {"command-line": group_command_line, "identify": group_identify, "pack": group_pack,
          "scripts": group_scripts, "media": group_media, "texts": group_texts}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=sorted(GROUPS))
    for option in ("--importer", "--validator", "--fixtures", "--usage", "--golden", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    # Only what a check registers itself counts as a known executable.
    os.environ.pop("TDM_KNOWN_EXECUTABLES", None)
    GROUPS[args.group](args)
    if images_e2e.FAILURES:
        print("%d check(s) failed" % len(images_e2e.FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
