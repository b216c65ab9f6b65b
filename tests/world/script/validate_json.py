#!/usr/bin/env python3
"""Validates one JSON document against one JSON Schema (draft 2020-12) with
python3-jsonschema.

Usage: validate_json.py <schema file> <document file>
Exit 0 when the document is valid, 1 when it is not, 2 when a file cannot be
read as JSON."""

import json
import sys

import jsonschema  # python3-jsonschema


def main():
    try:
        with open(sys.argv[1], encoding="utf-8") as f:
            schema = json.load(f)
        with open(sys.argv[2], encoding="utf-8") as f:
            document = json.load(f)
    except (OSError, ValueError) as failure:
        print("validate_json: %s" % failure, file=sys.stderr)
        return 2
    return 0 if jsonschema.Draft202012Validator(schema).is_valid(document) else 1


if __name__ == "__main__":
    sys.exit(main())
