#!/usr/bin/env python3
"""Reads a golden DXF file of the sample sheet with a real DXF reader (ezdxf)
and checks its entities per layer and its extents.

Usage: read_dxf.py FILE mm|inch

Before reading, the two subclass-marker pairs of the APPID table record are
dropped: the reader rejects them in an R12 file; the writer keeps them.
"""
import io
import sys

import ezdxf
from ezdxf import bbox

DROPPED = {("100", "AcDbSymbolTableRecord"), ("100", "AcDbRegAppTableRecord")}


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
    path, unit = sys.argv[1], sys.argv[2]
    scale = 25.4 if unit == "inch" else 1.0
    with open(path, "rb") as f:
        doc = ezdxf.read(io.StringIO(pairs_without_markers(f.read())))
    msp = doc.modelspace()

    per_layer = {}
    for e in msp:
        key = (e.dxf.layer, e.dxftype())
        per_layer[key] = per_layer.get(key, 0) + 1
    expected = {
        ("0", "LINE"): 10,    # six outline lines, four of the hole
        ("0", "POINT"): 2,    # the two bend stops of the outline
        ("1", "LINE"): 1,     # the punch-marked bend line
        ("1", "TEXT"): 1,     # its angle
        ("9", "TEXT"): 1,     # the thickness
        ("10", "POINT"): 1,   # start of the hole's cut
        ("11", "POINT"): 1,   # end of the hole's cut
    }
    failures = []
    if per_layer != expected:
        failures.append(f"entities per layer: {sorted(per_layer.items())}")

    texts = {e.dxf.layer: e for e in msp.query("TEXT")}
    if texts["1"].dxf.text != "90.0" or abs(texts["1"].dxf.rotation - 90) > 1e-9:
        failures.append(f"bend text {texts['1'].dxf.text!r} at {texts['1'].dxf.rotation}")
    want = "Thickness 0.059" if unit == "inch" else "Thickness 1.5"
    if texts["9"].dxf.text != want:
        failures.append(f"thickness text {texts['9'].dxf.text!r}")

    box = bbox.extents(msp.query("LINE"))
    lo, hi = box.extmin, box.extmax
    got = (lo.x * scale, lo.y * scale, hi.x * scale, hi.y * scale)
    if any(abs(a - b) > 1e-3 for a, b in zip(got, (0, 0, 200, 100))):
        failures.append(f"extents {got}")

    for f in failures:
        print("FAIL:", f)
    print("ok" if not failures else f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
