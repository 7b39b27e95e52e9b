"""Transitions between round, elliptic and oblong ends: round-to-round
(010, 011 and 120), ellipse-to-ellipse (012) and oblong-to-round (013), with
parallel, shifted, inclined, inclined and turned, or twice inclined second
ends, and the cone cut by two inclined planes (120000)."""

import math

from figdata import (ANGLE, LENGTH, THICKNESS, Condition, Dimension, Field, Figure, dimension_points,
                     end_placement, end_size_dimension, end_tilt_dimensions, filler, offset_dimensions)
from options import technology_options

C = Condition

# Parameters by symbol: (English, German, kind, default).
PARAMS = {
    "H": ("Height", "Höhe", LENGTH, 300.0),
    "t": ("Wall thickness", "Wandstärke", THICKNESS, 1.0),
    "D1": ("Outer diameter of the first end", "Außendurchmesser des ersten Endes", LENGTH, 400.0),
    "D2": ("Outer diameter of the second end", "Außendurchmesser des zweiten Endes", LENGTH, 200.0),
    "A1": ("Outer axis A of the first end", "Äußere Achse A des ersten Endes", LENGTH, 400.0),
    "B1": ("Outer axis B of the first end", "Äußere Achse B des ersten Endes", LENGTH, 300.0),
    "A2": ("Outer axis A of the second end", "Äußere Achse A des zweiten Endes", LENGTH, 250.0),
    "B2": ("Outer axis B of the second end", "Äußere Achse B des zweiten Endes", LENGTH, 150.0),
    "L": ("Outer length of the oblong", "Äußere Länge des Langrunds", LENGTH, 500.0),
    "W": ("Outer width of the oblong", "Äußere Breite des Langrunds", LENGTH, 200.0),
    "D": ("Outer diameter of the circle", "Außendurchmesser des Kreises", LENGTH, 250.0),
    "ex": ("Offset of the second end along x", "Versatz des zweiten Endes in x", LENGTH, 50.0),
    "ey": ("Offset of the second end along y", "Versatz des zweiten Endes in y", LENGTH, 30.0),
    "i": ("Inclination of the second end", "Neigung des zweiten Endes", ANGLE, 20.0),
    "i1": ("Inclination of the second end about the y axis", "Neigung des zweiten Endes um die y-Achse",
           ANGLE, 20.0),
    "i2": ("Inclination of the second end about the x axis", "Neigung des zweiten Endes um die x-Achse",
           ANGLE, 10.0),
    "r": ("Turn of the second end", "Drehung des zweiten Endes", ANGLE, 30.0),
    "f1": ("Inclination of the first end plane", "Neigung der ersten Endebene", ANGLE, 10.0),
    "f2": ("Inclination of the second end plane", "Neigung der zweiten Endebene", ANGLE, 15.0),
}
# The oblong-to-round transitions name their second end the circle.
CIRCLE_PARAMS = {
    "ex": ("Offset of the circle along x", "Versatz des Kreises in x", LENGTH, 50.0),
    "ey": ("Offset of the circle along y", "Versatz des Kreises in y", LENGTH, 30.0),
    "i": ("Inclination of the circle", "Neigung des Kreises", ANGLE, 20.0),
    "i1": ("Inclination of the circle about the y axis", "Neigung des Kreises um die y-Achse", ANGLE, 20.0),
    "i2": ("Inclination of the circle about the x axis", "Neigung des Kreises um die x-Achse", ANGLE, 10.0),
    "r": ("Turn of the circle", "Drehung des Kreises", ANGLE, 30.0),
}

class RoundEnd:
    """One figure's row: code, title, the parameter symbols by position, the
    first end's shape ("round", "ellipse", "oblong": to a circle), the cone
    ("placed" by the parameters of the second end, "eccentric": shifted by
    half the difference of the diameters, "cut" by two inclined end planes),
    the factor of the wall thickness in its wall conditions ("cos b",
    "/cos a", "cos a") and whether option 19 turns its seam."""

    def __init__(self, code, title, layout, shape, cone="placed", wall="", seam=True):
        self.code, self.title, self.symbols = code, title, layout.split()
        self.shape, self.cone, self.wall, self.seam = shape, cone, wall, seam


ROWS = [
    RoundEnd("010000", "concentric round-to-round transition, wall normal to the cone", "H D2 D1 t", "round",
             wall="cos b", seam=False),
    RoundEnd("011000", "concentric round-to-round transition", "H D2 D1 t", "round", wall="/cos a", seam=False),
    RoundEnd("011100", "eccentric round-to-round transition", "H D2 D1 t", "round", cone="eccentric"),
    RoundEnd("011110", "round-to-round transition, second end shifted", "H D2 D1 ex t", "round"),
    RoundEnd("011200", "round-to-round transition, second end inclined", "D1 D2 H t i", "round"),
    RoundEnd("011210", "round-to-round transition, second end shifted and inclined", "D1 D2 H ex ey t i", "round"),
    RoundEnd("011211", "round-to-round transition, second end shifted, inclined and turned", "D1 D2 H ex ey t i r",
             "round"),
    RoundEnd("011212", "round-to-round transition, second end inclined about two axes", "D1 D2 H ex ey t i1 i2",
             "round"),
    RoundEnd("120000", "round-to-round transition cut by two inclined planes", "H D2 D1 f2 f1 t", "round",
             cone="cut", wall="cos a"),
    RoundEnd("012000", "ellipse-to-ellipse transition, parallel ends", "H A2 B2 A1 B1 t", "ellipse"),
    RoundEnd("012100", "ellipse-to-ellipse transition, second end shifted", "H A2 B2 A1 B1 ex ey t", "ellipse"),
    RoundEnd("012200", "ellipse-to-ellipse transition, second end inclined", "H A2 B2 A1 B1 t i", "ellipse"),
    RoundEnd("012210", "ellipse-to-ellipse transition, second end shifted and inclined", "H A2 B2 A1 B1 ex ey t i",
             "ellipse"),
    RoundEnd("012211", "ellipse-to-ellipse transition, second end shifted, inclined and turned",
             "H A2 B2 A1 B1 ex ey t i r", "ellipse"),
    RoundEnd("012212", "ellipse-to-ellipse transition, second end inclined about two axes",
             "H A2 B2 A1 B1 ex ey t i1 i2", "ellipse"),
    RoundEnd("013000", "oblong-to-round transition, circle centred", "H D L W t", "oblong", seam=False),
    RoundEnd("013100", "oblong-to-round transition, circle shifted", "H D L W ex ey t", "oblong", seam=False),
    RoundEnd("013200", "oblong-to-round transition, circle inclined", "H D L W t i", "oblong", seam=False),
    RoundEnd("013210", "oblong-to-round transition, circle shifted and inclined", "H D L W ex ey t i", "oblong",
             seam=False),
    RoundEnd("013211", "oblong-to-round transition, circle shifted, inclined and turned", "H D L W ex ey t i r",
             "oblong", seam=False),
    RoundEnd("013212", "oblong-to-round transition, circle inclined about two axes", "H D L W ex ey t i1 i2",
             "oblong", seam=False),
]


# ---- conditions ------------------------------------------------------------------------

def lower(en):
    return en[0].lower() + en[1:]


# German subject of a size in the condition texts, with its article.
def subject(de):
    return ("Die " + de[0].lower() + de[1:]) if de.startswith("Äußere") else \
        ("Der " if de.startswith("Außendurchmesser") else "Die ") + de


# The names the plug-in's check gives the sizes' conditions.
SIZE_KEYS = {"H": "height", "t": "thickness", "D1": "x1", "A1": "x1", "L": "x1", "B1": "y1", "W": "y1",
             "D2": "x2", "A2": "x2", "D": "x2", "B2": "y2"}
LIMIT_KEYS = {"i": "incline1", "i1": "incline1", "i2": "incline2", "f1": "cut1", "f2": "cut2"}


def positive(symbol, names):
    en, de = names[symbol][:2]
    return C("The %s must be greater than 0." % lower(en), "%s muss größer als 0 sein." % subject(de),
             SIZE_KEYS[symbol])


def wall(symbol, names, factor=""):
    en, de = names[symbol][:2]
    factor_en, factor_de = {
        "": ("", ""),
        "cos b": (" times the cosine of the cone angle", " mal dem Kosinus des Kegelwinkels"),
        "/cos a": (" divided by the cosine of the half cone angle",
                   " geteilt durch den Kosinus des halben Kegelwinkels"),
        "cos a": (" times the cosine of the half cone angle", " mal dem Kosinus des halben Kegelwinkels"),
    }[factor]
    return C("The %s must be greater than twice the wall thickness%s." % (lower(en), factor_en),
             "%s muss größer als die doppelte Wandstärke%s sein." % (subject(de), factor_de),
             SIZE_KEYS[symbol] + "wall")


def limit(symbol, names, below):
    en, de = names[symbol][:2]
    if below:
        return C("The %s must be less than 90°." % lower(en), "Die %s muss kleiner als 90° sein." % de,
                 LIMIT_KEYS[symbol] + "below")
    return C("The %s must be greater than -90°." % lower(en), "Die %s muss größer als -90° sein." % de,
             LIMIT_KEYS[symbol] + "above")


def end_above(size_en, size_de, end_en, end_de):
    return C("The inclined %s must lie above the first end: the height must be greater than half the %s "
             "times the sine of the inclination." % (end_en, size_en),
             "%s muss über dem ersten Ende liegen: Die Höhe muss größer als die Hälfte %s mal dem Sinus "
             "der Neigung sein." % (end_de, size_de), "endabove")


CONTOUR_TEST = C("The ends must not cross: on the outer surface the first end must lie below the second end "
                 "all round.",
                 "Die Enden dürfen sich nicht kreuzen: Auf der Außenfläche muss das erste Ende rundum unter "
                 "dem zweiten Ende liegen.", "contour")
TURN_LIMITS = [C("The turn of the second end must be at most 45°.",
                 "Die Drehung des zweiten Endes darf höchstens 45° betragen.", "turnbelow"),
               C("The turn of the second end must be at least -45°.",
                 "Die Drehung des zweiten Endes muss mindestens -45° betragen.", "turnabove")]
# Tightened beyond the sign of the half cone angle: a plane at least as
# steep as a generator of a widening cone cuts it in an open curve.
CUT_STEEPNESS = C("Each end plane must be inclined by less than 90° minus the absolute half cone angle, so "
                  "that it cuts every generator of the cone.",
                  "Jede Endebene muss um weniger als 90° minus den Betrag des halben Kegelwinkels geneigt sein, "
                  "damit sie jede Mantellinie des Kegels schneidet.", "cutssteeper")
CUTS_APART = [C("The ends must not cross on the generator at 0°.",
                "Die Enden dürfen sich auf der Mantellinie bei 0° nicht kreuzen.", "cutsapart0"),
              C("The ends must not cross on the generator at 180°.",
                "Die Enden dürfen sich auf der Mantellinie bei 180° nicht kreuzen.", "cutsapart180")]


def conditions(row, names):
    """The conditions in the order the check writes them, by the first
    end's shape and the second end's placement: parallel (no inclination),
    inclined (i, turned by r or not) or inclined about two axes (i1, i2)."""
    symbols = set(row.symbols)
    parallel, two_axes = not symbols & {"i", "i1"}, "i1" in symbols
    P = lambda s: positive(s, names)
    Wl = lambda s, f="": wall(s, names, f)
    twice = [limit("i1", names, True), limit("i1", names, False), limit("i2", names, True),
             limit("i2", names, False), CONTOUR_TEST]
    if row.shape == "round":
        if row.cone == "cut":
            return ([P("H"), P("D1"), P("D2"), P("t"), Wl("D1", row.wall), Wl("D2", row.wall),
                     limit("f1", names, False), limit("f2", names, False), limit("f1", names, True),
                     limit("f2", names, True), CUT_STEEPNESS] + CUTS_APART)
        if parallel:
            return [P("H"), P("D1"), P("D2"), P("t"), Wl("D1", row.wall), Wl("D2", row.wall)]
        head = [P("D1"), P("D2"), P("t"), P("H"), Wl("D1"), Wl("D2")]
        if two_axes:
            return head + twice
        return head + [limit("i", names, True), limit("i", names, False),
                       end_above("outer diameter of the second end", "des Außendurchmessers des zweiten Endes",
                                 "second end", "Das geneigte zweite Ende")]
    if row.shape == "ellipse":
        head = [P("H"), P("A2"), P("B2"), P("A1"), P("B1"), P("t"), Wl("A2"), Wl("B2"), Wl("A1"), Wl("B1")]
        if parallel:
            return head
        if two_axes:
            return head + twice
        incl = [limit("i", names, True), limit("i", names, False),
                end_above("outer axis A of the second end", "der äußeren Achse A des zweiten Endes",
                          "second end", "Das geneigte zweite Ende")]
        # The turned ellipse keeps its turn within 45 degrees.
        return head + incl + (TURN_LIMITS if "r" in symbols else [])
    head = [P("H"), P("t"), P("L"), P("W"), P("D"), Wl("L"), Wl("W"), Wl("D"),
            C("The outer length of the oblong must be greater than its outer width.",
              "Die äußere Länge des Langrunds muss größer als seine äußere Breite sein.", "longer")]
    if parallel:
        return head
    if two_axes:
        return head + twice
    return head + [limit("i", names, True), limit("i", names, False),
                   end_above("outer diameter of the circle", "des Außendurchmessers des Kreises", "circle",
                             "Der geneigte Kreis")]


# ---- scheme ----------------------------------------------------------------------------------

def make_scheme(row, v):
    """The view box at the defaults and the dimension lines of the
    parameters.  v: default values by symbol."""
    if row.shape == "ellipse":
        h1 = (v["A1"] / 2, v["B1"] / 2)
        h2 = (v["A2"] / 2, v["B2"] / 2)
    elif row.shape == "oblong":
        h1 = (v["L"] / 2, v["W"] / 2)
        h2 = (v["D"] / 2, v["D"] / 2)
    else:
        h1 = (v["D1"] / 2, v["D1"] / 2)
        h2 = (v["D2"] / 2, v["D2"] / 2)
    H = v["H"]
    d = math.pi / 180
    ex = v.get("ex", (h1[0] - h2[0]) if row.cone == "eccentric" else 0.0)
    ey = v.get("ey", 0.0)
    tilt = max(abs(v.get(k, 0.0)) for k in ("i", "i1", "i2", "f2")) * d
    low = abs(math.tan(v.get("f1", 0.0) * d)) * h1[0]
    reach = max(h1 + h2)
    m = 0.2 * reach
    box = ((min(-h1[0], ex - h2[0]) - m, min(-h1[1], ey - h2[1]) - m, -low),
           (max(h1[0], ex + h2[0]) + m, max(h1[1], ey + h2[1]) + m, H + math.sin(tilt) * h2[0] + m))
    y_side = min(-h1[1], ey - h2[1]) - m
    dims = [Dimension("H", (0, y_side, 0), (0, y_side, H))]

    def second(u, w):
        return (ex + u, ey + w, H)

    top = (ex, ey, H)
    if row.shape == "ellipse":
        dims += [Dimension("A1", (-h1[0], -h1[1] - 0.5 * m, 0), (h1[0], -h1[1] - 0.5 * m, 0)),
                 Dimension("B1", (0, -h1[1], 0), (0, h1[1], 0)),
                 Dimension("A2", (ex - h2[0], ey + h2[1] + 0.5 * m, H), (ex + h2[0], ey + h2[1] + 0.5 * m, H)),
                 end_size_dimension("B2", second, h2[0], h2[1], m)]
    elif row.shape == "oblong":
        dims += [Dimension("L", (-h1[0], -h1[1] - 0.5 * m, 0), (h1[0], -h1[1] - 0.5 * m, 0)),
                 Dimension("W", (0, -h1[1], 0), (0, h1[1], 0)),
                 end_size_dimension("D", second, h2[0], h2[1], m)]
    else:
        dims += [Dimension("D1", (0, -h1[1], 0), (0, h1[1], 0)),
                 end_size_dimension("D2", second, h2[0], h2[1], m)]
    rim = (-0.3 * h1[0], h1[1], 0)
    dims.append(Dimension("t", rim, (rim[0] - 0.4 * m, rim[1] + m, 0), leader=True))
    # The offsets along their directions at the second end, their values
    # beyond it.
    if "ex" in v or "ey" in v:
        dims += offset_dimensions(("ex" if "ex" in v else None, "ey" if "ey" in v else None), (ex, ey), H,
                                  math.sin(tilt) * h2[0] + m, (h2[1] + 0.3 * m, 0.3 * h2[1]))
    # The second end's inclinations and turn as arcs about its centre; the
    # cut angles of the ends as leaders from their middles out beyond their
    # rims.
    tilt_key = "i" if "i" in v else "i1" if "i1" in v else None
    if tilt_key:
        variant = "212" if "i2" in v else "211" if "r" in v else "210"
        place = end_placement(variant, H, ex, ey, v[tilt_key], v.get("i2", v.get("r", 0.0)))
        other = "i2" if "i2" in v else "r" if "r" in v else None
        dims += end_tilt_dimensions(variant, (tilt_key, other), top, place, h2[0] + 0.6 * m)
    out = h2[0] + m
    for key, direction, centre in (("f2", 0, top), ("f1", 180, (0, 0, 0))):
        if key in v:
            a = direction * d
            dims.append(Dimension(key, centre, (centre[0] + out * math.cos(a), centre[1] + out * math.sin(a),
                                                centre[2]), leader=True))
    points = dimension_points(dims) + list(box)
    box = (tuple(min(p[i] for p in points) for i in range(3)), tuple(max(p[i] for p in points) for i in range(3)))
    return box, dims


def figures():
    out = []
    for row in ROWS:
        names = dict(PARAMS)
        if row.shape == "oblong":
            names.update(CIRCLE_PARAMS)
        params = []
        for symbol in row.symbols:
            en, de, kind, default = names[symbol]
            params.append(Field(symbol, en, de, kind, default))
        options = technology_options(seam_angle=row.seam)
        values = {p.key: p.default for p in params}
        box, dims = make_scheme(row, values)
        out.append(Figure(row.code, row.title, params, conditions(row, names), options, box, dims))
    return out
