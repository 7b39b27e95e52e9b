#!/usr/bin/env python3
"""Reads the DXF files of the rectangle-to-oblong figures with a real DXF
reader (ezdxf) and checks each against its line of expected.txt: the cut
(layer "0") is one closed chain of lines with the development's extents and
area (the pass simplifies the cut within the contour tolerance, which may
cut a fine corner arc by up to that much), and the punch-marked bend lines
(layer "1") are all there.

Usage: rectoblong_read_dxf.py FOLDER
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import dxfcheck  # noqa: E402

TOLERANCE = 1e-5


def loops(segments):
    """Chains the segments end to start into closed loops; None when an end
    meets no start or two segments leave one point."""
    def key(p):
        return (round(p[0] / TOLERANCE), round(p[1] / TOLERANCE))
    starts = {}
    for s in segments:
        if key(s[0]) in starts:
            return None
        starts[key(s[0])] = s
    out = []
    left = dict(starts)
    while left:
        first = next(iter(left.values()))
        loop = []
        s = first
        while True:
            loop.append(s)
            del left[key(s[0])]
            nxt = starts.get(key(s[1]))
            if nxt is None:
                return None
            if nxt is first:
                break
            if key(nxt[0]) not in left:
                return None
            s = nxt
        out.append(loop)
    return out


def check(folder, code, expected):
    min_x, min_y, max_x, max_y, area, perimeter, tolerance, bend_lines = expected
    msp = dxfcheck.read(os.path.join(folder, code + ".dxf")).modelspace()
    cut = [((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y))
           for e in msp.query('LINE[layer=="0"]')]
    failures = []
    found = loops(cut)
    if found is None or len(found) != 1:
        failures.append("the cut is not one closed chain (%s)" % (None if found is None else len(found)))
    else:
        xs = [s[0][0] for s in cut]
        ys = [s[0][1] for s in cut]
        box = (min(xs), min(ys), max(xs), max(ys))
        if any(abs(a - b) > tolerance + 1e-5 for a, b in zip(box, (min_x, min_y, max_x, max_y))):
            failures.append("extents %s, the development's %s" % (box, (min_x, min_y, max_x, max_y)))
        enclosed = abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in found[0])) / 2
        if abs(enclosed - area) > tolerance * perimeter:
            failures.append("area %.6f, the development's %.6f" % (enclosed, area))
    marks = len(msp.query('LINE[layer=="1"]'))
    if marks != bend_lines:
        failures.append("%d bend lines, expected %d" % (marks, bend_lines))
    return failures


def main():
    folder = sys.argv[1]
    failed = 0
    with open(os.path.join(folder, "expected.txt")) as f:
        rows = [line.split() for line in f if line.strip()]
    if len(rows) != 12:
        print("FAIL: %d figures in expected.txt" % len(rows))
        return 1
    for row in rows:
        code = row[0]
        values = [float(v) for v in row[1:8]] + [int(row[8])]
        for failure in check(folder, code, values):
            print("FAIL: %s: %s" % (code, failure))
            failed += 1
    print("ok" if not failed else "%d failure(s)" % failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
