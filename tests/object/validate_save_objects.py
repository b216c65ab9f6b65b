#!/usr/bin/env python3
"""Validates "objects" lists against the save schema's object list, with
python3-jsonschema (Draft 2020-12) over the embedded schema texts.

Usage: validate_save_objects.py <schema directory> <cases file> <answers file>

The cases file names one list file a line; the answers file gets "valid" or
"invalid" for each (the first errors of an invalid list go to standard
error). Exit status 2 on bad usage.
"""

import json
import os
import sys

from jsonschema import Draft202012Validator
from referencing import Registry, Resource


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    resources = []
    for name in ("tdm.common.schema.json", "tdm.save.schema.json"):
        with open(os.path.join(sys.argv[1], name), encoding="utf-8") as f:
            schema = json.load(f)
        resources.append((schema["$id"], Resource.from_contents(schema)))
    registry = Registry().with_resources(resources)
    validator = Draft202012Validator({"$ref": "tdm.save#/$defs/object_list"}, registry=registry)
    answers = []
    with open(sys.argv[2], encoding="utf-8") as cases:
        for path in cases.read().splitlines():
            with open(path, encoding="utf-8") as f:
                document = json.load(f)
            errors = list(validator.iter_errors(document))
            for error in errors[:3]:
                print(path + ": " + "/".join(str(p) for p in error.absolute_path) + ": " + error.message[:200],
                      file=sys.stderr)
            answers.append("invalid" if errors else "valid")
    with open(sys.argv[3], "w", encoding="utf-8", newline="\n") as out:
        out.write("".join(a + "\n" for a in answers))
    return 0


if __name__ == "__main__":
    sys.exit(main())
