#!/usr/bin/env python3
"""Reads a technology DXF of a special form with a real DXF reader (ezdxf)
and checks that its cut lines (layer "0") form closed outlines whose extents
are the development's.

Usage: read_special_dxf.py FILE MINX MINY MAXX MAXY
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import dxfcheck  # noqa: E402


def main():
    path = sys.argv[1]
    want = [float(v) for v in sys.argv[2:6]]
    lines = dxfcheck.read(path).modelspace().query('LINE[layer=="0"]')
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
    got = dxfcheck.line_extents(lines)
    if any(abs(a - b) > 1e-5 for a, b in zip(got, want)):
        failures.append(f"extents {got}, development {tuple(want)}")
    return dxfcheck.report(failures, summary=False)


if __name__ == "__main__":
    sys.exit(main())
