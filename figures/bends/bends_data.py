"""Round offsets: one displacement with square ends (080000), two
displacement components with square (080100), tilted (080110) or tilted and
turned ends (080111).  Three pipe pieces, laid out as single pieces side by
side or merged into one sheet with the mitre lines inside it.

The technology pass of the pipe-piece figures reads its own option map (the
slots of map A at the positions below), the cut curves' line kind at 13 and
the one-sheet gap at 15."""

import copy

from figdata import ANGLE, LENGTH, LISTING, THICKNESS, Condition, Dimension, Field, Figure, filler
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
SLOT_KEYS = ("surface divisions tolerance dash bridge leads leadin leadout notchwidth notchdepth "
             "bend bendout bendstyle bendcount bendgapa bendgapb bendstub "
             "blank blankline blankside blanka blankb "
             "flange flangetype seamstyle flange1 flange2 seamgapa seamgapb seamstub "
             "allow allowtype allowedges allowline allowa allowb "
             "divide rows pieces piecegap joint jointtype jointlength").split()


def pipe_piece_options(slot_map, one_sheet):
    """The option block: the technology options at the map's positions, the
    unit system at 0, the seam angle at 19 and, with the one-sheet layout,
    the cut curves' line kind at 13 and the gap of the merged pieces at 15.
    The joint marks mark the joints between the pieces: shown without the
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
                          "Linien der Stöße in der Abwicklung in einem Stück", LISTING, 0,
                          [("cut", "Schnitt"), ("Punch Marking", "Körnermarkierung"),
                           ("Powder Marking", "Pulvermarkierung"), ("with pause", "mit Pause")])
        table[15] = Field("sheetgap", "Gap between the pieces in the one-sheet layout",
                          "Abstand der Stücke in der Abwicklung in einem Stück", LENGTH, 0.0)
    count = max(slot_map) + 1
    return [table.get(k) or filler("option%d" % k) for k in range(count)]


def C(key, en, de):
    return Condition(en, de, key)


LAYOUT = Field("layout", "Layout of the pieces", "Anordnung der Stücke", LISTING, 0,
               [("single pieces", "einzelne Stücke"), ("one sheet", "ein Stück")])
GAP = Field("gap", "Gap between the single pieces", "Abstand der einzelnen Stücke", LENGTH, 20.0,
            visible=None)


def positioned(fields, count):
    """Fields by position; a hidden filler wherever the figure reads nothing."""
    return [fields.get(k) or filler("param%d" % k) for k in range(count)]


# ---- round offsets ----------------------------------------------------------------------

OFFSET_VALUES = {"L0": 1000.0, "S": 200.0, "E": 200.0, "D": 100.0, "e1": 300.0, "t": 2.0, "e2": 0.0,
                 "taus": 0.0, "taue": 0.0, "psis": 0.0, "psie": 0.0}


def offset(code):
    plain = code == "080000"
    tilted = code in ("080110", "080111")
    turned = code == "080111"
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
        C("length", "The %s must be greater than 0." % ("overall length" if plain else "reference length"),
          "Die %s muss größer als 0 sein." % ("Gesamtlänge" if plain else "Bezugslänge")),
        C("start", "The length of the first straight piece must be greater than 0.",
          "Die Länge des ersten geraden Stücks muss größer als 0 sein."),
        C("end", "The length of the second straight piece must be greater than 0.",
          "Die Länge des zweiten geraden Stücks muss größer als 0 sein."),
        C("offset", "The %s must be greater than 0." % ("offset" if plain else "first offset component"),
          "Der %s muss größer als 0 sein." % ("Versatz" if plain else "erste Versatzkomponente")),
        C("diameter", "The outer diameter must be greater than 0.", "Der Außendurchmesser muss größer als 0 sein."),
        C("thickness", "The wall thickness must be greater than 0.", "Die Wandstärke muss größer als 0 sein."),
    ]
    tilts = [
        C("starttiltabove", "The tilt of the start end must be greater than -90 degrees.",
          "Die Neigung des Anfangsendes muss größer als -90 Grad sein."),
        C("starttiltbelow", "The tilt of the start end must be less than 90 degrees.",
          "Die Neigung des Anfangsendes muss kleiner als 90 Grad sein."),
        C("endtiltabove", "The tilt of the far end must be greater than -90 degrees.",
          "Die Neigung des fernen Endes muss größer als -90 Grad sein."),
        C("endtiltbelow", "The tilt of the far end must be less than 90 degrees.",
          "Die Neigung des fernen Endes muss kleiner als 90 Grad sein."),
    ]
    rest = [
        C("lengthends", "The length must be greater than the lengths of both straight pieces together.",
          "Die Länge muss größer als die Längen beider geraden Stücke zusammen sein."),
        C("wall", "The outer diameter must be greater than twice the wall thickness.",
          "Der Außendurchmesser muss größer als die doppelte Wandstärke sein."),
        C("startclear", "The first straight piece is too short: its end cuts into the first mitre.",
          "Das erste gerade Stück ist zu kurz: sein Ende schneidet in die erste Gehrung."),
        C("endclear", "The second straight piece is too short: its end cuts into the second mitre.",
          "Das zweite gerade Stück ist zu kurz: sein Ende schneidet in die zweite Gehrung."),
    ]
    conditions = sizes + (tilts if tilted else []) + rest

    L, D, H, e2 = v["L0"], v["D"], v["e1"], v["e2"]
    r, m = D / 2, 0.15 * L
    box = ((-m, -r - m, -r - m + min(0.0, e2)), (L + m, H + r + m, r + m + max(0.0, e2)))
    dims = [
        Dimension("L0", (0, -r - 0.5 * m, 0), (L, -r - 0.5 * m, 0)),
        Dimension("S", (0, -r - 0.2 * m, 0), (v["S"], -r - 0.2 * m, 0)),
        Dimension("E", (L - v["E"], H + r + 0.2 * m, 0), (L, H + r + 0.2 * m, 0)),
        Dimension("D", (0, -r, 0), (0, r, 0)),
        Dimension("e1", (L + 0.5 * m, 0, 0), (L + 0.5 * m, H, 0)),
        Dimension("t", (0.5 * v["S"], 0, r), (0.5 * v["S"] + 0.3 * m, -0.3 * m, r + 0.5 * m), leader=True),
    ]
    if not plain:
        dims.append(Dimension("e2", (L + 0.5 * m, H, 0), (L + 0.5 * m, H, e2)))
    if tilted:
        dims.append(Dimension("taus", (0, r, 0), (-0.5 * m, r + 0.3 * m, 0), leader=True))
        dims.append(Dimension("taue", (L, H - r, 0), (L + 0.3 * m, H - r - 0.3 * m, 0), leader=True))
    if turned:
        dims.append(Dimension("psis", (0, 0, r), (-0.5 * m, 0, r + 0.4 * m), leader=True))
        dims.append(Dimension("psie", (L, H, r), (L + 0.3 * m, H, r + 0.4 * m), leader=True))
    title = {"080000": "round offset", "080100": "round offset of two components",
             "080110": "round offset of two components, tilted ends",
             "080111": "round offset of two components, tilted and turned ends"}[code]
    return Figure(code, title, params, conditions, pipe_piece_options(BEND_MAP, True), box, dims,
                  view=(0.3, -0.5, 1.0), up=(0.0, 1.0, 0.0))


def figures():
    return [offset(code) for code in ("080000", "080100", "080110", "080111")]
