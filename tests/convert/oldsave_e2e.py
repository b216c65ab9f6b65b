#!/usr/bin/env python3
"""End-to-end checks of the real tdm-convert's save-info and save commands on
the old saves of the fixture emitter.

Usage: oldsave_e2e.py --importer EXE --saves DIR --work DIR --pack DIR --schemas DIR [--golden FILE]

DIR holds saves/<name>.dat and expect/<name>.json (tests/fixtures/old_saves.py).
For every save the two reports are rendered here from its expectations with
the report formats and must be what the importer prints, byte for byte:
  - a whole save: "save-info <save>" and "save-info <save> --objects", exit 0,
    nothing on standard error; --objects ends with its checks, "checks    ok"
    or the problem count and lines of a consistency save;
  - a damaged save: --objects gives exactly "error: <path>: <text>" on
    standard error, nothing on standard output, exit 1; so does the plain
    report where the header is bad;
  - "save <save> <pack> <out>": a resort (conversion_checks) exits 0 with
    "<out> written"; its document passes python3-jsonschema against the
    schema directory, has the top-level and "managers" member order, a map
    "cell_state" without "flags" and every (member path, value) check; the
    beach document equals the golden file byte for byte when one is given;
  - every save with a convert_error (damaged, inconsistent, refused by the
    conversion): exit 1, exactly "error: <save>: <text>" on standard error,
    no <out> made, and an existing <out> left byte-identical;
  - the command's own failures: a wrong word count or a misspelt --schemas
    (usage, 2), a pack without pack.json, without a catalogue, with an array
    catalogue, and a file over 64 MiB (refused before it is read).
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


TOP_LEVEL = ["format", "version", "header", "world", "player", "map", "objects", "managers", "view"]
MANAGERS = ["objects", "repair", "cleaning", "weather", "events", "ferry", "feedback", "messages", "construction"]


def catalog_key(catalog, spec):
    kind, index = spec
    return catalog[kind][index]


def resolve(value, catalog):
    """The expected value with catalogue placeholders replaced by keys."""
    if isinstance(value, dict) and set(value) == {"catalog"}:
        return catalog_key(catalog, value["catalog"])
    if isinstance(value, list):
        return [resolve(v, catalog) for v in value]
    return value


def resolve_text(text, catalog):
    while "{catalog:" in text:
        start = text.index("{catalog:")
        end = text.index("}", start)
        kind, index = text[start + 9:end].split(":")
        text = text[:start] + catalog[kind][int(index)] + text[end + 1:]
    return text


def member(document, path):
    at = document
    for step in path:
        if isinstance(step, int):
            if not isinstance(at, list) or step >= len(at):
                return False, None
        elif not isinstance(at, dict) or step not in at:
            return False, None
        at = at[step]
    return True, at


def same(got, wanted):
    """Equal as JSON values, a bool never equal to a number."""
    if isinstance(wanted, bool) or isinstance(got, bool):
        return type(got) is type(wanted) and got == wanted
    if isinstance(wanted, list):
        return isinstance(got, list) and len(got) == len(wanted) and all(same(g, w) for g, w in zip(got, wanted))
    if isinstance(wanted, (int, float)) and isinstance(got, (int, float)):
        return got == wanted
    return type(got) is type(wanted) and got == wanted


def schema_errors(document, schemas):
    """python3-jsonschema's messages on the document by the directory's
    "tdm.save" schema (Draft 2020-12) with "tdm.common" in its store."""
    import warnings
    import jsonschema
    warnings.simplefilter("ignore", DeprecationWarning)  # RefResolver, in newer releases
    store = {}
    for name in ("tdm.common.schema.json", "tdm.save.schema.json"):
        with open(os.path.join(schemas, name), encoding="utf-8") as handle:
            schema = json.load(handle)
        store[schema["$id"]] = schema
    resolver = jsonschema.RefResolver.from_schema(store["tdm.save"], store=store)
    validator = jsonschema.Draft202012Validator(store["tdm.save"], resolver=resolver)
    return [e.message[:200] for e in validator.iter_errors(document)][:5]


def check_document(what, out_path, doc, catalog, name, schemas):
    with open(out_path, "rb") as f:
        text = f.read()
    document = json.loads(text)
    if list(document) != TOP_LEVEL:
        fail("%s: top-level members %s" % (what, list(document)))
        return
    if list(document["managers"]) != MANAGERS:
        fail("%s: managers %s" % (what, list(document["managers"])))
    if "cell_state" not in document["map"] or "flags" in document["map"]:
        fail("%s: map members %s" % (what, list(document["map"])))
    errors = schema_errors(document, schemas)
    if errors:
        fail("%s: not a valid tdm.save: %s" % (what, errors))
    for path, wanted in doc["conversion_checks"]:
        found, got = member(document, path)
        if isinstance(wanted, dict) and wanted.get("absent"):
            if found:
                fail("%s: %s present: %r" % (what, path, got))
            continue
        wanted = resolve(wanted, catalog)
        if not found:
            fail("%s: %s missing" % (what, path))
        elif not same(got, wanted):
            fail("%s: %s is %r, wanted %r" % (what, path, got, wanted))
    PASSED.append(what + " checks")


def expect_refused(importer, words, error_line, out_path, what):
    """Exit 1 with the one line; no output made, an existing one unchanged."""
    if os.path.exists(out_path):
        os.remove(out_path)
    expect_run(importer, words, 1, b"", error_line, what)
    if os.path.exists(out_path):
        fail(what + ": " + out_path + " was made")
    before = b"an older document\n"
    with open(out_path, "wb") as f:
        f.write(before)
    expect_run(importer, words, 1, b"", error_line, what + " over an existing file")
    with open(out_path, "rb") as f:
        if f.read() != before:
            fail(what + ": the existing " + out_path + " changed")
    os.remove(out_path)


def copy_pack(pack, target, catalog=None):
    """The pack's identity files (pack.json, text, scripts), and its catalogue
    index as given: None leaves it out."""
    os.makedirs(target)
    shutil.copyfile(os.path.join(pack, "pack.json"), os.path.join(target, "pack.json"))
    for folder in ("text", "scripts"):
        shutil.copytree(os.path.join(pack, folder), os.path.join(target, folder))
    if catalog is not None:
        os.makedirs(os.path.join(target, "catalog"))
        with open(os.path.join(target, "catalog", "index.json"), "w", encoding="utf-8") as f:
            f.write(catalog)


def save_command_cases(args, catalog):
    work = args.work
    beach = os.path.join(args.saves, "saves", "beach.dat")
    out = os.path.join(work, "shape.tdm.save")
    for words in (["save", beach, args.pack], ["save", beach, args.pack, out, "x"],
                  ["save", beach, args.pack, out, "--schema", args.schemas],
                  ["save", beach, args.pack, out, "--schemas", args.schemas, "x"]):
        got = run(args.importer, *words)
        if got is None or got[0] != 2 or b"usage" not in got[2].lower() or os.path.exists(out):
            fail("usage for %s: %r" % (words[1:], got))
        else:
            PASSED.append("usage")
    no_pack = os.path.join(work, "no_pack")
    os.makedirs(no_pack)
    line = "error: %s: cannot read %s/pack.json (run tdm-convert pack first)\n" % (beach, no_pack)
    expect_refused(args.importer, ["save", beach, no_pack, out], line.encode(), out, "no pack.json")
    no_catalog = os.path.join(work, "no_catalog")
    copy_pack(args.pack, no_catalog)
    line = "error: %s: cannot read %s/catalog/index.json (convert the catalog first)\n" % (beach, no_catalog)
    expect_refused(args.importer, ["save", beach, no_catalog, out], line.encode(), out, "no catalogue")
    array_catalog = os.path.join(work, "array_catalog")
    copy_pack(args.pack, array_catalog, "[1, 2]")
    line = "error: %s: %s/catalog/index.json: not JSON\n" % (beach, array_catalog)
    expect_refused(args.importer, ["save", beach, array_catalog, out], line.encode(), out, "array catalogue")
    huge = os.path.join(work, "huge.dat")
    with open(huge, "wb") as f:
        f.truncate(65 * 1024 * 1024)  # sparse: nothing is written
    line = "error: %s: %s: larger than 67108864 bytes\n" % (huge, huge)
    expect_refused(args.importer, ["save", huge, args.pack, out], line.encode(), out, "65 MiB file")
    os.remove(huge)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--importer", required=True)
    parser.add_argument("--saves", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--pack", required=True)
    parser.add_argument("--schemas", required=True)
    parser.add_argument("--golden")
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)

    names = sorted(n[:-5] for n in os.listdir(os.path.join(args.saves, "expect")) if n.endswith(".json"))
    for required in ("empty", "beach", "crowd", "consistent", "version_1_5", "record_after_weather"):
        if required not in names:
            fail("no expectations for " + required)
    with open(os.path.join(args.pack, "catalog", "index.json"), encoding="utf-8") as f:
        catalog = json.load(f)
    for name in names:
        with open(os.path.join(args.saves, "expect", name + ".json"), encoding="utf-8") as f:
            doc = json.load(f)
        path = os.path.join(args.saves, "saves", name + ".dat")
        out = os.path.join(args.work, name + ".tdm.save")
        if "convert_error" in doc:
            line = ("error: %s: %s\n" % (path, resolve_text(doc["convert_error"], catalog))).encode()
            expect_refused(args.importer, ["save", path, args.pack, out], line, out, name + " save")
        elif "conversion_checks" in doc:
            # The crowd through the embedded schemas, the others through the directory's.
            words = ["save", path, args.pack, out] + ([] if name == "crowd" else ["--schemas", args.schemas])
            expect_run(args.importer, words, 0, ("%s written\n" % out).encode(), b"", name + " save")
            if os.path.exists(out):
                check_document(name + " save", out, doc, catalog, name, args.schemas)
                if name == "beach" and args.golden:
                    with open(out, "rb") as f, open(args.golden, "rb") as g:
                        if f.read() != g.read():
                            fail("beach save: differs from " + args.golden)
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

    save_command_cases(args, catalog)
    print("%d passed, %d failed" % (len(PASSED), len(FAILURES)))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
