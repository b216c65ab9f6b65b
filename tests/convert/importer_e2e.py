#!/usr/bin/env python3
"""End-to-end checks of the real tdm-convert on the fixture installation.

Usage: importer_e2e.py GROUP --importer EXE --validator EXE --fixtures DIR
                       --usage FILE --work DIR

GROUP is one of:
  command-line  refused command lines print the exact usage and exit 2;
                --jobs values
  identify      identify with and without the fixture's executable
                registered, on the installation and (when the CD-root
                generator is there) on a CD root made from it
  pack          pack.json validates against tdm.pack and its hashes pass
                sha256sum -c; failed runs leave the old manifest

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


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def run(args, words, env_extra=None, cwd=None):
    env = dict(os.environ)
    env.pop("TDM_KNOWN_EXECUTABLES", None)
    env.update(env_extra or {})
    result = subprocess.run([args.importer] + words, capture_output=True, env=env, cwd=cwd, timeout=120)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")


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
    # Accepted command lines reach their command; import is not built yet.
    for jobs in ("0004", "1", "9999"):
        code, out, err = run(args, ["import", "in", "out", "--jobs", jobs])
        check((code, err) == (1, "error: import is not available yet\n"), "--jobs %s: %d %r" % (jobs, code, err))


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


GROUPS = {"command-line": group_command_line, "identify": group_identify, "pack": group_pack}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=sorted(GROUPS))
    for option in ("--importer", "--validator", "--fixtures", "--usage", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    GROUPS[args.group](args)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
