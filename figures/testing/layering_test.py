#!/usr/bin/env python3
"""The figure layers' dependencies point down only:

  technology/                  includes nothing of the layers above it
  common/                      includes no shared layer's and no family's header
  rect-transitions/,           shared by several families: include no
  round-bodies/                family's header
  <family>/                    includes no other family's header

and no production file of figures/ includes a header of host/, but for the
scheme tool of data/ (it loads plug-ins through host/calc/plugin_exports.h,
as the host does).  A family is every folder of figures/ besides the shared
layers, data/ and testing/.  No two folders hold a header of the same name
(tests/ folders aside): several folders' headers meet in one unit, where the
first folder on the include path would shadow the other's header.

Across the whole tree, a header whose name another folder's header has too
is included by its path from the project root ("figures/common/conditions.h"),
never by its bare name, which the order of the include paths would resolve.

Before the tree, the rules run over small fixture trees, each with one
fault that they must report."""
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIGURES = os.path.join(HERE, "..")
HOST = os.path.join(HERE, "..", "..", "host")
PROJECT = os.path.join(HERE, "..", "..")
SHARED = ["rect-transitions", "round-bodies"]
# The layers below the families, bottom first; each may include the ones
# before it only.
BELOW = ["technology", "common"]
NOT_FIGURE_CODE = {"data", "testing"}
# The one production file of figures/ that includes a header of host/.
HOST_EXCEPTIONS = {("data/scheme/scheme.cpp", "plugin_exports.h")}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def in_tests(root, top):
    return "tests" in os.path.relpath(root, top).split(os.sep)


def headers(top, folder, tests=True):
    out = set()
    for root, _, files in os.walk(os.path.join(top, folder)):
        if not tests and in_tests(root, top):
            continue
        out |= {f for f in files if f.endswith(".h")}
    return out


def includes(top, folder, tests=True):
    for root, _, files in os.walk(os.path.join(top, folder)):
        if not tests and in_tests(root, top):
            continue
        for f in sorted(files):
            if f.endswith((".h", ".cpp")):
                path = os.path.join(root, f)
                with open(path, encoding="utf-8") as text:
                    for name in INCLUDE.findall(text.read()):
                        yield os.path.relpath(path, top).replace(os.sep, "/"), os.path.basename(name)


def failures(figures, host):
    folders = sorted(d for d in os.listdir(figures) if os.path.isdir(os.path.join(figures, d)))
    families = [d for d in folders if d not in SHARED + BELOW and d not in NOT_FIGURE_CODE]
    owner = {}
    for folder in families + SHARED + BELOW:
        for h in headers(figures, folder):
            owner.setdefault(h, folder)
    out = []
    # What each layer must not include: the layers above it.
    above = {}
    for k, layer in enumerate(BELOW):
        above[layer] = set(BELOW[k + 1:]) | set(SHARED) | set(families)
    for layer in SHARED:
        above[layer] = set(families)
    for family in families:
        above[family] = set(families) - {family}
    for layer, banned in above.items():
        for path, name in includes(figures, layer):
            if owner.get(name) in banned and name not in headers(figures, layer):
                kind = "family" if owner[name] in families else "layer"
                out.append("%s includes %s of the %s %s" % (path, name, kind, owner[name]))
    host_headers = headers(host, ".", tests=False) if os.path.isdir(host) else set()
    for folder in folders:
        if folder == "testing":
            continue
        for path, name in includes(figures, folder, tests=False):
            if name in host_headers and name not in owner and (path, name) not in HOST_EXCEPTIONS:
                out.append("%s includes %s of host/" % (path, name))
    owners = {}
    for folder in families + SHARED + BELOW:
        for h in headers(figures, folder, tests=False):
            owners.setdefault(h, []).append(folder)
    for h, where in sorted(owners.items()):
        if len(where) > 1:
            out.append("%s is a header of %s" % (h, " and ".join(sorted(where))))
    return out


def bare_includes_of_repeated_names(project):
    """Includes that name a header by its bare name where two folders hold
    a header of that name."""
    where = {}
    sources = []
    for root, dirs, files in os.walk(project):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        for f in files:
            if f.endswith(".h"):
                where.setdefault(f, []).append(root)
            if f.endswith((".h", ".cpp")):
                sources.append(os.path.join(root, f))
    repeated = {name for name, roots in where.items() if len(roots) > 1}
    out = []
    for path in sorted(sources):
        with open(path, encoding="utf-8", errors="replace") as text:
            for name in INCLUDE.findall(text.read()):
                if name in repeated:
                    out.append("%s includes %s by its bare name" % (os.path.relpath(path, project).replace(os.sep, "/"), name))
    return out


def write_tree(top, files):
    for path, text in files.items():
        full = os.path.join(top, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


# Each fixture: the files of a small tree and the one report it must give.
BASE = {
    "figures/technology/pass.h": "",
    "figures/common/frame.h": '#include "pass.h"\n',
    "figures/rect-transitions/ring.h": '#include "frame.h"\n',
    "figures/round-bodies/body.h": '#include "frame.h"\n',
    "figures/pipes/pipes.h": '#include "frame.h"\n#include "ring.h"\n',
    "figures/bends/bends.h": '#include "body.h"\n',
    "figures/data/scheme/scheme.cpp": '#include "plugin_exports.h"\n',
    "host/calc/plugin_exports.h": "",
    "host/calc/calc_sequence.h": "",
}
FIXTURES = [
    ({}, None),
    ({"figures/rect-transitions/ring.h": '#include "pipes.h"\n'},
     "rect-transitions/ring.h includes pipes.h of the family pipes"),
    ({"figures/round-bodies/body.h": '#include "bends.h"\n'},
     "round-bodies/body.h includes bends.h of the family bends"),
    ({"figures/bends/bends.h": '#include "pipes.h"\n'}, "bends/bends.h includes pipes.h of the family pipes"),
    ({"figures/common/frame.h": '#include "ring.h"\n'},
     "common/frame.h includes ring.h of the layer rect-transitions"),
    ({"figures/technology/pass.h": '#include "frame.h"\n'}, "technology/pass.h includes frame.h of the layer common"),
    ({"figures/pipes/pipes.cpp": '#include "calc_sequence.h"\n'}, "pipes/pipes.cpp includes calc_sequence.h of host/"),
    ({"figures/data/scheme/other.cpp": '#include "plugin_exports.h"\n'},
     "data/scheme/other.cpp includes plugin_exports.h of host/"),
]


def fixture_faults():
    out = []
    with tempfile.TemporaryDirectory() as top:
        write_tree(top, {"a/x.h": "", "b/x.h": "", "a/one.cpp": '#include "x.h"\n', "b/two.cpp": '#include "b/x.h"\n'})
        got = bare_includes_of_repeated_names(top)
    if got != ["a/one.cpp includes x.h by its bare name"]:
        out.append("the fixture of a repeated header name gives %s" % got)
    for change, expected in FIXTURES:
        with tempfile.TemporaryDirectory() as top:
            write_tree(top, dict(BASE, **change))
            got = failures(os.path.join(top, "figures"), os.path.join(top, "host"))
        if got != ([expected] if expected else []):
            out.append("the fixture %s gives %s" % (sorted(change) or "base", got))
    return out


def main():
    found = ["rules: " + f for f in fixture_faults()] + failures(FIGURES, HOST)
    found += bare_includes_of_repeated_names(PROJECT)
    for f in found:
        print("FAIL:", f)
    print("ok" if not found else "%d failure(s)" % len(found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
