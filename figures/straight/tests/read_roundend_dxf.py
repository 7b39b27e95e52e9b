#!/usr/bin/env python3
"""Reads a figure's technology DXF with a real DXF reader (ezdxf) and checks
that its cut lines (layer 0) form one closed outline whose extents are the
development's.

Usage: read_roundend_dxf.py FILE MINX MINY MAXX MAXY
Exit 0 when the file holds, 1 when not, 77 when ezdxf is not installed.

Before reading, the two subclass-marker pairs of the APPID table record are
dropped: the reader rejects them in an R12 file; the writer keeps them.
"""
import io
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(77)

DROPPED = {("100", "AcDbSymbolTableRecord"), ("100", "AcDbRegAppTableRecord")}
TOLERANCE = 1e-5


def pairs_without_markers(data):
    lines = data.decode("ascii").replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    out = []
    for i in range(0, len(lines) - 1, 2):
        if (lines[i].strip(), lines[i + 1]) in DROPPED:
            continue
        out += [lines[i], lines[i + 1]]
    return "\n".join(out) + "\n"


def main():
    path = sys.argv[1]
    want = [float(v) for v in sys.argv[2:6]]
    with open(path, "rb") as f:
        doc = ezdxf.read(io.StringIO(pairs_without_markers(f.read())))
    cuts = [e for e in doc.modelspace().query("LINE") if e.dxf.layer == "0"]
    failures = []
    if len(cuts) < 3:
        failures.append("only %d cut lines" % len(cuts))
    else:
        # One closed chain, line after line.
        for a, b in zip(cuts, cuts[1:] + cuts[:1]):
            if (a.dxf.end - b.dxf.start).magnitude > TOLERANCE:
                failures.append("gap between %s and %s" % (a.dxf.end, b.dxf.start))
                break
        xs = [p.x for e in cuts for p in (e.dxf.start, e.dxf.end)]
        ys = [p.y for e in cuts for p in (e.dxf.start, e.dxf.end)]
        got = [min(xs), min(ys), max(xs), max(ys)]
        if any(abs(g - w) > TOLERANCE for g, w in zip(got, want)):
            failures.append("extents %s, development %s" % (got, want))
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
