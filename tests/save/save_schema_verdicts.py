#!/usr/bin/env python3
"""python3-jsonschema's verdict on save documents, to set beside the engine's
own schema registry.

Usage: save_schema_verdicts.py <schema directory> <cases> <answers>

Each line of <cases> is one document; each answer line is "valid" or
"invalid" by the directory's "tdm.save" schema (Draft 2020-12), with a
reference store holding "tdm.common".
"""

import json
import os
import sys
import warnings


def validator(directory):
    import jsonschema  # python3-jsonschema
    warnings.simplefilter("ignore", DeprecationWarning)  # RefResolver, in newer releases
    store = {}
    for name in ("tdm.common.schema.json", "tdm.save.schema.json"):
        with open(os.path.join(directory, name), encoding="utf-8") as handle:
            schema = json.load(handle)
        store[schema["$id"]] = schema
    resolver = jsonschema.RefResolver.from_schema(store["tdm.save"], store=store)
    return jsonschema.Draft202012Validator(store["tdm.save"], resolver=resolver)


def main(argv):
    check = validator(argv[1])
    verdicts = []
    with open(argv[2], encoding="utf-8") as handle:
        for line in handle:
            if line.strip():
                verdicts.append("valid" if check.is_valid(json.loads(line)) else "invalid")
    with open(argv[3], "w", encoding="utf-8") as handle:
        handle.write("".join(verdict + "\n" for verdict in verdicts))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
