"""Rectangle-to-round transitions with sharp rectangle corners (014), over a
round base (015, below) and with rounded corners (016): the round end
concentric above the rectangle (014000, 016000), shifted (100), tilted
(200), shifted and tilted (210), shifted, tilted and turned (211), or
shifted and tilted about two axes (212; in 016212 with a radius of its own
at each corner)."""

import math

from figdata import (ANGLE, LENGTH, LISTING, THICKNESS, Condition, Dimension, Field, Figure, dimension_points,
                     end_placement, end_size_dimension, end_tilt_dimensions, filler, greater_zero, offset_dimensions,
                     twice_thickness)
from options import technology_options
from terms import RECT_ROUND_SEAM_TERMS as SEAM_TERMS
from terms import SIDE_MIDDLE_SEAM_TERMS, TILTED_BASE_SEAM_TERMS

FIBRES = [("inner", "innen"), ("middle", "Mitte"), ("outer", "außen")]

# Parameters by symbol: (English, German, kind, default).
PARAMS = {
    "D": ("Outer diameter of the round end", "Äußerer Durchmesser des runden Endes", LENGTH, 300.0),
    "H": ("Height of the round end", "Höhe des runden Endes", LENGTH, 500.0),
    "B": ("Outer side B of the rectangle along y", "Äußere Seite B des Rechtecks in y", LENGTH, 400.0),
    "A": ("Outer side A of the rectangle along x", "Äußere Seite A des Rechtecks in x", LENGTH, 600.0),
    "t": ("Sheet thickness", "Blechdicke", THICKNESS, 2.0),
    "xc": ("Offset of the round end along x", "Versatz des runden Endes in x", LENGTH, 50.0),
    "yc": ("Offset of the round end along y", "Versatz des runden Endes in y", LENGTH, -30.0),
    "al": ("Tilt of the round end", "Neigung des runden Endes", ANGLE, 30.0),
    "turn": ("Turn of the tilt about the vertical", "Drehung der Neigung um die Senkrechte", ANGLE, 20.0),
    "tilt2": ("Second tilt of the round end about x", "Zweite Neigung des runden Endes um x", ANGLE, 20.0),
}
LISTINGS = {
    "Fr": ("Developed fibre of the rectangle end", "Abgewickelte Faser des Rechteckendes", FIBRES, 1),
    "Fo": ("Developed fibre of the round end", "Abgewickelte Faser des runden Endes", FIBRES, 1),
    "Seam": ("Seam position", "Lage der Naht", SEAM_TERMS, 0),
}

# Parameter layout of each figure, one symbol per position ("-" not read).
LAYOUTS = {
    "014000": "D H B A t - Seam - Fr Fo",
    "014100": "D H B A yc xc t - Seam - Fr Fo",
    "014200": "D H B A t al - Seam - Fr Fo",
    "014210": "D H B A yc xc t al - Seam - Fr Fo",
    "014211": "D H B A yc xc t al turn - Seam - Fr Fo",
    "014212": "D H B A yc xc t al tilt2 - Seam - Fr Fo",
}

FAMILY_TITLE = "rectangle-to-round transition with sharp corners"
VARIANT_TITLES = {"000": "round end concentric", "100": "round end shifted", "200": "round end tilted",
                  "210": "round end shifted and tilted",
                  "211": "round end shifted, tilted and turned about the vertical",
                  "212": "round end shifted and tilted about two axes"}


# Condition keys are the names the plug-in's check gives its conditions.
SIDE_A = ("outer side A of the rectangle", "Die äußere Seite A des Rechtecks", "A")
SIDE_B = ("outer side B of the rectangle", "Die äußere Seite B des Rechtecks", "B")
DIAMETER = ("outer diameter of the round end", "Der äußere Durchmesser des runden Endes", "D")

BASE = [
    greater_zero("height of the round end", "Die Höhe des runden Endes", "height"),
    greater_zero("sheet thickness", "Die Blechdicke", "thickness"),
    greater_zero(*SIDE_A), greater_zero(*SIDE_B), greater_zero(*DIAMETER),
    twice_thickness(*SIDE_A), twice_thickness(*SIDE_B), twice_thickness(*DIAMETER),
]
TILT_LIMITS = [
    Condition("The tilt of the round end must be less than 90°.",
              "Die Neigung des runden Endes muss kleiner als 90° sein.", "alphabelow"),
    Condition("The tilt of the round end must be greater than -90°.",
              "Die Neigung des runden Endes muss größer als -90° sein.", "alphaabove"),
]
TILT_TEST = Condition("The tilted round end must lie above the rectangle: the height must be greater than half "
                      "the outer diameter times the sine of the tilt.",
                      "Das geneigte runde Ende muss über dem Rechteck liegen: Die Höhe muss größer als der halbe "
                      "äußere Durchmesser mal dem Sinus der Neigung sein.", "endabove")
SECOND_TILT_LIMITS = [
    Condition("The second tilt of the round end must be less than 90°.",
              "Die zweite Neigung des runden Endes muss kleiner als 90° sein.", "betabelow"),
    Condition("The second tilt of the round end must be greater than -90°.",
              "Die zweite Neigung des runden Endes muss größer als -90° sein.", "betaabove"),
]
OUTER_END_TEST = Condition("On the outer surface the round end must lie above the plane of the rectangle all round.",
                           "Auf der Außenfläche muss das runde Ende rundum über der Ebene des Rechtecks liegen.",
                           "endplane")


def conditions(code):
    variant = code[3:]
    out = list(BASE)
    if variant in ("200", "210", "211", "212"):
        out += TILT_LIMITS
    if variant in ("200", "210", "211"):
        out.append(TILT_TEST)
    if variant == "212":
        out += SECOND_TILT_LIMITS + [OUTER_END_TEST]
    return out


def field(symbol, k):
    if symbol == "-":
        return filler("param%d" % k)
    if symbol in LISTINGS:
        en, de, choices, default = LISTINGS[symbol]
        return Field(symbol, en, de, LISTING, default, list(choices))
    en, de, kind, default = PARAMS[symbol]
    return Field(symbol, en, de, kind, default)


# ---- geometry of the scheme ------------------------------------------------------------


def placement(variant, v):
    """The round end's point in space for its local point at the defaults v."""
    return end_placement(variant, v["H"], v.get("xc", 0.0), v.get("yc", 0.0), v.get("al", 0.0),
                         v.get("turn") or v.get("tilt2") or 0.0)


def make_scheme(code, v):
    """The view box of the figure at its defaults and the dimension lines of
    its parameters.  v: default values by symbol."""
    variant = code[3:]
    ha, hb, R = v["A"] / 2, v["B"] / 2, v["D"] / 2
    place = placement(variant, v)
    m = 0.3 * max(ha, hb)
    dims = [
        Dimension("A", (-ha, hb + m, 0), (ha, hb + m, 0)),
        Dimension("B", (-ha - m, -hb, 0), (-ha - m, hb, 0)),
        Dimension("H", (ha + m, -hb - m, 0), (ha + m, -hb - m, v["H"])),
        end_size_dimension("D", place, R, R, m),
    ]
    top = (-0.3 * ha, hb, 0)
    dims.append(Dimension("t", top, (top[0] - 0.4 * m, top[1] + m, 0), leader=True))
    # The offsets along their directions at the round end, their values
    # beyond it; the angles as arcs about its centre.
    centre = place(0, 0)
    if "xc" in v:
        beyond = R * abs(math.sin(v.get("al", 0.0) * math.pi / 180)) + m
        dims += offset_dimensions(("xc", "yc"), (v["xc"], v["yc"]), v["H"], beyond, (0.95 * R, 0.4 * R))
    turn = "turn" if "turn" in v else "tilt2" if "tilt2" in v else None
    dims += end_tilt_dimensions(variant, ("al" if "al" in v else None, turn), centre, place, R + 0.6 * m)

    # The box holds both ends and every dimension line.
    rectangle = [(sx * ha, sy * hb, 0) for sx in (-1, 1) for sy in (-1, 1)]
    return view_box(rectangle, place, R, dims), dims


def view_box(rectangle, round_place, R, dims):
    """The box holding the rectangle's corners, the round end (placed by
    round_place from its local point) and every dimension line."""
    points = list(rectangle)
    for k in range(32):
        phi = 2 * math.pi * k / 32
        points.append(round_place(R * math.cos(phi), R * math.sin(phi)))
    return bounding_box(points + dimension_points(dims))


def bounding_box(points):
    """The smallest and largest corner of the box round the points."""
    lo = tuple(min(p[i] for p in points) for i in range(3))
    hi = tuple(max(p[i] for p in points) for i in range(3))
    return (lo, hi)


def family_figures(layouts, field_of, title, variant_titles, conditions_of, scheme_of):
    """A figure per parameter layout, its scheme at the defaults."""
    out = []
    for code, layout in layouts.items():
        params = [field_of(symbol, k) for k, symbol in enumerate(layout.split())]
        values = {p.key: p.default for p in params}
        box, dims = scheme_of(code, values)
        out.append(Figure(code, "%s, %s" % (title, variant_titles[code[3:]]), params, conditions_of(code),
                          technology_options(), box, dims))
    return out


# ---- 015: the rectangle end tilted over a round base ------------------------------------
#
# The round end lies in the base plane, the rectangle end above it, shifted
# along x (015000) or along x and y (015100) and tilted about y, so that its
# +x side lies lower.  Its ring runs clockwise seen from above: value k of
# 0 to 3 puts the seam at the side middle at -90 k degrees.

TILTED_BASE_PARAMS = {
    "A": ("Outer side A of the rectangle along x", "Äußere Seite A des Rechtecks in x", LENGTH, 600.0),
    "H": ("Height of the rectangle's centre", "Höhe der Mitte des Rechtecks", LENGTH, 400.0),
    "B": ("Outer side B of the rectangle along y", "Äußere Seite B des Rechtecks in y", LENGTH, 400.0),
    "D": ("Outer diameter of the round end", "Äußerer Durchmesser des runden Endes", LENGTH, 300.0),
    "xc": ("Offset of the rectangle along x", "Versatz des Rechtecks in x", LENGTH, 50.0),
    "yc": ("Offset of the rectangle along y", "Versatz des Rechtecks in y", LENGTH, -30.0),
    "t": ("Sheet thickness", "Blechdicke", THICKNESS, 2.0),
    "al": ("Tilt of the rectangle", "Neigung des Rechtecks", ANGLE, 30.0),
}
TILTED_BASE_LISTINGS = dict(LISTINGS, Seam=("Seam position", "Lage der Naht", TILTED_BASE_SEAM_TERMS, 0))

TILTED_BASE_LAYOUTS = {
    "015000": "A H B D xc t al - Seam - Fr Fo",
    "015100": "A H B D xc yc t al - Seam - Fr Fo",
}
TILTED_BASE_TITLE = "rectangle-to-round transition with the rectangle end tilted over the round end"
TILTED_BASE_VARIANTS = {"000": "shifted along the tilt", "100": "shifted along and across the tilt"}

TILTED_BASE_SIDES = [
    greater_zero("height of the rectangle's centre", "Die Höhe der Mitte des Rechtecks", "height"),
    greater_zero("sheet thickness", "Die Blechdicke", "thickness"),
    greater_zero(*SIDE_A), greater_zero(*SIDE_B), greater_zero(*DIAMETER),
    twice_thickness(*SIDE_A), twice_thickness(*SIDE_B), twice_thickness(*DIAMETER),
    Condition("The tilt of the rectangle must be less than 90°.",
              "Die Neigung des Rechtecks muss kleiner als 90° sein.", "alphabelow"),
    Condition("The tilt of the rectangle must be greater than 0°.",
              "Die Neigung des Rechtecks muss größer als 0° sein.", "alphapositive"),
    Condition("The low side of the rectangle must lie above the round end: the height must be greater than "
              "half the side A times the sine of the tilt.",
              "Die tiefe Seite des Rechtecks muss über dem runden Ende liegen: Die Höhe muss größer als die "
              "halbe Seite A mal dem Sinus der Neigung sein.", "lowside"),
]


def side_line(which_en, which_de, key):
    return Condition("The line of the %s along x must meet the plane of the round end outside the round end."
                     % which_en,
                     "Die Linie der %s in x muss die Ebene des runden Endes außerhalb des runden Endes treffen."
                     % which_de, key)


TILTED_BASE_FRONT = Condition(
    "The lines of the rectangle's sides along x must meet the plane of the round end past its centre, towards the "
    "low side.",
    "Die Linien der Seiten des Rechtecks in x müssen die Ebene des runden Endes hinter dessen Mitte treffen, zur "
    "tiefen Seite hin.", "basefront")


def tilted_base_conditions(code):
    out = list(TILTED_BASE_SIDES)
    # Shifted along the tilt only: both sides' lines in one condition.
    if "yc" not in TILTED_BASE_LAYOUTS[code].split():
        out.append(side_line("rectangle's sides", "Seiten des Rechtecks", "sidelines"))
    else:
        out.append(side_line("rectangle's side at -y", "Seite des Rechtecks bei -y", "sideminus"))
        out.append(side_line("rectangle's side at +y", "Seite des Rechtecks bei +y", "sideplus"))
    out.append(TILTED_BASE_FRONT)
    return out


def tilted_base_field(symbol, k):
    if symbol == "-":
        return filler("param%d" % k)
    if symbol in TILTED_BASE_LISTINGS:
        en, de, choices, default = TILTED_BASE_LISTINGS[symbol]
        return Field(symbol, en, de, LISTING, default, list(choices))
    en, de, kind, default = TILTED_BASE_PARAMS[symbol]
    return Field(symbol, en, de, kind, default)


def tilted_base_scheme(v):
    """The view box at the defaults v and the dimension lines: the round end
    in the base plane, the rectangle tilted above it."""
    R, ha, hb = v["D"] / 2, v["A"] / 2, v["B"] / 2
    place = end_placement("200", v["H"], v["xc"], v.get("yc", 0.0), v["al"], 0.0)
    m = 0.3 * max(ha, hb)
    dims = [
        Dimension("D", (-R, 0, 0), (R, 0, 0)),
        Dimension("A", place(-ha, hb + m), place(ha, hb + m)),
        Dimension("B", place(-ha - m, -hb), place(-ha - m, hb)),
        Dimension("H", (v["xc"], v.get("yc", 0.0), 0), (v["xc"], v.get("yc", 0.0), v["H"])),
    ]
    dims += offset_dimensions(("xc", "yc" if "yc" in v else None), (v["xc"], v.get("yc", 0.0)), v["H"],
                              ha * math.sin(v["al"] * math.pi / 180) + m, (hb + 0.2 * m, 0.3 * hb))
    edge = (0.3 * R, R, 0)
    dims.append(Dimension("t", edge, (edge[0] + 0.4 * m, edge[1] + m, 0), leader=True))
    dims.append(Dimension("al", place(0, 0), place(ha + m, 0), leader=True))
    rectangle = [place(sx * ha, sy * hb) for sx in (-1, 1) for sy in (-1, 1)]
    return view_box(rectangle, lambda u, w: (u, w, 0), R, dims), dims


def tilted_base_figures():
    return family_figures(TILTED_BASE_LAYOUTS, tilted_base_field, TILTED_BASE_TITLE, TILTED_BASE_VARIANTS,
                          tilted_base_conditions, lambda code, v: tilted_base_scheme(v))


# ---- rounded corners (016) ---------------------------------------------------------------

# The seam terms by SeamPosition value: the four side middles one at a time,
# the two halvings, the four side middles.
ROUNDED_SEAM_TERMS = SIDE_MIDDLE_SEAM_TERMS
# The corner radii, inner ones, by symbol: one for all corners, or one per
# corner with the corner's quadrant.
ROUNDED_PARAMS = {
    "r": ("Inner corner radius of the rectangle", "Innerer Eckradius des Rechtecks", LENGTH, 20.0),
    "r1": ("Inner radius of the corner at +x, +y", "Innerer Radius der Ecke bei +x, +y", LENGTH, 20.0),
    "r2": ("Inner radius of the corner at -x, +y", "Innerer Radius der Ecke bei -x, +y", LENGTH, 30.0),
    "r3": ("Inner radius of the corner at -x, -y", "Innerer Radius der Ecke bei -x, -y", LENGTH, 40.0),
    "r4": ("Inner radius of the corner at +x, -y", "Innerer Radius der Ecke bei +x, -y", LENGTH, 10.0),
}
# Where each corner radius is drawn: the corner's signs.
ROUNDED_CORNERS = {"r1": (1, 1), "r2": (-1, 1), "r3": (-1, -1), "r4": (1, -1)}

ROUNDED_LAYOUTS = {
    "016000": "D H B A t r - Seam",
    "016100": "D H B A yc xc t r - Seam",
    "016200": "D H B A t r al - Seam",
    "016210": "D H B A yc xc t r al - Seam",
    "016211": "D H B A yc xc t r al turn - Seam",
    "016212": "D H B A yc xc t r1 r2 r3 r4 al tilt2 - Seam",
}

ROUNDED_TITLE = "rectangle-to-round transition with rounded corners"
ROUNDED_VARIANT_TITLES = dict(VARIANT_TITLES)
ROUNDED_VARIANT_TITLES["212"] = "round end shifted and tilted about two axes, a radius per corner"


def radius_sides(en_radius, de_radius):
    def side(en, de, key):
        return Condition("The %s must be greater than twice the sum of the %s and the sheet thickness." % (en, en_radius),
                         "%s muss größer als die doppelte Summe aus %s und Blechdicke sein." % (de, de_radius),
                         key + "radius")
    return [side(*SIDE_A), side(*SIDE_B)]


def rounded_conditions(code):
    variant = code[3:]
    if variant == "212":
        radius = Condition("No inner corner radius of the rectangle may be negative.",
                           "Kein innerer Eckradius des Rechtecks darf negativ sein.", "radius")
        sides = radius_sides("largest corner radius", "größtem Eckradius")
    else:
        radius = Condition("The inner corner radius of the rectangle must not be negative.",
                           "Der innere Eckradius des Rechtecks darf nicht negativ sein.", "radius")
        sides = radius_sides("corner radius", "Eckradius")
    out = [BASE[0], radius, BASE[1], BASE[2], BASE[3], BASE[4]] + sides + [BASE[7]]
    if variant in ("200", "210", "211", "212"):
        out += TILT_LIMITS
    if variant in ("200", "210", "211"):
        out.append(TILT_TEST)
    if variant == "212":
        out += SECOND_TILT_LIMITS + [OUTER_END_TEST]
    return out


def rounded_field(symbol, k):
    if symbol == "Seam":
        en, de, _, default = LISTINGS["Seam"]
        return Field(symbol, en, de, LISTING, default, list(ROUNDED_SEAM_TERMS))
    if symbol in ROUNDED_PARAMS:
        en, de, kind, default = ROUNDED_PARAMS[symbol]
        return Field(symbol, en, de, kind, default)
    return field(symbol, k)


def make_rounded_scheme(code, v):
    """The scheme of the sharp-cornered figure with the same placement, and a
    leader out of each drawn corner radius."""
    (lo, hi), dims = make_scheme(code, v)
    ha, hb = v["A"] / 2, v["B"] / 2
    m = 0.3 * max(ha, hb)
    corners = {key: ROUNDED_CORNERS[key] for key in ROUNDED_CORNERS if key in v} or {"r": (1, 1)}
    for key, (sx, sy) in corners.items():
        r = v[key]
        c = math.cos(math.pi / 4)
        arc = (sx * (ha - r + r * c), sy * (hb - r + r * c), 0)
        dims.append(Dimension(key, arc, (arc[0] + sx * 0.5 * m, arc[1] + sy * 0.5 * m, 0), leader=True))
    return bounding_box(dimension_points(dims) + [lo, hi]), dims


def rounded_figures():
    return family_figures(ROUNDED_LAYOUTS, rounded_field, ROUNDED_TITLE, ROUNDED_VARIANT_TITLES,
                          rounded_conditions, make_rounded_scheme)


def figures():
    return (family_figures(LAYOUTS, field, FAMILY_TITLE, VARIANT_TITLES, conditions, make_scheme)
            + tilted_base_figures() + rounded_figures())
