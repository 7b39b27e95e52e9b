#!/usr/bin/env python3
"""Reads a technology DXF of a special form with a real DXF reader (ezdxf)
and checks that its cut lines (layer "0") form closed outlines whose extents
are the development's.

Usage: read_special_dxf.py FILE MINX MINY MAXX MAXY
"""
import io
import os
import sys

import ezdxf
from ezdxf import bbox

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "host", "calc",
                                "tests"))
from read_dxf import pairs_without_markers  # noqa: E402


def main():
    path = sys.argv[1]
    want = [float(v) for v in sys.argv[2:6]]
    with open(path, "rb") as f:
        doc = ezdxf.read(io.StringIO(pairs_without_markers(f.read())))
    lines = doc.modelspace().query('LINE[layer=="0"]')
    ends = {}
    for line in lines:
        for p in (line.dxf.start, line.dxf.end):
            key = (round(p.x, 3), round(p.y, 3))
            ends[key] = ends.get(key, 0) + 1
    failures = []
    if len(lines) == 0:
        failures.append("no cut lines")
    open_ends = [k for k, n in ends.items() if n % 2]
    if open_ends:
        failures.append(f"{len(open_ends)} open ends, first {open_ends[0]}")
    box = bbox.extents(lines)
    got = (box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y)
    if any(abs(a - b) > 1e-5 for a, b in zip(got, want)):
        failures.append(f"extents {got}, development {tuple(want)}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
