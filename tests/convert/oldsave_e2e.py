#!/usr/bin/env python3
"""End-to-end checks of the real tdm-convert's save-info command on the old
saves of the fixture emitter.

Usage: oldsave_e2e.py --importer EXE --saves DIR --work DIR

DIR holds saves/<name>.dat and expect/<name>.json (tests/fixtures/old_saves.py).
For every save the two reports are rendered here from its expectations with
the report formats and must be what the importer prints, byte for byte:
  - a whole save: "save-info <save>" and "save-info <save> --objects", exit 0,
    nothing on standard error; --objects ends with its checks, "checks    ok"
    or the problem count and lines of a consistency save;
  - a damaged save: --objects gives exactly "error: <path>: <text>" on
    standard error, nothing on standard output, exit 1; so does the plain
    report where the header is bad;
Every run has a time-out. Exits 0 when every check passed, 1 otherwise.
"""

import argparse
import json
import os
import shutil
import struct
import subprocess
import sys

TAG_NAMES = ["class", "string", "bool", "float", "int", "short", "uint", "int[]", "wstring", "byte", "byte[]",
             "float[]", "dword", "word"]
FAILURES = []
PASSED = []


def fail(message):
    FAILURES.append(message)
    print("FAIL: " + message)


def run(importer, *words, timeout=60):
    try:
        done = subprocess.run([importer, *words], capture_output=True, timeout=timeout, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return None
    return done.returncode, done.stdout, done.stderr


def float_of(bits):
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def escape_title(data):
    return "".join("\\x%02x" % b if b < 0x20 or b > 0x7E or b == 0x5C else chr(b) for b in data)


def describe(doc):
    h = doc["header"]
    lines = [
        "version   1.6\n",
        "saved_at  %u\n" % h["saved_at"],
        "scenario  %d\n" % h["scenario"],
        "day       %d\n" % h["day"],
        "day_time  %.9g (0x%08x)\n" % (float_of(h["day_time_bits"]), h["day_time_bits"]),
        "cash      %.9g (0x%08x)\n" % (float_of(h["cash_bits"]), h["cash_bits"]),
        "guests    %d\n" % h["guests"],
        'title     "%s"\n' % escape_title(bytes.fromhex(h["title_hex"])),
        "sandbox   %s\n" % ("yes" if h["sandbox"] else "no"),
        "world at  %d, %d body records, %d bytes\n" % (doc["sections"][0][1], sum(doc["tag_counts"]),
                                                        doc["file_size"]),
    ]
    lines += ["  %-8s %d\n" % (TAG_NAMES[t], n) for t, n in enumerate(doc["tag_counts"]) if n]
    return "".join(lines).encode("latin-1")


def dump(doc):
    lines = ["sections\n"]
    lines += ["  %-20s at %8d  %6d records\n" % (name, offset, records) for name, offset, records in doc["sections"]]
    lines.append("objects   %d: %u buildings, %u guests, %u others\n" % (doc["objects"], *doc["group_counts"]))
    for name in sorted(doc["classes"], key=lambda n: n.encode()):
        objects, records = doc["classes"][name]
        lines.append("  %-20s %6d  %7d records\n" % (name, objects, records))
    lines.append("records   %d typed\n" % doc["typed"])
    problems = doc["problems"]
    lines.append("checks    ok\n" if not problems else "checks    %d problems\n" % len(problems))
    lines += ["  %s\n" % p for p in problems]
    return "".join(lines).encode("latin-1")


def expect_run(importer, words, code, out, err, what):
    got = run(importer, *words)
    if got is None:
        fail(what + ": no answer within the time-out")
        return
    if got != (code, out, err):
        fail("%s: exit %d, stdout %r, stderr %r; wanted exit %d, stdout %r, stderr %r" %
             (what, got[0], got[1][:300], got[2][:300], code, out[:300], err[:300]))
        return
    PASSED.append(what)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--importer", required=True)
    parser.add_argument("--saves", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)

    names = sorted(n[:-5] for n in os.listdir(os.path.join(args.saves, "expect")) if n.endswith(".json"))
    for required in ("empty", "beach", "crowd", "consistent", "version_1_5", "record_after_weather"):
        if required not in names:
            fail("no expectations for " + required)
    for name in names:
        with open(os.path.join(args.saves, "expect", name + ".json"), encoding="utf-8") as f:
            doc = json.load(f)
        path = os.path.join(args.saves, "saves", name + ".dat")
        if "error" in doc:
            line = ("error: %s: %s\n" % (path, doc["error"])).encode()
            expect_run(args.importer, ["save-info", path, "--objects"], 1, b"", line, name + " --objects")
            if doc["describe_fails"]:
                expect_run(args.importer, ["save-info", path], 1, b"", line, name)
            elif doc["describe_checked"]:
                expect_run(args.importer, ["save-info", path], 0, describe(doc), b"", name)
            continue
        expect_run(args.importer, ["save-info", path], 0, describe(doc), b"", name)
        expect_run(args.importer, ["save-info", path, "--objects"], 0, dump(doc), b"", name + " --objects")

    print("%d passed, %d failed" % (len(PASSED), len(FAILURES)))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
