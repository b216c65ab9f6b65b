#!/usr/bin/env python3
"""The gui-tables command of the real tdm-convert on the fixture executable:
- the listing equals the golden file (the generator's credit rows at its end);
- with an output directory both documents are written as python3 writes
  sorted JSON and pass python3-jsonschema;
- an executable without a credits table and a missing file give their errors.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images_e2e  # noqa: E402  (check, run and validate)
from images_e2e import check, prepare, run, validate  # noqa: E402


def main(argv):
    args, installation, root = prepare(argv, ("--importer", "--fixtures", "--schemas", "--golden", "--work"))
    exe = os.path.join(root, "Lidoria.exe")
    with open(os.path.join(args.golden, "gui_tables.txt"), encoding="utf-8") as handle:
        golden = handle.read()
    code, out, err = run(args, ["gui-tables", exe])
    check((code, err) == (0, "") and out == golden, "gui-tables listing: %d %r\n%s" % (code, err, out))
    credit_lines = ["  font %d line %d color %06x long %u kind %d" % row for row in installation.CREDIT_ROWS]
    check(out.splitlines()[-len(credit_lines):] == credit_lines, "credit rows differ from the generator's")
    check("credits (%d rows)" % len(credit_lines) in out, "credit count line")
    check(not os.path.exists(os.path.join(root, "gui")), "the listing wrote files")

    pack = os.path.join(args.work, "pack")
    os.makedirs(pack)
    code, out, err = run(args, ["gui-tables", exe, pack])
    check((code, out, err) == (0, "GUI tables written to %s/gui\n" % pack, ""), "write: %d %r %r" % (code, out, err))
    for name, schema_id in (("object_browser.json", "tdm.object_browser"), ("credits.json", "tdm.credits")):
        path = os.path.join(pack, "gui", name)
        with open(path, "rb") as handle:
            text = handle.read().decode("utf-8")
        document = json.loads(text)
        check(text == json.dumps(document, sort_keys=True, indent=2, ensure_ascii=False) + "\n",
              "%s is not written as sorted JSON" % name)
        try:
            validate(args, document, schema_id)
        except Exception as failure:  # jsonschema's ValidationError, or a missing schema
            check(False, "%s against %s: %s" % (name, schema_id, str(failure).splitlines()[0]))
    with open(os.path.join(pack, "gui", "credits.json"), encoding="utf-8") as handle:
        rows = json.load(handle)["rows"]
    check([(r["font"], r["line"], r["color"], int(r["long_spacing"]), r["kind"]) for r in rows] ==
          [tuple(row) for row in installation.CREDIT_ROWS], "credits.json rows differ from the generator's")

    # The same image without its credits: the title record's line no longer 999.
    with open(exe, "rb") as handle:
        image = bytearray(handle.read())
    title = bytes.fromhex("02000000e7030000")
    at = image.find(title)
    image[at + 4:at + 8] = (998).to_bytes(4, "little")
    broken = os.path.join(args.work, "NoCredits.exe")
    with open(broken, "wb") as handle:
        handle.write(image)
    code, out, err = run(args, ["gui-tables", broken])
    check((code, out, err) == (1, "", "error: %s: no credits table (a title row, then rows of rising line numbers "
                                      "from 0)\n" % broken), "no credits: %d %r %r" % (code, out, err))
    missing = os.path.join(args.work, "missing.exe")
    code, out, err = run(args, ["gui-tables", missing])
    check((code, err) == (1, "error: cannot read %s\n" % missing), "missing: %d %r" % (code, err))

    if images_e2e.FAILURES:
        print("%d checks failed" % len(images_e2e.FAILURES))
        return 1
    print("gui-tables: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
