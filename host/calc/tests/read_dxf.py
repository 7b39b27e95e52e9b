#!/usr/bin/env python3
"""Reads a golden DXF file of the sample sheet with a real DXF reader (ezdxf)
and checks its entities per layer and its extents.

Usage: read_dxf.py FILE mm|inch
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import dxfcheck  # noqa: E402


def main():
    path, unit = sys.argv[1], sys.argv[2]
    scale = 25.4 if unit == "inch" else 1.0
    msp = dxfcheck.read(path).modelspace()

    per_layer = {key: len(entities) for key, entities in dxfcheck.per_layer(msp).items()}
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

    got = tuple(v * scale for v in dxfcheck.line_extents(msp.query("LINE")))
    if any(abs(a - b) > 1e-3 for a, b in zip(got, (0, 0, 200, 100))):
        failures.append(f"extents {got}")

    return dxfcheck.report(failures)


if __name__ == "__main__":
    sys.exit(main())
