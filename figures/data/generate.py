#!/usr/bin/env python3
"""Writes the figure data into the build's output folder:

  Figures/<code>.txt       the figure description file of each plug-in
  PlenixParameter.de.resx  the German translation file

and into a work folder the requests from which the scheme tool draws
Figures/<code>.bmp, and the facts the contract tests compare with each
plug-in's table (records and conditions by name):

  <code>.scheme
  <code>.facts

  generate.py --out DIR --work DIR   write everything
  generate.py --list                 print the figure codes, one a line
"""

import argparse
import glob
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from figdata import (FILLER_NAME, LISTING, VALUES_IN_RANGE, View, assign_ids,  # noqa: E402
                     description_file, facts_file, place_labels, scheme_request, translation_file)
from terms import INTERFACE_TERMS, LISTING_TERMS  # noqa: E402

# Every figures/<family>/<family>_data.py is one family's data table with a
# figures() function.
FAMILY_TABLES = sorted(glob.glob(os.path.join(os.path.dirname(HERE), "*", "*_data.py")))


def load(path):
    name = os.path.basename(path)[:-3]
    found = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


FAMILIES = [load(p) for p in FAMILY_TABLES]

# The direction towards the viewer of every scheme: from the side of the
# first end, slightly from above, the axis running to the right.
VIEW_DIRECTION = (-1.0, 0.55, -0.45)


def all_figures():
    figures = []
    for family in FAMILIES:
        figures.extend(family.figures())
    codes = [f.code for f in figures]
    assert len(codes) == len(set(codes)), "figure codes must be unique"
    # The condition frame writes one condition after the figure's own.
    for f in figures:
        f.conditions = list(f.conditions) + [VALUES_IN_RANGE]
    return figures


def translations(figures):
    pairs = {}

    def add(en, de):
        if not en:
            return
        assert pairs.get(en, de) == de, "two translations of %r: %r and %r" % (en, pairs[en], de)
        pairs[en] = de

    for en, de in INTERFACE_TERMS + LISTING_TERMS:
        add(en, de)
    add(*FILLER_NAME)
    for f in figures:
        for record in f.params + f.options:
            add(record.en, record.de)
            if record.kind == LISTING:
                for en, de in record.choices:
                    add(en, de)
        for c in f.conditions:
            add(c.en, c.de)
    return sorted(pairs.items())


def write(path, data):
    # Rewrite only what changed, so that the build does not redo the schemes.
    mode = "wb" if isinstance(data, bytes) else "w"
    try:
        with open(path, "rb" if mode == "wb" else "r", encoding=None if mode == "wb" else "utf-8") as old:
            if old.read() == data:
                return
    except OSError:
        pass
    with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as out:
        out.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out")
    parser.add_argument("--work")
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    figures = all_figures()
    if args.list:
        print("\n".join(f.code for f in figures))
        return
    folder = os.path.join(args.out, "Figures")
    work = args.work or folder
    os.makedirs(folder, exist_ok=True)
    os.makedirs(work, exist_ok=True)
    for f in figures:
        assign_ids(f)
        view = View(f.view or VIEW_DIRECTION, f.box, up=f.up)
        lines = place_labels(f, view)
        write(os.path.join(folder, f.code + ".txt"), description_file(f))
        write(os.path.join(work, f.code + ".scheme"), scheme_request(f, view, lines))
        write(os.path.join(work, f.code + ".facts"), facts_file(f))
    write(os.path.join(args.out, "PlenixParameter.de.resx"), translation_file(translations(figures)))


if __name__ == "__main__":
    main()
