"""Rectangle-to-oblong transitions: the rectangle end folded round sharp
inner corners with a developed fibre per end (017), or with inner corner
radii (018); the oblong end concentric above the rectangle (xxx000), shifted
(100), tilted (200), shifted and tilted (210), shifted, tilted and turned
(211), or shifted and tilted about two axes (212)."""

import math

from figdata import (ANGLE, LENGTH, LISTING, THICKNESS, Condition, Dimension, Field, Figure, dimension_points,
                     end_placement, end_size_dimension, end_tilt_dimensions, filler, greater_zero, offset_dimensions,
                     twice_wall)
from options import technology_options

FIBRES = [("inner", "innen"), ("middle", "Mitte"), ("outer", "außen")]

# Parameters by symbol: (English, German, kind, default).
PARAMS = {
    "a": ("Outer side a of the rectangle along x", "Äußere Seite a des Rechtecks in x", LENGTH, 400.0),
    "b": ("Outer side b of the rectangle along y", "Äußere Seite b des Rechtecks in y", LENGTH, 300.0),
    "L": ("Outer length of the oblong end", "Äußere Länge des flachovalen Endes", LENGTH, 500.0),
    "W": ("Outer width of the oblong end", "Äußere Breite des flachovalen Endes", LENGTH, 200.0),
    "H": ("Height of the oblong end", "Höhe des flachovalen Endes", LENGTH, 300.0),
    "dx": ("Offset of the oblong end along x", "Versatz des flachovalen Endes in x", LENGTH, 60.0),
    "dy": ("Offset of the oblong end along y", "Versatz des flachovalen Endes in y", LENGTH, 30.0),
    "t": ("Wall thickness", "Wandstärke", THICKNESS, 1.0),
    "r": ("Inner corner radius", "Innerer Eckradius", LENGTH, 10.0),
    "r1": ("Inner corner radius r1 at the corner +x/+y", "Innerer Eckradius r1 an der Ecke +x/+y", LENGTH, 10.0),
    "r2": ("Inner corner radius r2 at the corner -x/+y", "Innerer Eckradius r2 an der Ecke -x/+y", LENGTH, 15.0),
    "r3": ("Inner corner radius r3 at the corner -x/-y", "Innerer Eckradius r3 an der Ecke -x/-y", LENGTH, 20.0),
    "r4": ("Inner corner radius r4 at the corner +x/-y", "Innerer Eckradius r4 an der Ecke +x/-y", LENGTH, 25.0),
    "al": ("Tilt of the oblong end", "Neigung des flachovalen Endes", ANGLE, 20.0),
    "turn": ("Turn of the oblong end about the vertical", "Drehung des flachovalen Endes um die Senkrechte",
             ANGLE, 15.0),
    "tilt2": ("Second tilt of the oblong end about its long axis",
              "Zweite Neigung des flachovalen Endes um seine Längsachse", ANGLE, 10.0),
}
LISTINGS = {
    "Fr": ("Developed fibre of the rectangle end", "Abgewickelte Faser des Rechteckendes"),
    "Fo": ("Developed fibre of the oblong end", "Abgewickelte Faser des flachovalen Endes"),
}

# Parameter layout of each figure, one symbol per position ("-" not read).
LAYOUTS = {
    "017000": "a b L W H t - Fr Fo",
    "017100": "a b L W H dx dy t - Fr Fo",
    "017200": "a b L W H t al - Fr Fo",
    "017210": "a b L W H dx dy t al - Fr Fo",
    "017211": "a b L W H dx dy t al turn - Fr Fo",
    "017212": "a b L W H dx dy t al tilt2 - Fr Fo",
    "018000": "a b L W H t r",
    "018100": "a b L W H dx dy t r",
    "018200": "a b L W H t r al",
    "018210": "a b L W H dx dy t r al",
    "018211": "a b L W H dx dy t r al turn",
    "018212": "a b L W H dx dy t r1 r2 r3 r4 al tilt2",
}

FAMILY_TITLES = {"017": "rectangle-to-oblong transition with sharp inner rectangle corners",
                 "018": "rectangle-to-oblong transition with inner rectangle corner radii"}
VARIANT_TITLES = {"000": "oblong end concentric", "100": "oblong end shifted", "200": "oblong end tilted",
                  "210": "oblong end shifted and tilted",
                  "211": "oblong end shifted, tilted and turned about the vertical",
                  "212": "oblong end shifted and tilted about two axes"}


# Condition keys are the names the plug-in's check gives its conditions.
SIDE_A = ("outer side a of the rectangle", "Die äußere Seite a des Rechtecks", "a")
SIDE_B = ("outer side b of the rectangle", "Die äußere Seite b des Rechtecks", "b")
LENGTH_L = ("outer length of the oblong end", "Die äußere Länge des flachovalen Endes", "L")
WIDTH_W = ("outer width of the oblong end", "Die äußere Breite des flachovalen Endes", "W")


def twice_radius(side, largest):
    en, de, key = side
    if largest:
        return Condition("The %s must be greater than twice the sum of the largest inner corner radius and the wall "
                 "thickness." % en,
                 "%s muss größer als die doppelte Summe aus dem größten inneren Eckradius und der Wandstärke "
                 "sein." % de, key + "corner")
    return Condition("The %s must be greater than twice the sum of inner corner radius and wall thickness." % en,
             "%s muss größer als die doppelte Summe aus innerem Eckradius und Wandstärke sein." % de,
             key + "corner")


HEIGHT_OK = greater_zero("height of the oblong end", "Die Höhe des flachovalen Endes", "height")
THICK_OK = Condition("The wall thickness must be greater than 0.", "Die Wandstärke muss größer als 0 sein.", "thickness")
RADIUS_OK = Condition("The inner corner radius must not be negative.", "Der innere Eckradius darf nicht negativ sein.",
              "radius")
RADII_OK = Condition("The inner corner radii must not be negative.", "Die inneren Eckradien dürfen nicht negativ sein.",
             "radii")
LONGER = Condition("The outer length of the oblong end must be greater than its outer width.",
           "Die äußere Länge des flachovalen Endes muss größer als seine äußere Breite sein.", "longer")
TILT_LIMITS = [
    Condition("The tilt of the oblong end must be less than 90°.", "Die Neigung des flachovalen Endes muss kleiner als 90° sein.",
      "alphabelow"),
    Condition("The tilt of the oblong end must be greater than -90°.",
      "Die Neigung des flachovalen Endes muss größer als -90° sein.", "alphaabove"),
]
TILT_TEST = Condition("The tilted oblong end must lie above the rectangle: the height must be greater than half the "
              "outer length of the oblong end times the sine of the tilt.",
              "Das geneigte flachovale Ende muss über dem Rechteck liegen: Die Höhe muss größer als die "
              "halbe äußere Länge des flachovalen Endes mal dem Sinus der Neigung sein.", "tipabove")
TURN_LIMITS = [
    Condition("The turn of the oblong end must not exceed 45°.", "Die Drehung des flachovalen Endes darf 45° nicht übersteigen.",
      "turnbelow"),
    Condition("The turn of the oblong end must not be less than -45°.",
      "Die Drehung des flachovalen Endes darf nicht kleiner als -45° sein.", "turnabove"),
]
SECOND_TILT_LIMITS = [
    Condition("The second tilt of the oblong end must be less than 90°.",
      "Die zweite Neigung des flachovalen Endes muss kleiner als 90° sein.", "betabelow"),
    Condition("The second tilt of the oblong end must be greater than -90°.",
      "Die zweite Neigung des flachovalen Endes muss größer als -90° sein.", "betaabove"),
]
OUTER_END_TEST = Condition("On the outer surface the oblong end must lie above the plane of the rectangle all round.",
                   "Auf der Außenfläche muss das flachovale Ende rundum über der Ebene des Rechtecks liegen.",
                   "endabove")


def conditions(code):
    family, variant = code[:3], code[3:]
    out = [HEIGHT_OK]
    if family == "018":
        out.append(RADII_OK if variant == "212" else RADIUS_OK)
    out += [THICK_OK, greater_zero(*SIDE_A), greater_zero(*SIDE_B), greater_zero(*LENGTH_L),
            greater_zero(*WIDTH_W)]
    if family == "017":
        # The sharp inner corners: the bound of the sides is twice the wall.
        out += [twice_wall(*SIDE_A, suffix="corner"), twice_wall(*SIDE_B, suffix="corner")]
    else:
        out += [twice_radius(SIDE_A, variant == "212"), twice_radius(SIDE_B, variant == "212")]
    out += [twice_wall(*LENGTH_L), twice_wall(*WIDTH_W), LONGER]
    if variant in ("200", "210", "211", "212"):
        out += TILT_LIMITS
    if variant in ("200", "210", "211"):
        out.append(TILT_TEST)
    if variant == "211":
        out += TURN_LIMITS
    if variant == "212":
        out += SECOND_TILT_LIMITS + [OUTER_END_TEST]
    return out


def field(symbol, k):
    if symbol == "-":
        return filler("param%d" % k)
    if symbol in LISTINGS:
        en, de = LISTINGS[symbol]
        return Field(symbol, en, de, LISTING, 1, list(FIBRES))
    en, de, kind, default = PARAMS[symbol]
    return Field(symbol, en, de, kind, default)


# ---- geometry of the scheme ------------------------------------------------------------


def placement(variant, v):
    """The oblong end's point in space for its local point at the defaults v."""
    return end_placement(variant, v["H"], v.get("dx", 0.0), v.get("dy", 0.0), v.get("al", 0.0),
                         v.get("turn") or v.get("tilt2") or 0.0)


def make_scheme(code, v):
    """The view box of the figure at its defaults and the dimension lines of
    its parameters.  v: default values by symbol."""
    variant = code[3:]
    ha, hb, hl, hw = v["a"] / 2, v["b"] / 2, v["L"] / 2, v["W"] / 2
    place = placement(variant, v)
    m = 0.3 * max(ha, hb)
    dims = [
        Dimension("a", (-ha, hb + m, 0), (ha, hb + m, 0)),
        Dimension("b", (-ha - m, -hb, 0), (-ha - m, hb, 0)),
        Dimension("H", (0, -hb - m, 0), (0, -hb - m, v["H"])),
        Dimension("L", place(-hl, -hw - m), place(hl, -hw - m)),
        end_size_dimension("W", place, hl, hw, m),
    ]
    top = (-0.3 * ha, hb, 0)
    dims.append(Dimension("t", top, (top[0] - 0.4 * m, top[1] + m, 0), leader=True))
    corners = {"r1": (1, 1), "r2": (-1, 1), "r3": (-1, -1), "r4": (1, -1)}
    for key in ("r", "r1", "r2", "r3", "r4"):
        if key not in v:
            continue
        sx, sy = corners.get(key, (-1, -1))
        rad = v[key]
        corner = (sx * (ha - 0.3 * rad), sy * (hb - 0.3 * rad), 0)
        dims.append(Dimension(key, corner, (corner[0] + sx * 0.5 * m, corner[1] + sy * m, 0), leader=True))
    # The offsets along their directions at the oblong end, their values
    # beyond it; the angles as arcs about its centre.
    if "dx" in v:
        beyond = hl * abs(math.sin(v.get("al", 0.0) * math.pi / 180)) + m
        dims += offset_dimensions(("dx", "dy"), (v["dx"], v["dy"]), v["H"], beyond, (hw + 0.3 * m, 0.3 * hw))
    turn = "turn" if "turn" in v else "tilt2" if "tilt2" in v else None
    dims += end_tilt_dimensions(variant, ("al" if "al" in v else None, turn), place(0, 0), place, hl + 0.6 * m)

    # The box holds both ends and every dimension line.
    points = [(sx * ha, sy * hb, 0) for sx in (-1, 1) for sy in (-1, 1)]
    for k in range(32):
        phi = 2 * math.pi * k / 32
        e = hl - hw
        points.append(place((e if math.cos(phi) >= 0 else -e) + hw * math.cos(phi), hw * math.sin(phi)))
    points += dimension_points(dims)
    lo = tuple(min(p[i] for p in points) for i in range(3))
    hi = tuple(max(p[i] for p in points) for i in range(3))
    return (lo, hi), dims


def figures():
    out = []
    for code, layout in LAYOUTS.items():
        params = [field(symbol, k) for k, symbol in enumerate(layout.split())]
        title = "%s, %s" % (FAMILY_TITLES[code[:3]], VARIANT_TITLES[code[3:]])
        values = {p.key: p.default for p in params}
        box, dims = make_scheme(code, values)
        out.append(Figure(code, title, params, conditions(code), technology_options(), box, dims))
    return out
