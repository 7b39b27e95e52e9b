#!/usr/bin/env python3
"""The figure layers' dependencies point down only: no file in common/ or
technology/ includes a family's header, and technology/ includes nothing of
common/.  A family is every folder of figures/ besides the shared ones.
No two folders hold a header of the same name (tests/ folders aside):
several folders' headers meet in one unit, where the first folder on the
include path would shadow the other's header."""
import os
import re
import sys

FIGURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SHARED = {"common", "technology", "data", "testing"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def headers(folder, tests=True):
    out = set()
    for root, _, files in os.walk(os.path.join(FIGURES, folder)):
        if not tests and "tests" in os.path.relpath(root, FIGURES).split(os.sep):
            continue
        out |= {f for f in files if f.endswith(".h")}
    return out


def includes(folder):
    for root, _, files in os.walk(os.path.join(FIGURES, folder)):
        for f in files:
            if f.endswith((".h", ".cpp")):
                path = os.path.join(root, f)
                with open(path, encoding="utf-8") as text:
                    for name in INCLUDE.findall(text.read()):
                        yield os.path.relpath(path, FIGURES), os.path.basename(name)


def main():
    families = [d for d in os.listdir(FIGURES) if os.path.isdir(os.path.join(FIGURES, d)) and d not in SHARED]
    family_headers = {h: fam for fam in families for h in headers(fam)}
    common_headers = headers("common")
    failures = []
    for layer in ("common", "technology"):
        for path, name in includes(layer):
            if name in family_headers:
                failures.append("%s includes %s of the family %s" % (path, name, family_headers[name]))
            if layer == "technology" and name in common_headers:
                failures.append("%s includes %s of common/" % (path, name))
    owners = {}
    for folder in families + ["common", "technology"]:
        for h in headers(folder, tests=False):
            owners.setdefault(h, []).append(folder)
    for h, folders in sorted(owners.items()):
        if len(folders) > 1:
            failures.append("%s is a header of %s" % (h, " and ".join(sorted(folders))))
    for f in failures:
        print("FAIL:", f)
    print("ok" if not failures else "%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
