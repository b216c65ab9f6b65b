#!/usr/bin/env python3
"""The GUI pack's documents against the program's embedded schemas: writes
tests/fixtures/gui_pack.py into an emptied WORK and checks that
gui/object_browser.json and gui/credits.json pass python3-jsonschema, and
that the checker itself refuses a broken copy of each (so that a pass means
the schema was applied).

Usage: gui_pack_schemas.py --fixtures DIR --schemas DIR --work DIR
"""

import argparse
import copy
import json
import os
import shutil
import subprocess
import sys
import warnings

DOCUMENTS = (
    ("object_browser.json", "tdm.object_browser", lambda d: d["lists"].__setitem__("guest", "not a list")),
    ("credits.json", "tdm.credits", lambda d: d["rows"][0].__setitem__("font", "one")),
)


def load_schemas(directory):
    store = {}
    for name in sorted(os.listdir(directory)):
        if name.endswith(".json"):
            with open(os.path.join(directory, name), encoding="utf-8") as handle:
                schema = json.load(handle)
            store[schema["$id"]] = schema
    return store


def validator(jsonschema, store, schema_id):
    resolver = jsonschema.RefResolver.from_schema(store[schema_id], store=store)
    return jsonschema.Draft202012Validator(store[schema_id], resolver=resolver)


def main(argv):
    parser = argparse.ArgumentParser()
    for option in ("--fixtures", "--schemas", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args(argv)
    import jsonschema  # python3-jsonschema
    warnings.simplefilter("ignore", DeprecationWarning)  # RefResolver, in newer releases

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    subprocess.run([sys.executable, os.path.join(args.fixtures, "gui_pack.py"), args.work], check=True)
    store = load_schemas(args.schemas)
    failures = []
    for name, schema_id, damage in DOCUMENTS:
        path = os.path.join(args.work, "game", "packs", "base", "gui", name)
        with open(path, encoding="utf-8") as handle:
            document = json.load(handle)
        check = validator(jsonschema, store, schema_id)
        errors = [error.message for error in check.iter_errors(document)]
        if errors:
            failures.append("%s against %s: %s" % (name, schema_id, errors[0]))
        broken = copy.deepcopy(document)
        damage(broken)
        if check.is_valid(broken):
            failures.append("%s: a damaged copy passes %s" % (name, schema_id))
    for failure in failures:
        print("FAILED " + failure)
    if not failures:
        print("gui pack documents pass their schemas")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
