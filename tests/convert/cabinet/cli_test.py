#!/usr/bin/env python3
"""End-to-end checks of the real tdm-convert on the fixture CD root.

Usage: cli_test.py TDM_CONVERT [--work DIR]

Generates the fixture installation and the CD root made from it
(tests/fixtures/installation.py and cdroot.py) under DIR (default: a fresh
temporary directory), then checks:

- `cabinet verify` counts every stored file with 0 failed and exits 0; after
  one byte of a stored file is flipped in its volume it names that file with
  the MD5 mismatch message, counts 1 failed and exits 1;
- `cabinet list` and `cabinet extract` give the same files, sizes and bytes as
  Debian's unshield (skipped, saying so, when unshield is not installed);
- `identify` and `pack` give the same results from the CD root as from the
  installation, and no spool directory is left beside the pack directories.

Exits 0 when every check passed, 1 otherwise.
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "..", "fixtures")

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what)
    if not condition:
        failures.append(what)


def run(command, env=None):
    return subprocess.run(command, capture_output=True, text=True, env=env)


def tree(root):
    files = {}
    for directory, _, names in os.walk(root):
        for name in names:
            full = os.path.join(directory, name)
            with open(full, "rb") as handle:
                files[os.path.relpath(full, root).replace(os.sep, "/")] = hashlib.md5(handle.read()).hexdigest()
    return files


def read_manifest(cdroot):
    entries = []
    with open(os.path.join(cdroot, "manifest.txt"), encoding="utf-8") as handle:
        for line in handle:
            index, rest = line.rstrip("\n").split(" ", 1)
            group, path, size, md5, stored, compressed, volume, offset = rest.split("|")
            entries.append({"group": group, "path": path, "size": int(size), "md5": md5,
                            "stored": stored == "1", "compressed": compressed == "1",
                            "volume": int(volume), "offset": int(offset)})
    return entries


def check_verify(importer, cdroot, entries, work):
    header = os.path.join(cdroot, "cd", "data1.hdr")
    stored = sum(1 for entry in entries if entry["stored"])
    result = run([importer, "cabinet", "verify", header])
    check(result.returncode == 0 and result.stdout == f"{stored} files checked, 0 failed\n" and result.stderr == "",
          f"cabinet verify: {stored} files checked, 0 failed, exit 0 (got {result.returncode}: {result.stdout!r})")

    victim = next(entry for entry in entries if entry["stored"] and not entry["compressed"] and entry["size"] > 0)
    flipped = os.path.join(work, "flipped")
    shutil.copytree(os.path.join(cdroot, "cd"), flipped)
    with open(os.path.join(flipped, f"data{victim['volume']}.cab"), "r+b") as handle:
        handle.seek(victim["offset"] + victim["size"] // 2)
        byte = handle.read(1)
        handle.seek(-1, os.SEEK_CUR)
        handle.write(bytes([byte[0] ^ 0x01]))
    result = run([importer, "cabinet", "verify", os.path.join(flipped, "data1.hdr")])
    expected_error = f"error: {victim['path']}: MD5 mismatch (damaged CD or cabinet)\n"
    check(result.returncode == 1 and result.stdout == f"{stored} files checked, 1 failed\n"
          and result.stderr == expected_error,
          f"cabinet verify after one flipped byte names {victim['path']}, exit 1 "
          f"(got {result.returncode}: {result.stdout!r} {result.stderr!r})")


def check_against_unshield(importer, cdroot, entries, work):
    unshield = shutil.which("unshield")
    if unshield is None:
        print("skip  comparison with unshield: unshield is not installed (scripts/setup.sh installs it)")
        return
    header = os.path.join(cdroot, "cd", "data1.hdr")

    ours = {}
    result = run([importer, "cabinet", "list", header])
    check(result.returncode == 0, "cabinet list exits 0")
    lines = result.stdout.splitlines()
    check(lines[-1:] == [f"{len(entries)} files"], "cabinet list ends with the file count")
    for line in lines[:-1]:
        group, size, path = line[:30].rstrip(), int(line[31:41]), line[42:]
        if not path.endswith("  (next to the cabinet)"):
            ours[f"{group}/{path}"] = size
    theirs = {}
    for line in run([unshield, "l", header]).stdout.splitlines():
        fields = line.strip().split(None, 1)
        if len(fields) == 2 and fields[0].isdigit() and "\\" in fields[1]:
            theirs[fields[1].replace("\\", "/")] = int(fields[0])
    check(ours == theirs, f"cabinet list names the files and sizes unshield lists ({len(theirs)} files)")

    unshield_out = os.path.join(work, "unshield")
    run([unshield, "-d", unshield_out, "x", header])
    for group in sorted({entry["group"] for entry in entries if entry["stored"]}):
        target = os.path.join(work, "extract", group)
        result = run([importer, "cabinet", "extract", header, group, target])
        expected = tree(os.path.join(unshield_out, group.replace(" ", "_")))
        check(result.returncode == 0 and result.stdout == f"{len(expected)} files extracted\n"
              and tree(target) == expected and expected,
              f"cabinet extract of \"{group}\" writes the files and bytes unshield writes")


def check_identify_and_pack(importer, installation, cdroot, work):
    with open(os.path.join(installation, "Lidoria.exe"), "rb") as handle:
        digest = hashlib.sha256(handle.read()).hexdigest()
    env = dict(os.environ, TDM_KNOWN_EXECUTABLES=f"{digest}=1")
    cd = os.path.join(cdroot, "cd")

    from_installation = run([importer, "identify", installation], env)
    from_cd = run([importer, "identify", cd], env)
    check(from_installation.returncode == 0 and from_cd.returncode == 0
          and from_cd.stdout == from_installation.stdout,
          f"identify gives the same lines from the CD root as from the installation ({from_cd.stderr.strip()})")

    manifests = []
    for name, source in (("pack-installation", installation), ("pack-cd", cd)):
        # The stand-ins of converted files, as the conversion steps would leave them.
        pack = os.path.join(work, name)
        subprocess.run([sys.executable, os.path.join(FIXTURES, "installation.py"), "--pack-sample", pack], check=True)
        result = run([importer, "pack", source, pack, "--language", "en"], env)
        check(result.returncode == 0, f"pack from {name[5:]} exits 0 ({result.stderr.strip()})")
        check(not os.path.exists(pack + ".spool"), f"no spool directory is left beside {name}")
        path = os.path.join(pack, "pack.json")
        manifests.append(open(path, "rb").read() if os.path.exists(path) else None)
    check(manifests[0] is not None and manifests[0] == manifests[1],
          "pack writes the same pack.json from the CD root as from the installation")


def main():
    arguments = sys.argv[1:]
    work = None
    if len(arguments) == 3 and arguments[1] == "--work":
        work = arguments[2]
        arguments = arguments[:1]
    if len(arguments) != 1:
        raise SystemExit("usage: cli_test.py TDM_CONVERT [--work DIR]")
    importer = os.path.abspath(arguments[0])
    if work is None:
        work = tempfile.mkdtemp(prefix="tdm-cabinet-cli-")
    elif os.path.exists(work):
        shutil.rmtree(work)
    os.makedirs(work, exist_ok=True)

    installation = os.path.join(work, "installation")
    cdroot = os.path.join(work, "cdroot")
    for command in ([sys.executable, os.path.join(FIXTURES, "installation.py"), installation],
                    [sys.executable, os.path.join(FIXTURES, "cdroot.py"), cdroot]):
        subprocess.run(command, check=True)
    entries = read_manifest(cdroot)

    check_verify(importer, cdroot, entries, work)
    check_against_unshield(importer, cdroot, entries, work)
    check_identify_and_pack(importer, installation, cdroot, work)

    print(f"{len(failures)} checks failed" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
