"""Chamfered-corner transitions: a rectangle whose corners are cut at 45
degrees, the ends of each cut rounded, to a round end (020: concentric
020000, shifted 100, shifted with an entered arc radius 110) or to a second
chamfered rectangle (021: concentric 021000, shifted 100, shifted with an
arc radius per end 110)."""

import math

from figdata import (LENGTH, LISTING, THICKNESS, Condition, Dimension, Field, Figure, at_least_zero,
                     dimension_points, end_size_dimension, filler, offset_dimensions,
                     greater_zero, twice_thickness)
from options import technology_options
from terms import SIDE_MIDDLE_SEAM_TERMS

FIBRES = [("inner", "innen"), ("middle", "Mitte"), ("outer", "außen")]

# The seam terms by SeamPosition value, where each value's layout puts the
# seams: one side middle, the two halvings, the four side middles.
SEAM_TERMS = SIDE_MIDDLE_SEAM_TERMS

# Parameters by symbol: (English, German, kind, default).
PARAMS = {
    # The round-end figures.
    "D": ("Outer diameter of the round end", "Äußerer Durchmesser des runden Endes", LENGTH, 300.0),
    "X": ("Outer side X of the rectangle along x", "Äußere Seite X des Rechtecks in x", LENGTH, 500.0),
    "Y": ("Outer side Y of the rectangle along y", "Äußere Seite Y des Rechtecks in y", LENGTH, 300.0),
    "c": ("Outer chamfer c of the rectangle corners", "Äußere Fase c der Rechteckecken", LENGTH, 60.0),
    "r": ("Inner radius r at the ends of the chamfers", "Innerer Radius r an den Enden der Fasen", LENGTH, 5.0),
    # The rectangle-to-rectangle figures.
    "X1": ("Outer side X1 of the first end along x", "Äußere Seite X1 des ersten Endes in x", LENGTH, 500.0),
    "Y1": ("Outer side Y1 of the first end along y", "Äußere Seite Y1 des ersten Endes in y", LENGTH, 300.0),
    "X2": ("Outer side X2 of the second end along x", "Äußere Seite X2 des zweiten Endes in x", LENGTH, 300.0),
    "Y2": ("Outer side Y2 of the second end along y", "Äußere Seite Y2 des zweiten Endes in y", LENGTH, 200.0),
    "C1": ("Outer chamfer C1 of the first end", "Äußere Fase C1 des ersten Endes", LENGTH, 60.0),
    "C2": ("Outer chamfer C2 of the second end", "Äußere Fase C2 des zweiten Endes", LENGTH, 40.0),
    "R1": ("Inner radius R1 at the chamfer ends of the first end",
           "Innerer Radius R1 an den Fasenenden des ersten Endes", LENGTH, 5.0),
    "R2": ("Inner radius R2 at the chamfer ends of the second end",
           "Innerer Radius R2 an den Fasenenden des zweiten Endes", LENGTH, 5.0),
    # Both.
    "H": ("Height of the second end", "Höhe des zweiten Endes", LENGTH, 400.0),
    "t": ("Sheet thickness", "Blechdicke", THICKNESS, 2.0),
    "xc": ("Offset of the second end along x", "Versatz des zweiten Endes in x", LENGTH, 30.0),
    "yc": ("Offset of the second end along y", "Versatz des zweiten Endes in y", LENGTH, -20.0),
}
LISTINGS = {
    "F1": ("Developed fibre of the first end", "Abgewickelte Faser des ersten Endes", FIBRES, 1),
    "F2": ("Developed fibre of the second end", "Abgewickelte Faser des zweiten Endes", FIBRES, 1),
    "Seam": ("Seam position", "Lage der Naht", SEAM_TERMS, 0),
}

# Each figure's parameter layout, one symbol per position ("-" not read),
# and whether every arc is a fan of bend lines (the row's corner bends; by
# default it is, and the figure reads the bend-line count) or has one line
# at its middle.
LAYOUTS = {
    "020000": "D H Y X t c - Seam - F1 F2",
    "020100": "D H Y X xc yc t c - Seam - F1 F2",
    "020110": "D H Y X xc yc t c r - Seam - F1 F2",
    "021000": ("X1 Y1 X2 Y2 H t C1 C2 - Seam - F1 F2", {"arc_fans": False}),
    "021100": ("X1 Y1 X2 Y2 H xc yc t C1 C2 - Seam - F1 F2", {"arc_fans": False}),
    "021110": "X1 Y1 X2 Y2 H xc yc t C1 R1 C2 R2 - Seam - F1 F2",
}

FAMILY_TITLES = {"020": "chamfered rectangle-to-round transition",
                 "021": "chamfered rectangle-to-rectangle transition"}
VARIANT_TITLES = {"000": "second end concentric", "100": "second end shifted",
                  "110": "second end shifted, radii at the chamfer ends"}


# Condition keys are the names the plug-in's check gives its conditions.
def twice_chamfer(en, de, key, chamfer_en, chamfer_de):
    return Condition("The %s must be greater than twice the %s." % (en, chamfer_en),
                     "%s muss größer als das Doppelte der %s sein." % (de, chamfer_de), key + "chamfer")


HEIGHT = greater_zero("height of the second end", "Die Höhe des zweiten Endes", "height")
THICK = greater_zero("sheet thickness", "Die Blechdicke", "thickness")


def round_conditions(variant):
    X = ("outer side X of the rectangle", "Die äußere Seite X des Rechtecks", "X")
    Y = ("outer side Y of the rectangle", "Die äußere Seite Y des Rechtecks", "Y")
    D = ("outer diameter of the round end", "Der äußere Durchmesser des runden Endes", "D")
    chamfer = ("outer chamfer c", "äußeren Fase c")
    out = [HEIGHT, THICK, greater_zero(*X), greater_zero(*Y), greater_zero(*D),
           greater_zero("outer chamfer c", "Die äußere Fase c", "chamfer")]
    if variant == "110":
        out.append(greater_zero("inner radius r", "Der innere Radius r", "radius"))
    out += [twice_thickness(*X), twice_thickness(*Y), twice_thickness(*D),
            twice_chamfer(*X, *chamfer), twice_chamfer(*Y, *chamfer)]
    if variant == "110":
        out.append(Condition("The outer chamfer c must be greater than the inner radius r plus the sheet thickness.",
                             "Die äußere Fase c muss größer als der innere Radius r plus die Blechdicke sein.",
                             "chamferradius"))
    else:
        out.append(Condition("The outer chamfer c must be greater than the sheet thickness.",
                             "Die äußere Fase c muss größer als die Blechdicke sein.", "chamferwall"))
    return out


def rect_conditions(variant):
    ends = [("first", "ersten", "1"), ("second", "zweiten", "2")]
    sides = [("outer side %s%s of the %s end" % (axis, k, en), "Die äußere Seite %s%s des %s Endes" % (axis, k, de),
              axis + k) for axis in "XY" for (en, de, k) in ends]
    sides = [sides[0], sides[2], sides[1], sides[3]]  # X1, Y1, X2, Y2
    chamfers = {k: ("outer chamfer C%s of the %s end" % (k, en), "Die äußere Fase C%s des %s Endes" % (k, de))
                for (en, de, k) in ends}
    radii = {k: ("inner radius R%s of the %s end" % (k, en), "Der innere Radius R%s des %s Endes" % (k, de))
             for (en, de, k) in ends}
    out = [HEIGHT]
    for (_, _, k) in ends:
        out.append(greater_zero(*chamfers[k], "C" + k))
        if variant == "110":
            out.append(at_least_zero(*radii[k], "R" + k))
    out.append(THICK)
    out += [greater_zero(*s) for s in sides] + [twice_thickness(*s) for s in sides]
    for s in sides:
        k = s[2][1]
        en, de = chamfers[k]
        out.append(twice_chamfer(*s, en, "äußeren Fase C%s" % k))
    for (en, de, k) in ends:
        c_en, c_de = chamfers[k]
        if variant == "110":
            r_en = radii[k][0]
            out.append(Condition("The %s must be greater than the %s plus the sheet thickness." % (c_en, r_en),
                                 "%s muss größer als der innere Radius R%s plus die Blechdicke sein." % (c_de, k),
                                 "C%sradius" % k))
        else:
            out.append(Condition("The %s must be greater than the sheet thickness." % c_en,
                                 "%s muss größer als die Blechdicke sein." % c_de, "C%swall" % k))
    return out


def conditions(code):
    return round_conditions(code[3:]) if code.startswith("020") else rect_conditions(code[3:])


def field(symbol, k):
    if symbol == "-":
        return filler("param%d" % k)
    if symbol in LISTINGS:
        en, de, choices, default = LISTINGS[symbol]
        return Field(symbol, en, de, LISTING, default, list(choices))
    en, de, kind, default = PARAMS[symbol]
    return Field(symbol, en, de, kind, default)


# ---- geometry of the scheme ------------------------------------------------------------


def octagon(hx, hy, c, z, dx=0.0, dy=0.0):
    """The corners of a chamfered rectangle's outline (without its arcs)."""
    return [(dx + sx * hx, dy + sy * (hy - c), z) for sx in (-1, 1) for sy in (-1, 1)] + \
           [(dx + sx * (hx - c), dy + sy * hy, z) for sx in (-1, 1) for sy in (-1, 1)]


def chamfer_dimension(key, x, y, c, z, m):
    """The chamfer of the corner at (x, y) (x < 0, y > 0) of an end at
    height z: along y from the cut to the corner, beside the end's -x side,
    with extension lines from the cut's two ends."""
    out = x - 0.4 * m
    return Dimension(key, (out, y - c, z), (out, y, z),
                     ext=[((x, y - c, z), (out - 0.1 * m, y - c, z)), ((x + c, y, z), (out - 0.1 * m, y, z))])


def make_scheme(code, v):
    """The view box of the figure at its defaults and the dimension lines of
    its parameters.  v: default values by symbol."""
    to_round = code.startswith("020")
    X1, Y1, C1 = (v["X"], v["Y"], v["c"]) if to_round else (v["X1"], v["Y1"], v["C1"])
    h1, k1, H = X1 / 2, Y1 / 2, v["H"]
    xc, yc = v.get("xc", 0.0), v.get("yc", 0.0)
    m = 0.3 * max(h1, k1)
    sx, sy, sc = ("X", "Y", "c") if to_round else ("X1", "Y1", "C1")
    dims = [
        Dimension(sx, (-h1, k1 + m, 0), (h1, k1 + m, 0)),
        Dimension(sy, (-h1 - m, -k1, 0), (-h1 - m, k1, 0)),
        # The chamfer at the near top corner, along y from the cut to the
        # corner, beside the side at -x.
        chamfer_dimension(sc, -h1, k1, C1, 0, m),
        Dimension("H", (h1 + m, -k1 - m, 0), (h1 + m, -k1 - m, H)),
    ]
    top = (-0.3 * h1, k1, 0)
    dims.append(Dimension("t", top, (top[0] - 0.4 * m, top[1] + m, 0), leader=True))
    radius = "r" if to_round else "R1"
    if radius in v:
        # A leader from the cut's end at the corner (+x, -y), out beyond it.
        end = (h1, -k1 + C1, 0)
        dims.append(Dimension(radius, end, (end[0] + 0.5 * m, end[1] - 0.5 * m, 0), leader=True))
    points = octagon(h1, k1, C1, 0)
    if to_round:
        R = v["D"] / 2
        dims.append(end_size_dimension("D", lambda u, w: (xc + u, yc + w, H), R, R, m))
        for k in range(32):
            phi = 2 * math.pi * k / 32
            points.append((xc + R * math.cos(phi), yc + R * math.sin(phi), H))
    else:
        h2, k2, C2 = v["X2"] / 2, v["Y2"] / 2, v["C2"]
        dims += [
            Dimension("X2", (xc - h2, yc + k2 + m, H), (xc + h2, yc + k2 + m, H)),
            Dimension("Y2", (xc - h2 - m, yc - k2, H), (xc - h2 - m, yc + k2, H)),
            chamfer_dimension("C2", xc - h2, yc + k2, C2, H, m),
        ]
        if "R2" in v:
            # From the cut's end at the corner (+x, -y), clear of the chamfer.
            end = (xc + h2, yc - k2 + C2, H)
            dims.append(Dimension("R2", end, (end[0] + 0.5 * m, end[1] - 0.5 * m, H), leader=True))
        points += octagon(h2, k2, C2, H, xc, yc)
    if "xc" in v:
        reach = v["D"] / 2 if to_round else max(v["X2"], v["Y2"]) / 2
        dims += offset_dimensions(("xc", "yc"), (xc, yc), H, m, (reach + 0.3 * m, 0.3 * reach))

    # The box holds both ends and every dimension line.
    points += dimension_points(dims)
    lo = tuple(min(p[i] for p in points) for i in range(3))
    hi = tuple(max(p[i] for p in points) for i in range(3))
    return (lo, hi), dims


def figures():
    out = []
    for code, layout in LAYOUTS.items():
        layout, own = layout if isinstance(layout, tuple) else (layout, {})
        params = [field(symbol, k) for k, symbol in enumerate(layout.split())]
        title = "%s, %s" % (FAMILY_TITLES[code[:3]], VARIANT_TITLES[code[3:]])
        values = {p.key: p.default for p in params}
        box, dims = make_scheme(code, values)
        # Option 55 is read where every arc is a fan of bend lines.
        options = technology_options(bend_line_count=own.get("arc_fans", True))
        out.append(Figure(code, title, params, conditions(code), options, box, dims))
    return out
