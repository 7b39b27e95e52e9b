#!/usr/bin/env python3
"""Reads a technology DXF the host wrote with a real DXF reader (ezdxf) and
checks it against what the calculation gave.  One command line for every
family's tests:

  check_dxf.py FILE [CHECK ...]
  check_dxf.py --expected FOLDER    every line of FOLDER/expected.txt is
                                    "CODE CHECK ..." for FOLDER/CODE.dxf

Checks (the cut is the LINEs of layer "0"):

  closed          every end point of the cut is met an even number of
                  times: the cut reads back as closed chains (the default
                  when no chain check is given)
  chain=writing   the cut is one closed chain in writing order, each line
                  starting where the one before ended
  loops=N         the cut chains end to start into exactly N closed loops
  join=D          distance within which two end points meet (default 1e-5)
  box=X0,Y0,X1,Y1 the cut's extents, within
  tol=T           (default 1e-5)
  area=A          the area enclosed by the cut (one loop), within
  perimeter=P     areatol (default tol) times P
  marks=LAYER:N   N lines on marking layer LAYER; with texts=1 each has its
                  bend-angle text at its middle, turned along it
  points=N        N bend points (POINTs on layer "0")
  thickness=1     the thickness text of the hand-over on layer "9"
  only=1          nothing but the entities named by the checks above

Exit 0 when the file holds, 1 when not, 77 when ezdxf is not installed.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
try:
    import dxfcheck  # noqa: E402
except ImportError:
    sys.exit(77)


def segments(lines):
    return [((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)) for e in lines]


def key(p, join):
    return (round(p[0] / join), round(p[1] / join))


def open_ends(cut, join):
    ends = {}
    for s in cut:
        for p in s:
            ends[key(p, join)] = ends.get(key(p, join), 0) + 1
    return [k for k, n in ends.items() if n % 2]


def loops(cut, join):
    """The segments chained end to start into closed loops; None when an end
    meets no start or two segments leave one point."""
    starts = {}
    for s in cut:
        if key(s[0], join) in starts:
            return None
        starts[key(s[0], join)] = s
    out = []
    left = dict(starts)
    while left:
        first = next(iter(left.values()))
        loop = []
        s = first
        while True:
            loop.append(s)
            del left[key(s[0], join)]
            nxt = starts.get(key(s[1], join))
            if nxt is None:
                return None
            if nxt is first:
                break
            if key(nxt[0], join) not in left:
                return None
            s = nxt
        out.append(loop)
    return out


def check(path, args):
    layers = dxfcheck.per_layer(dxfcheck.read(path).modelspace())
    failures = []
    join = float(args.get("join", 1e-5))
    tol = float(args.get("tol", 1e-5))
    lines = layers.get(("0", "LINE"), [])
    cut = segments(lines)
    known = {("0", "LINE")}
    if len(cut) < 3:
        failures.append(f"{len(cut)} cut lines")

    def near(a, b):
        return abs(a[0] - b[0]) < join and abs(a[1] - b[1]) < join

    if args.get("chain") == "writing":
        gap = dxfcheck.chain_gap(lines, near)
        if gap:
            failures.append(f"cut open between {tuple(gap[0].dxf.end)} and {tuple(gap[1].dxf.start)}")
    if "loops" in args or "area" in args:
        found = loops(cut, join)
        want = int(args.get("loops", 1))
        if found is None or len(found) != want:
            failures.append(f"the cut is not {want} closed loop(s) ({None if found is None else len(found)})")
        elif "area" in args:
            enclosed = abs(sum(a[0] * b[1] - b[0] * a[1] for loop in found for a, b in loop)) / 2
            areatol = float(args.get("areatol", tol))
            if abs(enclosed - float(args["area"])) > areatol * float(args.get("perimeter", 1)):
                failures.append(f"area {enclosed:.6f}, the development's {args['area']}")
    if "closed" in args or not ({"chain", "loops", "area"} & args.keys()):
        ends = open_ends(cut, join)
        if ends:
            failures.append(f"{len(ends)} open ends, first {ends[0]}")
    if "box" in args:
        want = [float(v) for v in args["box"].split(",")]
        got = list(dxfcheck.line_extents(lines))
        if any(abs(g - w) > tol for g, w in zip(got, want)):
            failures.append(f"cut extents {got}, expected {want}")

    if "points" in args:
        known.add(("0", "POINT"))
        points = len(layers.get(("0", "POINT"), []))
        if points != int(args["points"]):
            failures.append(f"{points} bend points, expected {args['points']}")

    if "marks" in args:
        layer, count = args["marks"].split(":")
        count = int(count)
        marks = layers.get((layer, "LINE"), [])
        known.add((layer, "LINE"))
        if len(marks) != count:
            failures.append(f"layer {layer}: {len(marks)} lines, expected {count}")
        if args.get("texts") == "1":
            known.add((layer, "TEXT"))
            texts = layers.get((layer, "TEXT"), [])
            if len(texts) != count:
                failures.append(f"layer {layer}: {len(texts)} texts, expected {count}")
            for text in texts:
                value = float(text.dxf.text)
                if not 0 < value < 180 or text.dxf.text != f"{value:.1f}":
                    failures.append(f"bend text {text.dxf.text!r}")
                at = text.dxf.insert
                owner = [m for m in marks
                         if near(at, ((m.dxf.start.x + m.dxf.end.x) / 2, (m.dxf.start.y + m.dxf.end.y) / 2))]
                if not owner:
                    failures.append(f"bend text {text.dxf.text!r} at {tuple(at)} is at no line's middle")
                    continue
                turned = [int(math.degrees(math.atan2(m.dxf.end.y - m.dxf.start.y, m.dxf.end.x - m.dxf.start.x)))
                          for m in owner]
                # Whole degrees of the line's direction; a line near 180
                # degrees may read as -180 from the rounded coordinates.
                if not any(abs((text.dxf.rotation - d + 180) % 360 - 180) <= 1 for d in turned):
                    failures.append(f"bend text turned {text.dxf.rotation}, its line at {turned}")

    if args.get("thickness") == "1":
        known.add(("9", "TEXT"))
        thickness = layers.get(("9", "TEXT"), [])
        if len(thickness) != 1 or not thickness[0].dxf.text.startswith("Thickness "):
            failures.append("no thickness text")
    if args.get("only") == "1":
        extra = sorted((k, len(v)) for k, v in layers.items() if k not in known)
        if extra:
            failures.append(f"unexpected entities {extra}")
    return failures


def parse(words):
    return dict(w.split("=", 1) if "=" in w else (w, "1") for w in words)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--expected":
        folder = sys.argv[2]
        failures = []
        with open(os.path.join(folder, "expected.txt")) as f:
            rows = [line.split() for line in f if line.strip()]
        if not rows:
            failures.append("no figures in expected.txt")
        for row in rows:
            failures += [f"{row[0]}: {x}" for x in check(os.path.join(folder, row[0] + ".dxf"), parse(row[1:]))]
        return dxfcheck.report(failures)
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    return dxfcheck.report(check(sys.argv[1], parse(sys.argv[2:])))


if __name__ == "__main__":
    sys.exit(main())
