"""Saddles and boxes on a round pipe.

Each figure group keeps its rows in a module of its own beside this table,
named <group>_figures.py with a figures() function; the family's figures
are theirs, in the order of the modules' names.  What several groups share
is in saddle_fields.py."""

import glob
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def groups():
    if HERE not in sys.path:
        sys.path.insert(0, HERE)
    for path in sorted(glob.glob(os.path.join(HERE, "*_figures.py"))):
        name = os.path.basename(path)[:-3]
        found = importlib.util.spec_from_file_location(name, path)
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        yield module


def figures():
    out = []
    for group in groups():
        out.extend(group.figures())
    return out
