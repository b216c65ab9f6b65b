#!/usr/bin/env python3
"""End-to-end checks of the real tdm-convert on input that someone else put in
place: links below the extraction folder, FIFOs, sockets and devices where
files should be, huge sparse files, and paths that cannot be used.

Usage: untrusted_input_e2e.py GROUP --importer EXE --fixtures DIR --work DIR

GROUP is one of:
  targets        cabinet extract never writes through a link below its output
                 folder, refuses a FIFO at a target, and replaces its own
                 files when run twice
  special-files  a FIFO, a socket and /dev/zero in place of the cabinet
                 volume holding the sprite header, data1.hdr, Lidoria.exe, a
                 pack file and an old save: exit 1 with
                 "not a regular file", never a wait
  large-files    5 GiB sparse headers and executables are refused at a small
                 peak memory; pack hashes a 5 GiB sparse pack file in pieces
  messages       errors that name their cause: an output folder that cannot
                 be used, a volume that cannot be opened, a missing
                 installation, an empty --language

Every run of the importer has a time-out, so a regression that waits on a
FIFO fails here instead of stalling the test run; the peak memory is the
child's own maximum resident set, read with wait4. WORK is emptied and
refilled on every run. Exits 0 when every check passed, 1 otherwise.
"""

import argparse
import hashlib
import json
import os
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import threading

FAILURES = []
# Far more than any of these runs needs; only a run that waits hits it.
TIME_OUT = 10
GIB = 1024 ** 3
PEAK_LIMIT_KIB = 64 * 1024


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what)
    if not condition:
        FAILURES.append(what)


class Run:
    def __init__(self, code, out, err, peak_kib, timed_out):
        self.code, self.out, self.err, self.peak_kib, self.timed_out = code, out, err, peak_kib, timed_out

    def __repr__(self):
        state = "timed out" if self.timed_out else "exit %d" % self.code
        return "%s, %d KiB, %r %r" % (state, self.peak_kib, self.out, self.err)


def run(args, words, env_extra=None, timeout=TIME_OUT):
    """Runs the importer with a time-out; the result carries its peak memory."""
    env = dict(os.environ)
    env.pop("TDM_KNOWN_EXECUTABLES", None)
    env.update(env_extra or {})
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        child = subprocess.Popen([args.importer] + words, stdin=subprocess.DEVNULL, stdout=out, stderr=err, env=env)
        expired = threading.Event()

        def kill():
            expired.set()
            child.kill()

        timer = threading.Timer(timeout, kill)
        timer.start()
        _, status, usage = os.wait4(child.pid, 0)
        timer.cancel()
        child.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        return Run(child.returncode, out.read().decode("utf-8", "replace"), err.read().decode("utf-8", "replace"),
                   usage.ru_maxrss, expired.is_set())


def load_fixtures(args):
    sys.path.insert(0, args.fixtures)
    import installation  # noqa: E402  (the fixture generator, imported as a module)
    return installation


def write_cdroot(args, name):
    target = os.path.join(args.work, name)
    subprocess.run([sys.executable, os.path.join(args.fixtures, "cdroot.py"), target], check=True,
                   capture_output=True)
    return target


def registered(exe_path):
    with open(exe_path, "rb") as handle:
        return {"TDM_KNOWN_EXECUTABLES": "%s=1" % hashlib.sha256(handle.read()).hexdigest()}


def snapshot(root):
    """Every entry under root, links not followed: path -> (kind, link target or bytes)."""
    entries = {}
    for directory, names, files in os.walk(root):
        for name in names + files:
            path = os.path.join(directory, name)
            mode = os.lstat(path).st_mode
            if stat.S_ISLNK(mode):
                entries[path] = ("link", os.readlink(path))
            elif stat.S_ISREG(mode):
                with open(path, "rb") as handle:
                    entries[path] = ("file", handle.read())
            else:
                entries[path] = ("other", stat.S_IFMT(mode))
    return entries


def outside(snap, out):
    return {path: value for path, value in snap.items() if not (path + "/").startswith(out + "/")}


def make_socket(path):
    """A listening Unix socket at path (bound from its folder: socket paths are short)."""
    here = os.getcwd()
    os.chdir(os.path.dirname(path))
    try:
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind(os.path.basename(path))
        server.listen(1)
    finally:
        os.chdir(here)
    return server


SPECIAL_KINDS = ("fifo", "socket", "dev-zero")


def replace_with_special(path, kind, keep):
    """Puts a FIFO, a socket or a link to /dev/zero where the file at path was."""
    if os.path.lexists(path):
        os.remove(path)
    if kind == "fifo":
        os.mkfifo(path)
    elif kind == "socket":
        keep.append(make_socket(path))
    else:
        os.symlink("/dev/zero", path)


def group_targets(args):
    cdroot = write_cdroot(args, "cdroot")
    header = os.path.join(cdroot, "cd", "data1.hdr")
    group = "Help Files"
    target = "Help/readme.txt"

    # Each case prepares <case>/out; <case>/outside is where a followed link
    # would write. The first file of the group meets the prepared entry.
    def dangling(out, away):
        os.makedirs(os.path.join(out, "Help"))
        os.symlink(os.path.join(away, "created.txt"), os.path.join(out, target))

    def existing(out, away):
        os.makedirs(os.path.join(out, "Help"))
        with open(os.path.join(away, "victim.txt"), "wb") as handle:
            handle.write(b"keep me\n")
        os.symlink(os.path.join(away, "victim.txt"), os.path.join(out, target))

    def linked_folder(out, away):
        os.makedirs(out)
        os.symlink(away, os.path.join(out, "Help"))

    def fifo(out, away):
        os.makedirs(os.path.join(out, "Help"))
        os.mkfifo(os.path.join(out, target))

    cases = [
        ("a dangling link to a path outside", dangling, "error: unsafe path in the cabinet: Help/readme.txt\n"),
        ("a link to an existing file outside", existing, "error: unsafe path in the cabinet: Help/readme.txt\n"),
        ("a linked folder component", linked_folder, "error: unsafe path in the cabinet: Help/readme.txt\n"),
        ("a FIFO at the target", fifo, None),
    ]
    for what, prepare, message in cases:
        parent = os.path.join(args.work, "target-" + prepare.__name__)
        out, away = os.path.join(parent, "out"), os.path.join(parent, "outside")
        os.makedirs(away)
        prepare(out, away)
        before = outside(snapshot(parent), out)
        result = run(args, ["cabinet", "extract", header, group, out])
        expected = message or "error: %s: not a regular file\n" % os.path.join(out, target)
        check(not result.timed_out and result.code == 1 and result.err == expected,
              "extract over %s: exit 1 with %r (%r)" % (what, expected, result))
        check(outside(snapshot(parent), out) == before, "extract over %s writes nothing outside" % what)
        entry = os.path.join(out, target)
        if prepare is not linked_folder:
            check(not os.path.lexists(entry), "extract over %s removes what stood at the target" % what)

    # Twice into one folder: the second run replaces every file, also one
    # changed in between, and leaves nothing else.
    out = os.path.join(args.work, "twice")
    first = run(args, ["cabinet", "extract", header, group, out])
    written = snapshot(out)
    with open(os.path.join(out, target), "wb") as handle:
        handle.write(b"changed")
    second = run(args, ["cabinet", "extract", header, group, out])
    check(first.code == 0 and second.code == 0 and second.out == first.out and first.out.endswith(" files extracted\n"),
          "extract twice into one folder: exit 0 both times (%r, %r)" % (first, second))
    check(snapshot(out) == written, "the second extraction replaces the files of the first")


def header_volume(cdroot):
    """The volume number that holds Data/Sprites/LDSprite.hdr, from the CD root's manifest.txt."""
    with open(os.path.join(cdroot, "manifest.txt"), encoding="utf-8") as handle:
        for line in handle:
            fields = line.rstrip("\n").split(" ", 1)[1].split("|")
            if fields[1] == "Data/Sprites/LDSprite.hdr":
                return int(fields[6])
    raise SystemExit("manifest.txt lists no Data/Sprites/LDSprite.hdr")


def group_special_files(args):
    fixtures = load_fixtures(args)
    keep = []  # the sockets stay open while the importer meets them
    for kind in SPECIAL_KINDS:
        base = os.path.join(args.work, kind)
        cdroot = write_cdroot(args, os.path.join(kind, "cdroot"))
        cd = os.path.join(cdroot, "cd")
        env = registered(os.path.join(cd, "Lidoria.exe"))

        # The volume holding the sprite archive header: its files fail with the
        # volume's message, the other volume is not blamed.
        volume = header_volume(cdroot)
        volume_name, other_name = "data%d.cab" % volume, "data%d.cab" % (3 - volume)
        volume_cd = os.path.join(base, "volume")
        shutil.copytree(cd, volume_cd)
        replace_with_special(os.path.join(volume_cd, volume_name), kind, keep)
        result = run(args, ["cabinet", "verify", os.path.join(volume_cd, "data1.hdr")])
        check(not result.timed_out and result.code == 1 and ": %s: not a regular file\n" % volume_name in result.err
              and other_name not in result.err,
              "%s as %s: cabinet verify exits 1, not a regular file (%r)" % (kind, volume_name, result))
        result = run(args, ["identify", volume_cd], env)
        check(not result.timed_out and result.code == 1 and result.err.endswith(
            "Data/Sprites/LDSprite.hdr: %s: not a regular file\n" % volume_name),
              "%s as %s: identify exits 1, not a regular file (%r)" % (kind, volume_name, result))

        # data1.hdr: named by its path.
        header_cd = os.path.join(base, "header")
        shutil.copytree(cd, header_cd)
        header = os.path.join(header_cd, "data1.hdr")
        replace_with_special(header, kind, keep)
        expected = "error: %s: not a regular file\n" % header
        for words, extra in ((["cabinet", "list", header], None), (["identify", header_cd], env)):
            result = run(args, words, extra)
            check(not result.timed_out and result.code == 1 and result.err == expected,
                  "%s as data1.hdr: %s says %r (%r)" % (kind, words[0], expected, result))

        # Lidoria.exe of an installation.
        installation = os.path.join(base, "installation")
        fixtures.write_installation(installation)
        exe = os.path.join(installation, "Lidoria.exe")
        replace_with_special(exe, kind, keep)
        result = run(args, ["identify", installation], {"TDM_KNOWN_EXECUTABLES": "0" * 64 + "=1"})
        check(not result.timed_out and result.code == 1 and result.err == "error: %s: not a regular file\n" % exe,
              "%s as Lidoria.exe: identify exits 1, not a regular file (%r)" % (kind, result))

        # A file of the pack.
        good = os.path.join(base, "good-installation")
        fixtures.write_installation(good)
        pack = os.path.join(base, "pack")
        fixtures.write_files(pack, fixtures.pack_sample_files())
        os.makedirs(os.path.join(pack, "video"), exist_ok=True)
        replace_with_special(os.path.join(pack, "video", "intro.mpg"), kind, keep)
        result = run(args, ["pack", good, pack, "--language", "en"], registered(os.path.join(good, "Lidoria.exe")))
        check(not result.timed_out and result.code == 1
              and result.err == "error: video/intro.mpg: not a regular file\n",
              "%s as a pack file: pack exits 1, not a regular file (%r)" % (kind, result))
        check(not os.path.exists(os.path.join(pack, "pack.json")), "%s as a pack file: no pack.json" % kind)

        # An old save: the read's message names the path after the command's.
        save = os.path.join(base, "save1.dat")
        replace_with_special(save, kind, keep)
        for words in (["save-info", save], ["save-info", save, "--objects"]):
            result = run(args, words)
            check(not result.timed_out and result.code == 1 and result.out == ""
                  and result.err == "error: %s: %s: not a regular file\n" % (save, save),
                  "%s as an old save: %s exits 1, not a regular file (%r)" % (kind, " ".join(words[2:]), result))
    for server in keep:
        server.close()


def sparse(path, size, start=b""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as handle:
        handle.write(start)
        handle.truncate(size)


def group_large_files(args):
    fixtures = load_fixtures(args)
    size = 5 * GIB
    # The right signature and version, then nothing: refused by its size. All
    # zeros: refused by its first four bytes.
    signed = (0x28635349).to_bytes(4, "little") + (0x0100600C).to_bytes(4, "little")
    for what, start, message in (("a signed header", signed, "larger than 256 MiB"),
                                 ("a header of zeros", b"", "not an InstallShield cabinet header")):
        root = os.path.join(args.work, "header-" + message.split()[0])
        header = os.path.join(root, "data1.hdr")
        sparse(header, size, start)
        # An executable that identification accepts, so that it reaches the header.
        sparse(os.path.join(root, "Lidoria.exe"), 0)
        env = {"TDM_KNOWN_EXECUTABLES": hashlib.sha256(b"").hexdigest() + "=1"}
        expected = "error: %s: %s\n" % (header, message)
        for words in (["cabinet", "list", header], ["identify", root]):
            result = run(args, words, env)
            check(result.code == 1 and result.err == expected and result.peak_kib < PEAK_LIMIT_KIB,
                  "5 GiB sparse %s: %s exits 1 with %r under 64 MiB (%r)" % (what, words[0], message, result))

    installation = os.path.join(args.work, "large-exe")
    fixtures.write_installation(installation)
    exe = os.path.join(installation, "Lidoria.exe")
    sparse(exe, size, b"MZ")
    scripts_pack = os.path.join(args.work, "large-exe-pack")
    for words in (["identify", installation], ["pack", installation, args.work, "--language", "en"],
                  ["scripts", installation, scripts_pack]):
        result = run(args, words, {"TDM_KNOWN_EXECUTABLES": "0" * 64 + "=1"})
        check(result.code == 1 and result.err == "error: %s: larger than 256 MiB\n" % exe
              and result.peak_kib < PEAK_LIMIT_KIB,
              "5 GiB sparse executable: %s exits 1, larger than 256 MiB, under 64 MiB (%r)" % (words[0], result))

    # An old save is read whole only up to 64 MiB.
    save = os.path.join(args.work, "large-save", "save1.dat")
    sparse(save, size)
    result = run(args, ["save-info", save])
    check(result.code == 1 and result.err == "error: %s: %s: larger than 67108864 bytes\n" % (save, save)
          and result.peak_kib < PEAK_LIMIT_KIB,
          "5 GiB sparse old save: save-info exits 1, larger than 67108864 bytes, under 64 MiB (%r)" % (result,))

    # A pack file of 5 GiB is hashed in pieces: the same digest as an
    # independent SHA-256 (Python's hashlib, which computes what sha256sum
    # prints), at a peak memory that does not grow with the file.
    good = os.path.join(args.work, "installation")
    fixtures.write_installation(good)
    pack = os.path.join(args.work, "large-pack")
    fixtures.write_files(pack, fixtures.pack_sample_files())
    big = os.path.join(pack, "video", "large.mpg")
    sparse(big, size, b"a large movie")
    result = run(args, ["pack", good, pack, "--language", "en"], registered(os.path.join(good, "Lidoria.exe")),
                 timeout=600)
    expected = hashlib.sha256()
    with open(big, "rb") as handle:
        for piece in iter(lambda: handle.read(1 << 22), b""):
            expected.update(piece)
    with open(os.path.join(pack, "pack.json"), "rb") as handle:
        listed = json.load(handle)["files"]["video/large.mpg"]["sha256"] if result.code == 0 else None
    check(result.code == 0 and listed == expected.hexdigest() and result.peak_kib < PEAK_LIMIT_KIB,
          "pack over a 5 GiB sparse file: exit 0, the right digest, under 64 MiB (%r)" % result)


def group_messages(args):
    fixtures = load_fixtures(args)
    cdroot = write_cdroot(args, "cdroot")
    cd = os.path.join(cdroot, "cd")

    rows = []
    # A volume the system refuses to open gives the system's reason. As root
    # no permission is refused, so a link loop makes the open fail instead.
    looped = os.path.join(args.work, "looped-volume")
    shutil.copytree(cd, looped)
    os.remove(os.path.join(looped, "data1.cab"))
    os.symlink("data1.cab", os.path.join(looped, "data1.cab"))
    rows.append(("a volume that is a link loop", ["cabinet", "verify", os.path.join(looped, "data1.hdr")], 1,
                 ": data1.cab: cannot open (Too many levels of symbolic links)\n"))
    denied = os.path.join(args.work, "denied-volume")
    shutil.copytree(cd, denied)
    os.chmod(os.path.join(denied, "data1.cab"), 0)
    if os.geteuid() != 0:
        rows.append(("a volume without read permission", ["cabinet", "verify", os.path.join(denied, "data1.hdr")], 1,
                     ": data1.cab: cannot open (Permission denied)\n"))
    else:
        print("skip  a volume without read permission: running as root, which may read any file")

    # An output folder that cannot be resolved is named as such.
    loop = os.path.join(args.work, "loop")
    os.symlink("loop", loop)
    long_path = os.path.join(args.work, *(["x" * 200] * 25))
    header = os.path.join(cd, "data1.hdr")
    for what, folder, reason in (("a link loop", loop, "Too many levels of symbolic links"),
                                 ("a path too long", long_path, "File name too long")):
        rows.append(("an output folder that is " + what, ["cabinet", "extract", header, "Help Files", folder], 1,
                     "error: %s: cannot use the output folder (%s)\n" % (folder, reason)))

    missing = os.path.join(args.work, "no-installation")
    pack = os.path.join(args.work, "pack")
    os.makedirs(pack)
    rows.append(("pack on a missing installation", ["pack", missing, pack], 1,
                 "error: %s: no such installation folder\n" % missing))
    installation = os.path.join(args.work, "installation")
    fixtures.write_installation(installation)
    rows.append(("an empty --language", ["pack", installation, pack, "--language", ""], 2, "usage: tdm-convert "))

    for what, words, code, text in rows:
        result = run(args, words)
        # A whole line where the row gives one from its start, else the end of a line.
        found = result.err.startswith(text) if text.startswith(("usage", "error")) else text in result.err
        check(result.code == code and found, "%s: exit %d with %r (%r)" % (what, code, text, result))


GROUPS = {"targets": group_targets, "special-files": group_special_files, "large-files": group_large_files,
          "messages": group_messages}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=sorted(GROUPS))
    for option in ("--importer", "--fixtures", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    args.importer = os.path.abspath(args.importer)
    args.work = os.path.abspath(args.work)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    try:
        GROUPS[args.group](args)
    finally:
        # 5 GiB sparse files take no room, but leave nothing that large around.
        if args.group == "large-files":
            shutil.rmtree(args.work, ignore_errors=True)
    print("%d check(s) failed" % len(FAILURES) if FAILURES else "all checks passed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
