"""Bends and offsets of round pipe pieces: the two-piece elbows (070000
square ends, 070100 tilted, 070110 tilted and turned ends; 071000 inclined
pieces), the segmented bends (072000, 072100 with straight lengths, 072110
tilted, 072111 tilted and turned ends, 073000 with a joint allowance), the
reducing bend (074000) and the round offsets (080000 of one displacement,
080100, 080110, 080111 of two components).  Laid out as single pieces side
by side or merged into one sheet with the joints inside it (073000 and
074000 single pieces only).

The technology passes of these figures read their own option maps (the
slots of map A at the positions below); the one-sheet layouts also read the
cut curves' line kind at 13 and the gap of the merged pieces at 15."""

import copy
import math

from figdata import (ANGLE, INTEGER, LENGTH, LISTING, THICKNESS, Condition, Dimension, Field, Figure, arc_dimension,
                     filler)
from options import technology_options

# Option positions of the technology slots, in slot order from the face of
# the development to the joint-mark length.
BEND_MAP = [7, 17, 18, 21, 25, 29, 33, 37, 45, 50,
            60, 61, 65, 67, 68, 70, 72,
            75, 76, 77, 78, 79,
            81, 82, 84, 86, 87, 89, 91, 93,
            95, 96, 97, 98, 100, 102,
            105, 107, 108, 109,
            111, 112, 113]
# The map of the bend with joint allowances and of the reducing bend.
SINGLE_PIECE_MAP = [7, 17, 18, 21, 24, 27, 30, 33, 39, 43,
                    51, 52, 56, 58, 59, 61, 63,
                    66, 67, 68, 69, 70,
                    72, 73, 75, 77, 78, 80, 82, 84,
                    86, 87, 88, 89, 91, 93,
                    96, 98, 99, 100,
                    102, 103, 104]
SLOT_KEYS = ("surface divisions tolerance dash bridge leads leadin leadout notchwidth notchdepth "
             "bend bendout bendstyle bendcount bendgapa bendgapb bendstub "
             "blank blankline blankside blanka blankb "
             "flange flangetype seamstyle flange1 flange2 seamgapa seamgapb seamstub "
             "allow allowtype allowedges allowline allowa allowb "
             "divide rows pieces piecegap joint jointtype jointlength").split()


def pipe_piece_options(slot_map, one_sheet):
    """The option block: the technology options at the map's positions, the
    unit system at 0, the seam angle at 19 and, with the one-sheet layout,
    the cut curves' line kind at 13 (punch-marked unless chosen otherwise: the
    sheet is cut out whole) and the gap of the merged pieces at 15.  The
    joint marks mark the joints between the pieces: shown without the
    division."""
    base = {o.key: o for o in technology_options(seam_angle=True) if o.kind != "filler"}
    table = {0: base["units"], 19: base["seam"]}
    for key, at in zip(SLOT_KEYS, slot_map):
        table[at] = base[key]
    joint = copy.copy(base["joint"])
    joint.visible = None
    table[slot_map[SLOT_KEYS.index("joint")]] = joint
    for key in ("jointtype", "jointlength"):
        f = copy.copy(base[key])
        f.visible = [("joint", 1)]
        table[slot_map[SLOT_KEYS.index(key)]] = f
    if one_sheet:
        table[13] = Field("cutline", "Lines of the joints in the one-sheet layout",
                          "Linien der Stöße in der Abwicklung in einem Stück", LISTING, 1,
                          [("cut", "Schnitt"), ("Punch Marking", "Körnermarkierung"),
                           ("Powder Marking", "Pulvermarkierung"), ("with pause", "mit Pause")])
        table[15] = Field("sheetgap", "Gap between the pieces in the one-sheet layout",
                          "Abstand der Stücke in der Abwicklung in einem Stück", LENGTH, 0.0)
    count = max(slot_map) + 1
    return [table.get(k) or filler("option%d" % k) for k in range(count)]


LAYOUT = Field("layout", "Layout of the pieces", "Anordnung der Stücke", LISTING, 0,
               [("single pieces", "einzelne Stücke"), ("one sheet", "ein Stück")])
GAP = Field("gap", "Gap between the single pieces", "Abstand der einzelnen Stücke", LENGTH, 20.0,
            visible=None)


def positioned(fields, count):
    """Fields by position; a hidden filler wherever the figure reads nothing."""
    return [fields.get(k) or filler("param%d" % k) for k in range(count)]


# ---- round offsets ----------------------------------------------------------------------

OFFSET_VALUES = {"L0": 1000.0, "S": 200.0, "E": 200.0, "D": 200.0, "e1": 300.0, "t": 2.0, "e2": 0.0,
                 "taus": 0.0, "taue": 0.0, "psis": 0.0, "psie": 0.0}


def offset(code, title, components, ends):
    plain = components == 1
    tilted = ends in ("tilted", "turned")
    turned = ends == "turned"
    v = dict(OFFSET_VALUES)
    if not plain:
        v["e2"] = 100.0
    if tilted:
        v["taus"], v["taue"] = 10.0, -10.0
    if turned:
        v["psis"], v["psie"] = 30.0, 30.0
    f = {
        0: Field("L0", "Overall length" if plain else "Reference length",
                 "Gesamtlänge" if plain else "Bezugslänge", LENGTH, v["L0"]),
        1: Field("S", "Length of the first straight piece", "Länge des ersten geraden Stücks", LENGTH, v["S"]),
        2: Field("E", "Length of the second straight piece", "Länge des zweiten geraden Stücks", LENGTH, v["E"]),
        3: Field("D", "Outer diameter", "Außendurchmesser", LENGTH, v["D"]),
        4: Field("e1", "Offset" if plain else "First offset component",
                 "Versatz" if plain else "Erste Versatzkomponente", LENGTH, v["e1"]),
        5: Field("t", "Wall thickness", "Wandstärke", THICKNESS, v["t"]),
    }
    at = 7
    if not plain:
        f[6] = Field("e2", "Second offset component", "Zweite Versatzkomponente", LENGTH, v["e2"])
        at = 8
    if tilted:
        f[7] = Field("taus", "Tilt of the start end", "Neigung des Anfangsendes", ANGLE, v["taus"])
        f[8] = Field("taue", "Tilt of the far end", "Neigung des fernen Endes", ANGLE, v["taue"])
        at = 10
    if turned:
        f[9] = Field("psis", "Turn of the start end", "Drehung des Anfangsendes", ANGLE, v["psis"])
        f[10] = Field("psie", "Turn of the far end", "Drehung des fernen Endes", ANGLE, v["psie"])
        at = 12
    f[at], f[at + 1] = LAYOUT, GAP
    params = positioned(f, at + 2)

    sizes = [
        Condition("The %s must be greater than 0." % ("overall length" if plain else "reference length"), "Die %s muss größer als 0 sein." % ("Gesamtlänge" if plain else "Bezugslänge"), "length"),
        Condition("The length of the first straight piece must be greater than 0.", "Die Länge des ersten geraden Stücks muss größer als 0 sein.", "start"),
        Condition("The length of the second straight piece must be greater than 0.", "Die Länge des zweiten geraden Stücks muss größer als 0 sein.", "end"),
        Condition("The %s must be greater than 0." % ("offset" if plain else "first offset component"), "Der %s muss größer als 0 sein." % ("Versatz" if plain else "erste Versatzkomponente"), "offset"),
        Condition("The outer diameter must be greater than 0.", "Der Außendurchmesser muss größer als 0 sein.", "diameter"),
        Condition("The wall thickness must be greater than 0.", "Die Wandstärke muss größer als 0 sein.", "thickness"),
    ]
    tilts = [
        Condition("The tilt of the start end must be greater than -90 degrees.", "Die Neigung des Anfangsendes muss größer als -90 Grad sein.", "starttiltabove"),
        Condition("The tilt of the start end must be less than 90 degrees.", "Die Neigung des Anfangsendes muss kleiner als 90 Grad sein.", "starttiltbelow"),
        Condition("The tilt of the far end must be greater than -90 degrees.", "Die Neigung des fernen Endes muss größer als -90 Grad sein.", "endtiltabove"),
        Condition("The tilt of the far end must be less than 90 degrees.", "Die Neigung des fernen Endes muss kleiner als 90 Grad sein.", "endtiltbelow"),
    ]
    rest = [
        Condition("The length must be greater than the lengths of both straight pieces together.", "Die Länge muss größer als die Längen beider geraden Stücke zusammen sein.", "lengthends"),
        Condition("The outer diameter must be greater than twice the wall thickness.", "Der Außendurchmesser muss größer als die doppelte Wandstärke sein.", "wall"),
        Condition("The first straight piece is too short: its end cuts into the first mitre.", "Das erste gerade Stück ist zu kurz: sein Ende schneidet in die erste Gehrung.", "startclear"),
        Condition("The second straight piece is too short: its end cuts into the second mitre.", "Das zweite gerade Stück ist zu kurz: sein Ende schneidet in die zweite Gehrung.", "endclear"),
    ]
    conditions = sizes + (tilts if tilted else []) + rest

    L, D, H, e2 = v["L0"], v["D"], v["e1"], v["e2"]
    r, m = D / 2, 0.08 * L
    box = ((-m, -r - m, -r - m + min(0.0, e2)), (L + m, H + r + m, r + m + max(0.0, e2)))
    dims = [
        Dimension("L0", (0, -r - 0.5 * m, 0), (L, -r - 0.5 * m, 0)),
        Dimension("S", (0, -r - 0.2 * m, 0), (v["S"], -r - 0.2 * m, 0)),
        Dimension("E", (L - v["E"], H + r + 0.2 * m, 0), (L, H + r + 0.2 * m, 0)),
        Dimension("D", (0, -r, 0), (0, r, 0)),
        Dimension("e1", (L + 0.5 * m, 0, 0), (L + 0.5 * m, H, 0)),
        Dimension("t", (0.25 * v["S"], r, 0), (0.25 * v["S"] - 0.2 * m, r + 0.9 * m, 0), leader=True),
    ]
    if not plain:
        dims.append(Dimension("e2", (L + 0.5 * m, H, 0), (L + 0.5 * m, H, e2)))
    # The gap lies between the developed pieces: shown at the first mitre.
    dims.append(Dimension("gap", (v["S"], r, 0), (v["S"] - 0.3 * m, r + 0.6 * m, 0), leader=True))
    if tilted:
        dims.append(Dimension("taus", (0, r, 0), (-0.5 * m, r + 0.3 * m, 0), leader=True))
        dims.append(Dimension("taue", (L, H - r, 0), (L - 0.6 * m, H - r - 0.6 * m, 0), leader=True))
    if turned:
        dims.append(Dimension("psis", (0, 0, r), (-0.5 * m, 0, r + 0.4 * m), leader=True))
        dims.append(Dimension("psie", (L, H, r), (L + 1.2 * m, H + r, r), leader=True))
    return Figure(code, title, params, conditions, pipe_piece_options(BEND_MAP, True), box, dims,
                  view=(0.3, -0.5, 1.0), up=(0.0, 1.0, 0.0))


# ---- bends ------------------------------------------------------------------------------

# Condition texts by the key the plug-in's check gives the condition.
BEND_TEXTS = {
    "radius": ("The bend radius must be greater than 0.", "Der Biegeradius muss größer als 0 sein."),
    "diameter": ("The outer diameter must be greater than 0.", "Der Außendurchmesser muss größer als 0 sein."),
    "thickness": ("The wall thickness must be greater than 0.", "Die Wandstärke muss größer als 0 sein."),
    "angle": ("The bend angle must be greater than 0 degrees.", "Der Biegewinkel muss größer als 0 Grad sein."),
    "anglebelow": ("The bend angle must be less than 180 degrees.", "Der Biegewinkel muss kleiner als 180 Grad sein."),
    "segments": ("The number of middle segments must not be negative.",
                 "Die Anzahl der Mittelsegmente darf nicht negativ sein."),
    "wall": ("The outer diameter must be greater than twice the wall thickness.",
             "Der Außendurchmesser muss größer als die doppelte Wandstärke sein."),
    "radiushalf": ("The bend radius must be greater than half the outer diameter.",
                   "Der Biegeradius muss größer als der halbe Außendurchmesser sein."),
    "endtiltabove": ("The tilt of the end cut must be greater than -90 degrees.",
                     "Die Neigung des Endschnitts muss größer als -90 Grad sein."),
    "endtiltbelow": ("The tilt of the end cut must be less than 90 degrees.",
                     "Die Neigung des Endschnitts muss kleiner als 90 Grad sein."),
    "starttiltabove": ("The tilt of the start cut must be greater than -90 degrees.",
                       "Die Neigung des Anfangsschnitts muss größer als -90 Grad sein."),
    "starttiltbelow": ("The tilt of the start cut must be less than 90 degrees.",
                       "Die Neigung des Anfangsschnitts muss kleiner als 90 Grad sein."),
    "endclear": ("The end length is too short: the end cut reaches the last joint.",
                 "Die Endlänge ist zu kurz: der Endschnitt erreicht den letzten Stoß."),
    "startclear": ("The start length is too short: the start cut reaches the first joint.",
                   "Die Anfangslänge ist zu kurz: der Anfangsschnitt erreicht den ersten Stoß."),
    "allowance": ("The joint allowance must be greater than 0.", "Die Stoßzugabe muss größer als 0 sein."),
    "allowanceradius": ("The joint allowance is too large for the bend radius and the segment angle.",
                        "Die Stoßzugabe ist zu groß für den Biegeradius und den Segmentwinkel."),
    "startdiameter": ("The start diameter must be greater than 0.", "Der Anfangsdurchmesser muss größer als 0 sein."),
    "startwall": ("The start diameter must be greater than twice the wall thickness.",
                  "Der Anfangsdurchmesser muss größer als die doppelte Wandstärke sein."),
    "reducing": ("The end diameter must be less than the start diameter.",
                 "Der Enddurchmesser muss kleiner als der Anfangsdurchmesser sein."),
    "l1": ("The leg length L1 must be greater than 0.", "Die Schenkellänge L1 muss größer als 0 sein."),
    "l2": ("The leg length L2 must be greater than 0.", "Die Schenkellänge L2 muss größer als 0 sein."),
    "l1half": ("The leg length L1 must be greater than half the outer diameter.",
               "Die Schenkellänge L1 muss größer als der halbe Außendurchmesser sein."),
    "l2half": ("The leg length L2 must be greater than half the outer diameter.",
               "Die Schenkellänge L2 muss größer als der halbe Außendurchmesser sein."),
    "tau1above": ("The tilt of the end cut of piece 1 must be greater than -90 degrees.",
                  "Die Neigung des Endschnitts von Stück 1 muss größer als -90 Grad sein."),
    "tau1below": ("The tilt of the end cut of piece 1 must be less than 90 degrees.",
                  "Die Neigung des Endschnitts von Stück 1 muss kleiner als 90 Grad sein."),
    "tau2above": ("The tilt of the end cut of piece 2 must be greater than -90 degrees.",
                  "Die Neigung des Endschnitts von Stück 2 muss größer als -90 Grad sein."),
    "tau2below": ("The tilt of the end cut of piece 2 must be less than 90 degrees.",
                  "Die Neigung des Endschnitts von Stück 2 muss kleiner als 90 Grad sein."),
    "l1clear": ("The leg length L1 is too short: the end cut of piece 1 reaches the joint.",
                "Die Schenkellänge L1 ist zu kurz: der Endschnitt von Stück 1 erreicht den Stoß."),
    "l2clear": ("The leg length L2 is too short: the end cut of piece 2 reaches the joint.",
                "Die Schenkellänge L2 ist zu kurz: der Endschnitt von Stück 2 erreicht den Stoß."),
    "phi": ("The angle must be greater than 0 degrees.", "Der Winkel muss größer als 0 Grad sein."),
    "phibelow": ("The angle must not be greater than 90 degrees.", "Der Winkel darf nicht größer als 90 Grad sein."),
}
RIGHT_ELBOW_TEXTS = {
    "endclear": BEND_TEXTS["l1clear"],
    "startclear": BEND_TEXTS["l2clear"],
}
REDUCING_TEXTS = {
    "diameter": ("The end diameter must be greater than 0.", "Der Enddurchmesser muss größer als 0 sein."),
    "wall": ("The end diameter must be greater than twice the wall thickness.",
             "Der Enddurchmesser muss größer als die doppelte Wandstärke sein."),
    "radiushalf": ("The bend radius must be greater than half the start diameter.",
                   "Der Biegeradius muss größer als der halbe Anfangsdurchmesser sein."),
}

# Parameters by key: (English, German, kind, default); a form's own names
# over the common ones.
BEND_PARAMS = {
    "R": ("Bend radius", "Biegeradius", LENGTH, 300.0),
    "D": ("Outer diameter", "Außendurchmesser", LENGTH, 150.0),
    "t": ("Wall thickness", "Wandstärke", THICKNESS, 2.0),
    "alpha": ("Bend angle", "Biegewinkel", ANGLE, 90.0),
    "n": ("Number of middle segments", "Anzahl der Mittelsegmente", INTEGER, 2),
    "E": ("End length", "Endlänge", LENGTH, 100.0),
    "S": ("Start length", "Anfangslänge", LENGTH, 100.0),
    "taue": ("Tilt of the end cut", "Neigung des Endschnitts", ANGLE, 10.0),
    "taus": ("Tilt of the start cut", "Neigung des Anfangsschnitts", ANGLE, 10.0),
    "psie": ("Turn of the end cut", "Drehung des Endschnitts", ANGLE, 30.0),
    "psis": ("Turn of the start cut", "Drehung des Anfangsschnitts", ANGLE, 30.0),
    "g0": ("Joint allowance", "Stoßzugabe", LENGTH, 5.0),
}
RIGHT_ELBOW_PARAMS = {
    "D": ("Outer diameter", "Außendurchmesser", LENGTH, 200.0),
    "E": ("Leg length L1 of piece 1", "Schenkellänge L1 von Stück 1", LENGTH, 300.0),
    "S": ("Leg length L2 of piece 2", "Schenkellänge L2 von Stück 2", LENGTH, 300.0),
    "taue": ("Tilt of the end cut of piece 1", "Neigung des Endschnitts von Stück 1", ANGLE, 10.0),
    "taus": ("Tilt of the end cut of piece 2", "Neigung des Endschnitts von Stück 2", ANGLE, -10.0),
    "psie": ("Turn of the end cut of piece 1", "Drehung des Endschnitts von Stück 1", ANGLE, 30.0),
    "psis": ("Turn of the end cut of piece 2", "Drehung des Endschnitts von Stück 2", ANGLE, 30.0),
}
INCLINED_ELBOW_PARAMS = {
    "R": ("Radius of the end planes", "Radius der Endebenen", LENGTH, 400.0),
    "D": ("Outer diameter", "Außendurchmesser", LENGTH, 160.0),
    "alpha": ("Angle between the pieces", "Winkel zwischen den Stücken", ANGLE, 90.0),
}
REDUCING_PARAMS = {
    "R": ("Bend radius", "Biegeradius", LENGTH, 500.0),
    "D": ("Outer diameter at the end", "Außendurchmesser am Ende", LENGTH, 200.0),
    "D2": ("Outer diameter at the start", "Außendurchmesser am Anfang", LENGTH, 300.0),
    "n": ("Number of middle segments", "Anzahl der Mittelsegmente", INTEGER, 3),
}
def rotate(p, a):
    return (p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a), p[2])


def bend_dimensions(form, v):
    """The box and the dimension lines of a bend at its defaults; the gap
    between the developed pieces is shown at the first joint."""
    box, dims, joint = form.lines(v)
    if "gap" in v:
        dims.append(Dimension("gap", joint, (joint[0] + 0.1 * v["D"], joint[1] + 0.6 * v["D"], joint[2] + 0.6 * v["D"]),
                              leader=True))
    return box, dims


# The lines of each form: the box, the dimension lines and the outer point
# of the first joint.

def right_elbow_lines(v):
    r, L1, L2 = v["D"] / 2, v["E"], v["S"]
    m = 0.2 * max(L1, L2)
    box = ((-r - m, -L1 - m, -r - m), (L2 + m, r + m, r + m))
    dims = [Dimension("D", (L2, -r, 0), (L2, r, 0)),
            Dimension("E", (-r - 0.4 * m, 0, 0), (-r - 0.4 * m, -L1, 0)),
            Dimension("S", (0, r + 0.4 * m, 0), (L2, r + 0.4 * m, 0)),
            Dimension("t", (0.5 * L2, 0, r), (0.5 * L2 + 0.3 * m, 0.3 * m, r + 0.5 * m), leader=True)]
    if "taue" in v:
        dims += [Dimension("taue", (r, -L1, 0), (r + 0.4 * m, -L1 - 0.3 * m, 0), leader=True),
                 Dimension("taus", (L2, -r, 0), (L2 + 0.4 * m, -r - 0.3 * m, 0), leader=True)]
    if "psie" in v:
        dims += [Dimension("psie", (0, -L1, r), (-0.4 * m, -L1 - 0.3 * m, r), leader=True),
                 Dimension("psis", (L2, 0, r), (L2 + 0.3 * m, 0.4 * m, r), leader=True)]
    return box, dims, (0, 0, r)


def inclined_elbow_lines(v):
    r, R = v["D"] / 2, v["R"]
    g = v["alpha"] * math.pi / 720
    b = 2 * R * math.tan(g) + r * (math.tan(math.pi / 4 - g) - math.tan(g))
    c, s = b * math.cos(g + math.pi / 4), b * math.sin(g + math.pi / 4)
    m = 0.2 * b
    box = ((-c - r - m, -s - m, -r - m), (s + m, c + r + m, r + m))
    dims = [Dimension("D", (s, c - r, 0), (s, c + r, 0)),
            Dimension("R", (0, 0, 0), (-c, -s, 0)),
            Dimension("alpha", (0, 0, r), (0.4 * m, 0.4 * m, r + 0.5 * m), leader=True),
            Dimension("t", (0.5 * s, 0.5 * c, r), (0.5 * s + 0.3 * m, 0.5 * c + 0.5 * m, r + 0.5 * m),
                      leader=True)]
    return box, dims, (0, 0, r)


def reducing_lines(v):
    # The reducing bend in the xz plane, turning about y from the start
    # circle at (0, 0, R) in the plane x = 0.
    R, a = v["R"], v["alpha"] * math.pi / 180
    rs, re = v["D2"] / 2, v["D"] / 2
    axis = [(R * math.sin(a * i / 16), 0, R * math.cos(a * i / 16)) for i in range(17)]
    xs, zs = [p[0] for p in axis], [p[2] for p in axis]
    m = 0.1 * R
    box = ((min(xs) - rs - m, -rs - m, min(zs) - rs - m), (max(xs) + rs + m, rs + m, max(zs) + rs + m))
    end = axis[-1]
    h = a / (v["n"] + 1) / 2
    dims = [Dimension("R", (0, 0, 0), (0, 0, R)),
            Dimension("D2", (0, -rs, R), (0, rs, R)),
            Dimension("D", (end[0], -re, end[2]), (end[0], re, end[2])),
            arc_dimension("alpha", (0, 0, 0), (0, 0, 0.4 * R), (0.4 * R * math.sin(a), 0, 0.4 * R * math.cos(a))),
            Dimension("t", (0, rs, R), (-0.4 * m, rs + 0.4 * m, R + 0.4 * m), leader=True)]
    # The count of middle segments: out of the outside of the middle one.
    c, s = math.sin(a / 2), math.cos(a / 2)
    rm = (rs + re) / 2
    dims.append(Dimension("n", ((R + rm) * c, 0, (R + rm) * s), ((R + rm + 3 * m) * c, 0, (R + rm + 3 * m) * s),
                          leader=True))
    return box, dims, ((R + rs) * math.sin(h), 0, (R + rs) * math.cos(h))


def segmented_lines(v):
    # The start piece on y = R towards +x, the bend turning
    # counter-clockwise about the origin.
    R, a = v["R"], v["alpha"] * math.pi / 180
    r = max(v["D"], v.get("D2", 0.0)) / 2
    S, E = v.get("S", 0.0), v.get("E", 0.0)
    end = rotate((-E, R, 0), a)
    axis = [(S, R, 0), end] + [rotate((0, R, 0), a * i / 16) for i in range(17)]
    xs, ys = [p[0] for p in axis], [p[1] for p in axis]
    m = 0.15 * R
    box = ((min(xs) - r - m, min(ys) - r - m, -r - m), (max(xs) + r + m, max(ys) + r + m, r + m))
    half = v["D2"] / 2 if "D2" in v else r
    dims = [Dimension("R", (0, 0, 0), (0, R, 0)),
            Dimension("D2" if "D2" in v else "D", (S, R - half, 0), (S, R + half, 0)),
            arc_dimension("alpha", (0, 0, 0), (0, 0.35 * R, 0), rotate((0, 0.35 * R, 0), a)),
            # Below the start piece where its straight length is drawn above it.
            Dimension("t", (0.5 * S, R, r), (0.5 * S + 0.3 * m, R - (0.8 if S else -0.5) * m, r + 0.5 * m),
                      leader=True)]
    if "D2" in v:
        e1, e2 = rotate((0, R - v["D"] / 2, 0), a), rotate((0, R + v["D"] / 2, 0), a)
        dims.append(Dimension("D", e1, e2))
    if S:
        dims.append(Dimension("S", (0, R + r + 0.4 * m, 0), (S, R + r + 0.4 * m, 0)))
    if E:
        dims.append(Dimension("E", rotate((0, R + r + 0.4 * m, 0), a), rotate((-E, R + r + 0.4 * m, 0), a)))
    if "taue" in v:
        dims.append(Dimension("taue", end, (end[0] - 0.4 * m, end[1] - 0.3 * m, 0), leader=True))
        dims.append(Dimension("taus", (S, R + r, 0), (S + 0.4 * m, R + r + 0.3 * m, 0), leader=True))
    if "psie" in v:
        dims.append(Dimension("psie", (end[0], end[1], r), (end[0] - 0.4 * m, end[1], r + 0.4 * m), leader=True))
        dims.append(Dimension("psis", (S, R, r), (S + 1.2 * m, R - 0.2 * m, r + 0.6 * m), leader=True))
    if "g0" in v:
        dims.append(Dimension("g0", rotate((0, R - r, 0), a / (v["n"] + 1)),
                              rotate((0.4 * m, R - r - 0.4 * m, 0), a / (v["n"] + 1)), leader=True))
    # The count of middle segments: out of the outside of the middle of
    # the bend, which lies on a middle segment.
    if "n" in v:
        dims.append(Dimension("n", rotate((0, R + r, 0), a / 2), rotate((0, R + r + 1.2 * m, 0.6 * m), a / 2),
                              leader=True))
    return box, dims, rotate((0, R, r), a / (v["n"] + 1) / 2)


class BendForm:
    """What the bends of one form share: their own parameter names and
    condition texts over the common ones, the lines of their scheme and the
    direction they are viewed from."""

    def __init__(self, lines, params=None, texts=None, view=(0.3, -0.5, 1.0), up=(0.0, 1.0, 0.0)):
        self.lines, self.view, self.up = lines, view, up
        self.params = dict(BEND_PARAMS, **(params or {}))
        self.texts = dict(BEND_TEXTS, **(texts or {}))


RIGHT_ELBOW = BendForm(right_elbow_lines, RIGHT_ELBOW_PARAMS, RIGHT_ELBOW_TEXTS)
INCLINED_ELBOW = BendForm(inclined_elbow_lines, INCLINED_ELBOW_PARAMS)
SEGMENTED = BendForm(segmented_lines)
REDUCING = BendForm(reducing_lines, REDUCING_PARAMS, REDUCING_TEXTS, view=(0.5, -1.0, 0.6), up=(0.0, 0.0, 1.0))

# One row per bend: its code, form and title, the parameter keys by
# position ("-" not read; with "layout" the pieces may be merged into one
# sheet) and the condition keys in the order the check writes them.
BENDS = [
    ("070000", RIGHT_ELBOW, "two-piece right elbow, square ends", "D t E S - layout gap",
     "diameter thickness wall l1half l2half"),
    ("070100", RIGHT_ELBOW, "two-piece right elbow, tilted ends", "D t E S taue taus - layout gap",
     "diameter thickness wall tau1above tau1below tau2above tau2below l1 l2 l1clear l2clear"),
    ("070110", RIGHT_ELBOW, "two-piece right elbow, tilted and turned ends", "D t E S taue taus psie psis - layout gap",
     "diameter thickness wall tau1above tau1below tau2above tau2below l1 l2 endclear startclear"),
    ("071000", INCLINED_ELBOW, "two-piece elbow of inclined pieces", "R D t alpha - layout gap",
     "radius diameter thickness phi phibelow wall radiushalf"),
    ("072000", SEGMENTED, "segmented bend", "R D t alpha n - layout gap",
     "radius diameter thickness angle anglebelow segments wall radiushalf"),
    ("072100", SEGMENTED, "segmented bend with straight lengths", "R E S D t alpha n - layout gap",
     "radius diameter thickness angle anglebelow segments wall radiushalf endclear startclear"),
    ("072110", SEGMENTED, "segmented bend, tilted ends", "R E S D t alpha n taue taus - layout gap",
     "radius diameter thickness angle anglebelow segments wall radiushalf endtiltabove endtiltbelow "
     "starttiltabove starttiltbelow endclear startclear"),
    ("072111", SEGMENTED, "segmented bend, tilted and turned ends", "R E S D t alpha n taue taus psie psis - layout gap",
     "radius diameter thickness angle anglebelow segments wall radiushalf endtiltabove endtiltbelow "
     "starttiltabove starttiltbelow endclear startclear"),
    ("073000", SEGMENTED, "segmented bend with joint allowances", "R E S D t alpha n g0",
     "radius diameter thickness allowance angle anglebelow segments wall allowanceradius endclear startclear"),
    ("074000", REDUCING, "reducing segmented bend", "R D D2 t alpha n",
     "radius startdiameter diameter thickness angle anglebelow segments startwall wall reducing radiushalf"),
]


def bend(code, form, title, layout, condition_keys):
    keys = layout.split()
    fields = {}
    for at, key in enumerate(keys):
        if key == "layout":
            fields[at] = LAYOUT
        elif key == "gap":
            fields[at] = GAP
        elif key != "-":
            en, de, kind, default = form.params[key]
            fields[at] = Field(key, en, de, kind, default)
    params = positioned(fields, len(keys))
    v = {f.key: f.default for f in params if f.kind != "filler"}
    conditions = [Condition(*form.texts[k], k) for k in condition_keys.split()]
    box, dims = bend_dimensions(form, v)
    one_sheet = "layout" in keys
    options = pipe_piece_options(BEND_MAP if one_sheet else SINGLE_PIECE_MAP, one_sheet)
    return Figure(code, title, params, conditions, options, box, dims, view=form.view, up=form.up)


# One row per offset: its code and title, the components of its offset (1:
# one displacement; 2: e1 and e2) and its ends ("square", "tilted",
# "turned": tilted and turned).
OFFSETS = [
    ("080000", "round offset", 1, "square"),
    ("080100", "round offset of two components", 2, "square"),
    ("080110", "round offset of two components, tilted ends", 2, "tilted"),
    ("080111", "round offset of two components, tilted and turned ends", 2, "turned"),
]


def figures():
    return [bend(*row) for row in BENDS] + [offset(*row) for row in OFFSETS]
