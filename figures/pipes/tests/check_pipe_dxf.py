#!/usr/bin/env python3
"""Reads the hand-over DXF of a pipe's technology result with a real DXF
reader (ezdxf) and checks it against what the calculation gave.

Usage: check_pipe_dxf.py FILE box=X0,Y0,X1,Y1 [tol=T] [marks=LAYER:N] [points=N]

  box     extents of the developed outline: the cut outline (the LINEs of
          layer "0") must be one closed chain with these extents, within
  tol     the contour tolerance (default 0.001)
  marks   N bend lines on marking layer LAYER, each with its angle text at
          its middle, turned along it
  points  N bend points (POINTs on layer "0")
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import dxfcheck  # noqa: E402

TOL = 1e-4


def near(a, b):
    return abs(a[0] - b[0]) < TOL and abs(a[1] - b[1]) < TOL


def check(path, args):
    layers = dxfcheck.per_layer(dxfcheck.read(path).modelspace())
    failures = []

    # The cut outline: one closed chain of lines, in writing order.
    cut = layers.get(("0", "LINE"), [])
    if len(cut) < 3:
        failures.append(f"{len(cut)} cut lines")
    gap = dxfcheck.chain_gap(cut, near)
    if gap:
        failures.append(f"cut outline open between {tuple(gap[0].dxf.end)} and {tuple(gap[1].dxf.start)}")
    want = [float(v) for v in args["box"].split(",")]
    got = list(dxfcheck.line_extents(cut))
    tol = float(args.get("tol", 1e-3))
    if any(abs(g - w) > tol for g, w in zip(got, want)):
        failures.append(f"cut extents {got}, developed {want}")

    points = len(layers.get(("0", "POINT"), []))
    if points != int(args.get("points", 0)):
        failures.append(f"{points} bend points, expected {args.get('points', 0)}")

    layer, count = None, 0
    if "marks" in args:
        layer, count = args["marks"].split(":")
        count = int(count)
        lines = layers.get((layer, "LINE"), [])
        texts = layers.get((layer, "TEXT"), [])
        if len(lines) != count or len(texts) != count:
            failures.append(f"layer {layer}: {len(lines)} bend lines and {len(texts)} texts, expected {count}")
        for text in texts:
            value = float(text.dxf.text)
            if not 0 < value < 180 or text.dxf.text != f"{value:.1f}":
                failures.append(f"bend text {text.dxf.text!r}")
            at = text.dxf.insert
            owner = [l for l in lines if near(at, ((l.dxf.start.x + l.dxf.end.x) / 2, (l.dxf.start.y + l.dxf.end.y) / 2))]
            if not owner:
                failures.append(f"bend text {text.dxf.text!r} at {tuple(at)} is at no line's middle")
                continue
            turned = [int(math.degrees(math.atan2(l.dxf.end.y - l.dxf.start.y, l.dxf.end.x - l.dxf.start.x)))
                      for l in owner]
            # Whole degrees of the line's direction; a line near 180 degrees
            # may read as -180 from the rounded coordinates.
            if not any(abs((text.dxf.rotation - d + 180) % 360 - 180) <= 1 for d in turned):
                failures.append(f"bend text turned {text.dxf.rotation}, its line at {turned}")

    # Nothing else but the thickness text of the hand-over.
    thickness = layers.get(("9", "TEXT"), [])
    if len(thickness) != 1 or not thickness[0].dxf.text.startswith("Thickness "):
        failures.append("no thickness text")
    known = {("0", "LINE"), ("0", "POINT"), ("9", "TEXT")}
    if layer is not None:
        known |= {(layer, "LINE"), (layer, "TEXT")}
    extra = sorted((k, len(v)) for k, v in layers.items() if k not in known)
    if extra:
        failures.append(f"unexpected entities {extra}")
    return failures


def main():
    path = sys.argv[1]
    args = dict(a.split("=", 1) for a in sys.argv[2:])
    return dxfcheck.report(check(path, args))


if __name__ == "__main__":
    sys.exit(main())
