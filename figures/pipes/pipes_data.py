"""Straight pipes: round (001), rectangular with folded corners (002) or
with an inner corner radius (003), elliptic (004) and oblong (005), each with
square ends (x000), the second end offset (x100), both ends inclined (x200)
and both ends inclined and turned (x210)."""

import copy
import math

from figdata import (ANGLE, LENGTH, LISTING, THICKNESS, Condition, Dimension, Field, Figure, filler,
                     greater_zero, twice_wall)
from options import technology_options

# Parameters by symbol: (English, German, kind, default).
PARAMS = {
    "L": ("Length", "Länge", LENGTH, 500.0),
    "D": ("Outer diameter", "Außendurchmesser", LENGTH, 200.0),
    "t": ("Wall thickness", "Wandstärke", THICKNESS, 1.0),
    "ex": ("Offset of the second end along x", "Versatz des zweiten Endes in x", LENGTH, 100.0),
    "ey": ("Offset of the second end along y", "Versatz des zweiten Endes in y", LENGTH, 50.0),
    "b2": ("Inclination of the second end", "Neigung des zweiten Endes", ANGLE, 30.0),
    "b1": ("Inclination of the first end", "Neigung des ersten Endes", ANGLE, 15.0),
    "g2": ("Turn angle of the second end", "Drehwinkel des zweiten Endes", ANGLE, 30.0),
    "g1": ("Turn angle of the first end", "Drehwinkel des ersten Endes", ANGLE, 60.0),
    "r": ("Inner corner radius", "Innerer Eckradius", LENGTH, 10.0),
}
SECTION_PARAMS = {
    "001": {"D": PARAMS["D"]},
    "004": {"A": ("Outer axis A along x", "Äußere Achse A in x", LENGTH, 300.0),
            "B": ("Outer axis B along y", "Äußere Achse B in y", LENGTH, 200.0)},
    "002": {"X": ("Outer width", "Äußere Breite", LENGTH, 300.0),
            "Y": ("Outer height", "Äußere Höhe", LENGTH, 200.0)},
    "005": {"A": ("Outer length of the section", "Äußere Länge des Querschnitts", LENGTH, 400.0),
            "B": ("Outer width of the section", "Äußere Breite des Querschnitts", LENGTH, 200.0)},
}
SECTION_PARAMS["003"] = SECTION_PARAMS["002"]
FIBRE = Field("fib", "Developed fibre", "Abgewickelte Faser", LISTING, 1,
              [("inner", "innen"), ("middle", "Mitte"), ("outer", "außen")])

# One row per figure: its code, the parameter layout, one symbol per
# position ("-" not read), and whether option 19 turns its outline (by
# default the round and elliptic sections do).
PIPES = [
    ("001000", "L D t", {"seam_angle": False}), ("001100", "L D t ex"), ("001200", "L D t b2 b1"),
    ("001210", "L D t b2 b1 g2 g1"),
    ("002000", "L Y X t - fib"), ("002100", "L Y X ey ex t - fib"), ("002200", "L Y X t b2 b1 - fib"),
    ("002210", "L Y X t b2 b1 g2 g1 - fib"),
    ("003000", "L Y X t r"), ("003100", "L Y X ey ex t r"), ("003200", "L Y X t r b2 b1"),
    ("003210", "L Y X t r b2 b1 g2 g1"),
    ("004000", "L A B t"), ("004100", "L A B ex ey t"), ("004200", "L A B t b2 b1"), ("004210", "L A B t b2 b1 g2 g1"),
    ("005000", "L A B t"), ("005100", "L A B ex ey t"), ("005200", "L A B t b2 b1"), ("005210", "L A B t b2 b1 g2 g1"),
]

SECTION_TITLES = {"001": "round pipe", "002": "rectangular pipe with folded corners",
                  "003": "rectangular pipe with inner corner radius", "004": "elliptic pipe",
                  "005": "oblong pipe"}
END_TITLES = {"000": "square ends", "100": "second end offset", "200": "both ends inclined",
              "210": "both ends inclined and turned"}


# Condition keys are the names the plug-in's check gives its conditions.
LENGTH_OK = Condition("The length must be greater than 0.", "Die Länge muss größer als 0 sein.", "length")
THICK_OK = Condition("The wall thickness must be greater than 0.", "Die Wandstärke muss größer als 0 sein.", "thickness")

SIMPLE_CONDITIONS = {
    "001": [LENGTH_OK, greater_zero("outer diameter", "Der Außendurchmesser", "sizex"), THICK_OK,
            twice_wall("outer diameter", "Der Außendurchmesser", "sizex")],
    "004": [LENGTH_OK, greater_zero("outer axis A", "Die äußere Achse A", "sizex"),
            greater_zero("outer axis B", "Die äußere Achse B", "sizey"), THICK_OK,
            twice_wall("outer axis A", "Die äußere Achse A", "sizex"),
            twice_wall("outer axis B", "Die äußere Achse B", "sizey")],
    "002": [LENGTH_OK, THICK_OK, greater_zero("outer height", "Die äußere Höhe", "sizey"),
            greater_zero("outer width", "Die äußere Breite", "sizex"),
            twice_wall("outer height", "Die äußere Höhe", "sizey"),
            twice_wall("outer width", "Die äußere Breite", "sizex")],
    "003": [LENGTH_OK,
            Condition("The inner corner radius must not be negative.", "Der innere Eckradius darf nicht negativ sein.", "radius"),
            THICK_OK, greater_zero("outer height", "Die äußere Höhe", "sizey"),
            greater_zero("outer width", "Die äußere Breite", "sizex"),
            Condition("The outer height must be greater than twice the sum of inner corner radius and wall thickness.",
              "Die äußere Höhe muss größer als die doppelte Summe aus innerem Eckradius und Wandstärke sein.",
              "sizeycorner"),
            Condition("The outer width must be greater than twice the sum of inner corner radius and wall thickness.",
              "Die äußere Breite muss größer als die doppelte Summe aus innerem Eckradius und Wandstärke sein.",
              "sizexcorner")],
    "005": [LENGTH_OK, THICK_OK,
            greater_zero("outer length of the section", "Die äußere Länge des Querschnitts", "sizex"),
            greater_zero("outer width of the section", "Die äußere Breite des Querschnitts", "sizey"),
            twice_wall("outer length of the section", "Die äußere Länge des Querschnitts", "sizex"),
            twice_wall("outer width of the section", "Die äußere Breite des Querschnitts", "sizey"),
            Condition("The outer length of the section must be greater than its outer width.",
              "Die äußere Länge des Querschnitts muss größer als seine äußere Breite sein.", "longer")],
}

ANGLE_LIMITS = [
    Condition("The inclination of the second end must be greater than -90°.",
      "Die Neigung des zweiten Endes muss größer als -90° sein.", "incline2above"),
    Condition("The inclination of the second end must be less than 90°.",
      "Die Neigung des zweiten Endes muss kleiner als 90° sein.", "incline2below"),
    Condition("The inclination of the first end must be greater than -90°.",
      "Die Neigung des ersten Endes muss größer als -90° sein.", "incline1above"),
    Condition("The inclination of the first end must be less than 90°.",
      "Die Neigung des ersten Endes muss kleiner als 90° sein.", "incline1below"),
]
# Half of the outer extent along x, in the closed end-crossing formula.
X_EXTENT = {"001": ("outer diameter", "des Außendurchmessers"),
            "004": ("outer axis A", "der äußeren Achse A"),
            "002": ("outer width", "der äußeren Breite"), "003": ("outer width", "der äußeren Breite"),
            "005": ("outer length of the section", "der äußeren Länge des Querschnitts")}


def closed_formula(section):
    en, de = X_EXTENT[section]
    return Condition("The ends must not meet inside the pipe: the length must be greater than half the %s "
             "times the absolute sum of the tangents of both inclinations." % en,
             "Die Enden dürfen sich im Rohr nicht treffen: Die Länge muss größer als die Hälfte %s mal "
             "dem Betrag der Summe der Tangens beider Neigungen sein." % de, "endsapart")


CONTOUR_TEST = Condition("The ends must not cross inside the pipe: on the outer surface the first end must lie "
                 "below the second end all round.",
                 "Die Enden dürfen sich im Rohr nicht kreuzen: Auf der Außenfläche muss das erste Ende "
                 "rundum unter dem zweiten Ende liegen.", "endscontour")


def field(symbol, section):
    if symbol == "-":
        return None
    if symbol == "fib":
        return copy.copy(FIBRE)
    en, de, kind, default = SECTION_PARAMS[section].get(symbol) or PARAMS[symbol]
    return Field(symbol, en, de, kind, default)


# ---- geometry of the scheme ------------------------------------------------------------


def make_scheme(section, variant, v):
    """The view box of the figure at its defaults and the dimension lines of
    its parameters.  v: default values by symbol."""
    if section == "001":
        hx = hy = v["D"] / 2
    elif section in ("002", "003"):
        hx, hy = v["X"] / 2, v["Y"] / 2
    else:
        hx, hy = v["A"] / 2, v["B"] / 2
    L = v["L"]
    ex, ey = v.get("ex", 0.0), v.get("ey", 0.0)
    d = math.pi / 180
    b1, b2 = v.get("b1", 0.0) * d, v.get("b2", 0.0) * d
    g1, g2 = v.get("g1", 0.0) * d, v.get("g2", 0.0) * d

    def z1(x, y):
        return -math.tan(b1) * (x * math.cos(g1) + y * math.sin(g1))

    def end1(x, y):
        return (x, y, z1(x, y))

    def end2(x, y):
        return (x + ex, y + ey, L + math.tan(b2) * (x * math.cos(g2) + y * math.sin(g2)))

    reach = math.hypot(hx, hy)
    m = 0.35 * max(hx, hy)
    box = ((-hx + min(ex, 0) - m, -hy + min(ey, 0) - m, -abs(math.tan(b1)) * reach),
           (hx + max(ex, 0) + m, hy + max(ey, 0) + m, L + abs(math.tan(b2)) * reach))
    dims = [Dimension("L", (0, -hy - m, 0), (0, -hy - m, L))]
    if section == "001":
        dims.append(Dimension("D", end1(0, -hy), end1(0, hy)))
    else:
        x_key, y_key = ("X", "Y") if section in ("002", "003") else ("A", "B")
        dims.append(Dimension(y_key, end1(0, -hy), end1(0, hy)))
        # Along the second end's side away from the direction its
        # inclination leader takes.
        side = -1 if math.sin(g2) > 0.3 else 1
        a, b = end2(-hx, side * hy), end2(hx, side * hy)
        dims.append(Dimension(x_key, (a[0], a[1] + side * m, a[2]), (b[0], b[1] + side * m, b[2])))
    top = end1(-0.3 * hx, hy)
    dims.append(Dimension("t", top, (top[0] - 0.4 * m, top[1] + m, top[2]), leader=True))
    if section == "003":
        corner = end1(-hx + 0.3 * v["r"], -hy + 0.3 * v["r"])
        dims.append(Dimension("r", corner, (corner[0] - m, corner[1] - 0.5 * m, corner[2]), leader=True))
    if variant == "100":
        dims.append(Dimension("ex", (0, 0, L), (ex, 0, L)))
        if "ey" in v:
            dims.append(Dimension("ey", (ex, 0, L), (ex, ey, L)))
    # Angles: leaders from the middle of an end out beyond its rim, the
    # inclination along the direction of fall, the turn angle across it.
    out = 1.0 + m / max(hx, hy)

    def leader(key, end, angle, centre):
        dims.append(Dimension(key, centre, end(out * hx * math.cos(angle), out * hy * math.sin(angle)),
                              leader=True))

    if variant in ("200", "210"):
        leader("b2", end2, g2, end2(0, 0))
        leader("b1", end1, g1 + math.pi, end1(0, 0))
    if variant == "210":
        leader("g2", end2, g2 + math.pi / 2, end2(0, 0))
        leader("g1", end1, g1 - math.pi / 2, end1(0, 0))
    return box, dims


def figures():
    out = []
    for code, layout, *own in PIPES:
        own = own[0] if own else {}
        section, variant = code[:3], code[3:]
        params = []
        for k, symbol in enumerate(layout.split()):
            params.append(field(symbol, section) or filler("param%d" % k))
        conditions = list(SIMPLE_CONDITIONS[section])
        if variant in ("200", "210"):
            conditions += ANGLE_LIMITS + [closed_formula(section) if variant == "200" else CONTOUR_TEST]
        options = technology_options(seam_angle=own.get("seam_angle", section in ("001", "004")),
                                     bend_line_count=section != "002")
        title = "%s, %s" % (SECTION_TITLES[section], END_TITLES[variant])
        values = {p.key: p.default for p in params}
        box, dims = make_scheme(section, variant, values)
        out.append(Figure(code, title, params, conditions, options, box, dims))
    return out
