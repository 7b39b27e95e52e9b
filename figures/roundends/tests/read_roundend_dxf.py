#!/usr/bin/env python3
"""Reads a figure's technology DXF with a real DXF reader (ezdxf) and checks
that its cut lines (layer 0) form one closed outline whose extents are the
development's.

Usage: read_roundend_dxf.py FILE MINX MINY MAXX MAXY
Exit 0 when the file holds, 1 when not, 77 when ezdxf is not installed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
try:
    import dxfcheck  # noqa: E402
except ImportError:
    sys.exit(77)

TOLERANCE = 1e-5


def main():
    path = sys.argv[1]
    want = [float(v) for v in sys.argv[2:6]]
    cuts = [e for e in dxfcheck.read(path).modelspace().query("LINE") if e.dxf.layer == "0"]
    failures = []
    if len(cuts) < 3:
        failures.append("only %d cut lines" % len(cuts))
    else:
        # One closed chain, line after line.
        gap = dxfcheck.chain_gap(cuts, lambda end, start: (end - start).magnitude <= TOLERANCE)
        if gap:
            failures.append("gap between %s and %s" % (gap[0].dxf.end, gap[1].dxf.start))
        got = dxfcheck.line_extents(cuts)
        if any(abs(g - w) > TOLERANCE for g, w in zip(got, want)):
            failures.append("extents %s, development %s" % (list(got), want))
    return dxfcheck.report(failures, summary=False)


if __name__ == "__main__":
    sys.exit(main())
