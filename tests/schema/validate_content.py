#!/usr/bin/env python3
"""Validates content JSON files against the content schema with a standard validator.

    validate_content.py SCHEMA FILE_OR_FOLDER...

Prints one line per problem ("file: /json/pointer: message", the deepest reasons of each) and
exits 1 when any file fails, 0 when every file passes.
"""

import json
import pathlib
import sys

import jsonschema


def leaves(error):
    """The innermost errors under an error of if/then, allOf or oneOf."""
    if not error.context:
        yield error
        return
    for sub in error.context:
        yield from leaves(sub)


def main(argv):
    schema = json.loads(pathlib.Path(argv[1]).read_text())
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    files = []
    for arg in argv[2:]:
        path = pathlib.Path(arg)
        files += sorted(path.rglob("*.json")) if path.is_dir() else [path]
    failed = 0
    for path in files:
        errors = list(validator.iter_errors(json.loads(path.read_text())))
        if errors:
            failed += 1
        for error in errors:
            for leaf in leaves(error):
                pointer = "/" + "/".join(str(p) for p in leaf.absolute_path)
                print(f"{path}: {pointer}: {leaf.message}")
    print(f"{len(files) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
