"""Y-pieces: three mitred cylinders of one diameter (060000 a T, 060100 a
symmetric Y, 060110 a Y with its own angle and length per branch), two
oblique cones from one common end (061 with branch ends square to their
axes, 062 with branch ends parallel to the common end; 000 symmetric, 100
each branch its own), the round branch of a stem and two legs (063000) and
the five-piece Y of trunk, branch bodies and outlets (064000 symmetric,
064100 each branch its own).

The 060 figures read the seam turns of branch 1, branch 2 and the trunk at
options 19 to 21, and their technology pass reads map A with every slot from
option 21 on two positions higher; the others read map A."""

import math

from figdata import ANGLE, LENGTH, THICKNESS, Condition, Dimension, Field, Figure, filler
from options import technology_options

# Parameters by symbol: (English, German, kind).
PARAMS = {
    "L1": ("Length of branch 1", "Länge von Abzweig 1", LENGTH),
    "L2": ("Length of branch 2", "Länge von Abzweig 2", LENGTH),
    "h": ("Height of the branch axis above the trunk end", "Höhe der Abzweigachse über dem Stammende", LENGTH),
    "t": ("Wall thickness", "Wandstärke", THICKNESS),
    "D": ("Outer diameter", "Außendurchmesser", LENGTH),
    "s": ("Distance between the centres of the branch ends", "Abstand der Mitten der Abzweigenden", LENGTH),
    "H": ("Height of the branch ends above the trunk end", "Höhe der Abzweigenden über dem Stammende", LENGTH),
    "l": ("Length of the trunk", "Länge des Stamms", LENGTH),
    "phi1": ("Angle of branch 1 from the trunk axis", "Winkel von Abzweig 1 zur Stammachse", ANGLE),
    "phi2": ("Angle of branch 2 from the trunk axis", "Winkel von Abzweig 2 zur Stammachse", ANGLE),
    "D1": ("Outer diameter of the branch ends", "Außendurchmesser der Abzweigenden", LENGTH),
    "D0": ("Outer diameter of the common end", "Außendurchmesser des gemeinsamen Endes", LENGTH),
    "D2": ("Outer diameter of branch end 2", "Außendurchmesser von Abzweigende 2", LENGTH),
    "H1": ("Height of branch end 1", "Höhe von Abzweigende 1", LENGTH),
    "H2": ("Height of branch end 2", "Höhe von Abzweigende 2", LENGTH),
    "a1": ("Offset of branch end 1 from the axis", "Versatz von Abzweigende 1 zur Achse", LENGTH),
    "a2": ("Offset of branch end 2 from the axis", "Versatz von Abzweigende 2 zur Achse", LENGTH),
    "L": ("Length of the outlets", "Länge der Abgänge", LENGTH),
    "beta1": ("Angle of outlet 1 above the horizontal", "Winkel von Abgang 1 über der Waagerechten", ANGLE),
    "beta2": ("Angle of outlet 2 above the horizontal", "Winkel von Abgang 2 über der Waagerechten", ANGLE),
}

# Names that differ from the common ones, shared by the rows below that
# name them.
BRANCH_END_1 = {"D1": ("Outer diameter of branch end 1", "Außendurchmesser von Abzweigende 1")}
KNEES = {
    "s": ("Distance between the knee centres", "Abstand der Kniemitten"),
    "H": ("Height of the knees above the trunk end", "Höhe der Knie über dem Stammende"),
    "h": ("Height of the knees above the junction", "Höhe der Knie über dem Verzweigungspunkt"),
    "D": ("Outer diameter of the trunk", "Außendurchmesser des Stamms"),
}

# ---- conditions --------------------------------------------------------------------------

# Condition texts by the name the check gives them: (English, German).
TEXTS = {
    "t>0": ("The wall thickness must be greater than 0.", "Die Wandstärke muss größer als 0 sein."),
    "D>2t": ("The outer diameter must be greater than twice the wall thickness.",
             "Der Außendurchmesser muss größer als die doppelte Wandstärke sein."),
    "D1>2t": ("The diameter of the branch ends must be greater than twice the wall thickness.",
              "Der Durchmesser der Abzweigenden muss größer als die doppelte Wandstärke sein."),
    "D2>2t": ("The diameter of branch end 2 must be greater than twice the wall thickness.",
              "Der Durchmesser von Abzweigende 2 muss größer als die doppelte Wandstärke sein."),
    "D0>2t": ("The diameter of the common end must be greater than twice the wall thickness.",
              "Der Durchmesser des gemeinsamen Endes muss größer als die doppelte Wandstärke sein."),
    "L1>D/2": ("Branch 1 must be longer than half the diameter.",
               "Abzweig 1 muss länger als der halbe Durchmesser sein."),
    "L2>D/2": ("Branch 2 must be longer than half the diameter.",
               "Abzweig 2 muss länger als der halbe Durchmesser sein."),
    "h>D/2": ("The branch axis must lie higher than half the diameter.",
              "Die Abzweigachse muss höher als der halbe Durchmesser liegen."),
    "s>D": ("The distance of the branch ends must be greater than the diameter.",
            "Der Abstand der Abzweigenden muss größer als der Durchmesser sein."),
    "H>l": ("The branch ends must lie higher than the trunk is long.",
            "Die Abzweigenden müssen höher liegen, als der Stamm lang ist."),
    "phi1<180": ("The angle of branch 1 must be less than 180 degrees.",
                 "Der Winkel von Abzweig 1 muss kleiner als 180 Grad sein."),
    "phi2<180": ("The angle of branch 2 must be less than 180 degrees.",
                 "Der Winkel von Abzweig 2 muss kleiner als 180 Grad sein."),
    "phi1+phi2>0": ("The sum of both branch angles must be greater than 0.",
                    "Die Summe beider Abzweigwinkel muss größer als 0 sein."),
    "L1>cut1": ("Branch 1 must reach past both its cuts.", "Abzweig 1 muss über beide Schnitte hinausreichen."),
    "L2>cut2": ("Branch 2 must reach past both its cuts.", "Abzweig 2 muss über beide Schnitte hinausreichen."),
    "l>mitre": ("The trunk must be longer than its mitres.", "Der Stamm muss länger als seine Gehrungen sein."),
    "H>end": ("The branch ends must lie higher than their own tilt reaches down.",
              "Die Abzweigenden müssen höher liegen, als ihre Neigung nach unten reicht."),
    "s>end": ("The branch ends must not overlap.", "Die Abzweigenden dürfen sich nicht überlappen."),
    "D1<s": ("The diameter of the branch ends must be less than their distance.",
             "Der Durchmesser der Abzweigenden muss kleiner als ihr Abstand sein."),
    "H1>end1": ("Branch end 1 must lie higher than its own tilt reaches down.",
                "Abzweigende 1 muss höher liegen, als seine Neigung nach unten reicht."),
    "H2>end2": ("Branch end 2 must lie higher than its own tilt reaches down.",
                "Abzweigende 2 muss höher liegen, als seine Neigung nach unten reicht."),
    "a1>end1": ("Branch end 1 must not reach over the axis.", "Abzweigende 1 darf nicht über die Achse reichen."),
    "a2>end2": ("Branch end 2 must not reach over the axis.", "Abzweigende 2 darf nicht über die Achse reichen."),
    "crotch": ("The branch ends must part faster than they widen.",
               "Die Abzweigenden müssen schneller auseinanderlaufen, als sie breiter werden."),
    "H1>crotch": ("Branch end 1 must lie higher than the crotch.", "Abzweigende 1 muss höher als der Zwickel liegen."),
    "H2>crotch": ("Branch end 2 must lie higher than the crotch.", "Abzweigende 2 muss höher als der Zwickel liegen."),
    "h>top": ("The legs' top ends must lie higher than their own tilt reaches down.",
              "Die oberen Schenkelenden müssen höher liegen, als ihre Neigung nach unten reicht."),
    "s>tops": ("The legs' top ends must not overlap.", "Die oberen Schenkelenden dürfen sich nicht überlappen."),
    "H>mitre": ("The total height must exceed the height of the junction and the mitres.",
                "Die Gesamthöhe muss die Höhe des Verzweigungspunkts und der Gehrungen übersteigen."),
    "h>D1/2": ("The knees must lie higher than half the branch diameter.",
               "Die Knie müssen höher als der halbe Abzweigdurchmesser liegen."),
    "s>knees": ("The knees must not overlap.", "Die Knie dürfen sich nicht überlappen."),
    "L>knee": ("The outlets must be longer than their knees.", "Die Abgänge müssen länger als ihre Knie sein."),
    "beta1>=0": ("The angle of outlet 1 must not be negative.", "Der Winkel von Abgang 1 darf nicht negativ sein."),
    "beta1<=90": ("The angle of outlet 1 must not exceed 90 degrees.",
                  "Der Winkel von Abgang 1 darf 90 Grad nicht übersteigen."),
    "beta2>=0": ("The angle of outlet 2 must not be negative.", "Der Winkel von Abgang 2 darf nicht negativ sein."),
    "beta2<=90": ("The angle of outlet 2 must not exceed 90 degrees.",
                  "Der Winkel von Abgang 2 darf 90 Grad nicht übersteigen."),
    "L1>knee1": ("Outlet 1 must be longer than its knee.", "Abgang 1 muss länger als sein Knie sein."),
    "L2>knee2": ("Outlet 2 must be longer than its knee.", "Abgang 2 muss länger als sein Knie sein."),
    "s>knee1": ("Knee 1 must stay clear of the other branch.", "Knie 1 muss vom anderen Abzweig frei bleiben."),
    "s>knee2": ("Knee 2 must stay clear of the other branch.", "Knie 2 muss vom anderen Abzweig frei bleiben."),
    "knee1": ("Outlet 1 must turn upwards at its knee.", "Abgang 1 muss am Knie nach oben abbiegen."),
    "knee2": ("Outlet 2 must turn upwards at its knee.", "Abgang 2 muss am Knie nach oben abbiegen."),
    "h>trunk": ("The knees must lie high enough above the junction for the trunk.",
                "Die Knie müssen hoch genug über dem Verzweigungspunkt für den Stamm liegen."),
    "h<H-mitre": ("The junction must lie above the trunk end and its mitres.",
                  "Der Verzweigungspunkt muss über dem Stammende und seinen Gehrungen liegen."),
}

# Condition texts that differ from the common ones, shared by the rows
# below that name them.
BRANCH_END_1_TEXTS = {
    "D1>2t": ("The diameter of branch end 1 must be greater than twice the wall thickness.",
              "Der Durchmesser von Abzweigende 1 muss größer als die doppelte Wandstärke sein."),
}


# The German article of each parameter name, by its first word.
ARTICLES = {"Länge": "Die", "Höhe": "Die", "Wandstärke": "Die", "Gesamthöhe": "Die", "Außendurchmesser": "Der",
            "Abstand": "Der", "Winkel": "Der", "Versatz": "Der"}


def name_of(row, symbol):
    en, de, _ = PARAMS[symbol]
    return row.names.get(symbol, (en, de))


def condition(row, key):
    if key in row.texts:
        en, de = row.texts[key]
    elif key in TEXTS:
        en, de = TEXTS[key]
    else:
        # "<symbol>>0": the parameter must be positive.
        symbol = key[:-2]
        assert key.endswith(">0") and symbol in PARAMS, key
        en, de = name_of(row, symbol)
        en = "The %s must be greater than 0." % (en[0].lower() + en[1:])
        de = "%s %s muss größer als 0 sein." % (ARTICLES[de.split()[0]], de)
    return Condition(en, de, key)


# ---- options -----------------------------------------------------------------------------

def registered_options():
    """The 060 figures: the seam turns of branch 1, branch 2 and the trunk
    at 19 to 21, and map A from position 21 on two positions higher."""
    a = technology_options()
    seams = [
        Field("seam1", "Seam angle of branch 1", "Nahtwinkel von Abzweig 1", ANGLE, 0.0),
        Field("seam2", "Seam angle of branch 2", "Nahtwinkel von Abzweig 2", ANGLE, 0.0),
        Field("seam3", "Seam angle of the trunk", "Nahtwinkel des Stamms", ANGLE, 0.0),
        filler("option22"),
    ]
    out = a[:19] + seams + a[21:]
    for k in range(23, len(out)):
        if out[k].kind == "filler":
            out[k] = filler("option%d" % k)
    assert len(out) == 104 and out[23].key == "dash"
    return out


# ---- schemes -----------------------------------------------------------------------------

# The view box and the dimension lines of each form at the defaults (in
# the frames of the builders).

def tee_lines(v):
    r = v["D"] / 2
    box = ((-v["L1"], -r, 0), (v["L2"], r, v["h"] + r))
    dims = [Dimension("L1", (-v["L1"], 0, v["h"] + r), (0, 0, v["h"] + r)),
            Dimension("L2", (0, 0, v["h"] + r), (v["L2"], 0, v["h"] + r)),
            Dimension("h", (r + 40, 0, 0), (r + 40, 0, v["h"])),
            Dimension("D", (-r, 0, 0), (r, 0, 0)),
            Dimension("t", (0, -r, 0.5 * v["h"]), (60, -r - 140, 0.4 * v["h"]), leader=True)]
    return box, dims


def symmetric_y_lines(v):
    r, e = v["D"] / 2, v["H"] - v["l"]
    box = ((-v["s"] / 2 - r, -r, -v["l"]), (v["s"] / 2 + r, r, e + r))
    dims = [Dimension("s", (-v["s"] / 2, 0, e), (v["s"] / 2, 0, e)),
            Dimension("H", (v["s"] / 2 + r, 0, -v["l"]), (v["s"] / 2 + r, 0, e)),
            Dimension("l", (-r - 40, 0, -v["l"]), (-r - 40, 0, 0)),
            Dimension("D", (-r, 0, -v["l"]), (r, 0, -v["l"])),
            Dimension("t", (0, -r, -v["l"] / 2), (60, -r - 140, -0.6 * v["l"]), leader=True)]
    return box, dims


def asymmetric_y_lines(v):
    r = v["D"] / 2
    p1, p2 = math.radians(v["phi1"]), math.radians(v["phi2"])
    e1 = (-v["L1"] * math.sin(p1), 0, v["L1"] * math.cos(p1))
    e2 = (v["L2"] * math.sin(p2), 0, v["L2"] * math.cos(p2))
    box = ((e1[0] - r, -r, -v["l"]), (e2[0] + r, r, max(e1[2], e2[2]) + r))
    dims = [Dimension("L1", (0, 0, 0), e1), Dimension("L2", (0, 0, 0), e2),
            Dimension("l", (-r - 30, 0, -v["l"]), (-r - 30, 0, 0)),
            Dimension("D", (-r, 0, -v["l"]), (r, 0, -v["l"])),
            Dimension("phi1", (0, 0, 0.5 * v["l"]), (-0.3 * v["L1"], 0, 0.7 * v["L1"]), leader=True),
            Dimension("phi2", (0, 0, 0.5 * v["l"]), (0.3 * v["L2"], 0, 0.7 * v["L2"]), leader=True),
            Dimension("t", (0, -r, -v["l"] / 2), (40, -r - 30, -0.6 * v["l"]), leader=True)]
    return box, dims


def symmetric_cones_lines(v):
    r0, r1 = v["D0"] / 2, v["D1"] / 2
    box = ((-v["s"] / 2 - r1, -r0, 0), (v["s"] / 2 + r1, r0, v["H"] + r1))
    dims = [Dimension("s", (-v["s"] / 2, 0, v["H"]), (v["s"] / 2, 0, v["H"])),
            Dimension("H", (v["s"] / 2 + r1, 0, 0), (v["s"] / 2 + r1, 0, v["H"])),
            Dimension("D1", (v["s"] / 2 - r1, 0, v["H"] + 0.5 * r1), (v["s"] / 2 + r1, 0, v["H"] + 0.5 * r1)),
            Dimension("D0", (-r0, 0, 0), (r0, 0, 0)),
            Dimension("t", (0, -r0, 0), (0.6 * r0, -r0 - 40, 0.35 * v["H"]), leader=True)]
    return box, dims


def cones_lines(v):
    r0, r1, r2 = v["D0"] / 2, v["D1"] / 2, v["D2"] / 2
    top = max(v["H1"] + r1, v["H2"] + r2)
    box = ((-v["a1"] - r1, -r0, 0), (v["a2"] + r2, r0, top))
    dims = [Dimension("a1", (-v["a1"], 0, v["H1"]), (0, 0, v["H1"])),
            Dimension("a2", (0, 0, v["H2"]), (v["a2"], 0, v["H2"])),
            Dimension("H1", (-v["a1"] - r1, 0, 0), (-v["a1"] - r1, 0, v["H1"])),
            Dimension("H2", (v["a2"] + r2, 0, 0), (v["a2"] + r2, 0, v["H2"])),
            Dimension("D1", (-v["a1"] - r1, 0, v["H1"] + 0.5 * r1), (-v["a1"] + r1, 0, v["H1"] + 0.5 * r1)),
            Dimension("D2", (v["a2"] - r2, 0, v["H2"] + 0.5 * r2), (v["a2"] + r2, 0, v["H2"] + 0.5 * r2)),
            Dimension("D0", (-r0, 0, 0), (r0, 0, 0)),
            Dimension("t", (0, -r0, 0), (50, -r0 - 140, 0.1 * v["H1"]), leader=True)]
    return box, dims


def branch_lines(v):
    # The round branch and the five pieces: origin at the junction, knees or
    # top ends at height h; the outlets of the five pieces (L, or L1 and L2
    # with their angles and D2).
    d1 = v["D1"]
    r, r1 = v["D"] / 2, d1 / 2
    s2 = v["s"] / 2
    low = v["h"] - v["H"]
    reach = v.get("L", max(v.get("L1", 0), v.get("L2", 0)))
    box = ((-s2 - reach - r1, -r, low), (s2 + reach + r1, r, v["h"] + reach + r1))
    dims = [Dimension("s", (-s2, 0, v["h"]), (s2, 0, v["h"])),
            Dimension("H", (s2 + r1, 0, low), (s2 + r1, 0, v["h"])),
            Dimension("h", (-s2 - r1, 0, 0), (-s2 - r1, 0, v["h"])),
            Dimension("D", (-r, 0, low), (r, 0, low)),
            Dimension("D1", (-s2 - r1, 0, v["h"] + 0.6 * r1), (-s2 + r1, 0, v["h"] + 0.6 * r1)),
            Dimension("t", (0, -r, low / 2), (50, -r - 40, 0.6 * low), leader=True)]
    if "L" in v:
        dims.append(Dimension("L", (s2, 0, v["h"] - r1), (s2 + v["L"], 0, v["h"] - r1)))
    if "D2" in v:
        dims[4] = Dimension("D1", (-s2 - r1, 0, v["h"] - 0.6 * r1), (-s2 + r1, 0, v["h"] - 0.6 * r1))
        r2 = v["D2"] / 2
        dims += [Dimension("D2", (s2 - r2, 0, v["h"] - 0.6 * r2), (s2 + r2, 0, v["h"] - 0.6 * r2)),
                 Dimension("L1", (-s2, 0, v["h"] + 0.8 * r1), (-s2 - v["L1"], 0, v["h"] + 0.8 * r1)),
                 Dimension("L2", (s2, 0, v["h"] + 0.8 * r2), (s2 + v["L2"], 0, v["h"] + 0.8 * r2)),
                 Dimension("beta1", (-s2, 0, v["h"]), (-s2 + 0.3 * v["L1"], 0, v["h"] + 1.4 * v["L1"]),
                           leader=True),
                 Dimension("beta2", (s2, 0, v["h"]), (s2 - 0.3 * v["L2"], 0, v["h"] + 1.4 * v["L2"]),
                           leader=True)]
    return box, dims


def with_margin(box):
    """The box with a margin round the figure for the labels."""
    lo, hi = box
    m = 0.12 * max(h - l for l, h in zip(lo, hi))
    return tuple(c - m for c in lo), tuple(c + m for c in hi)


# ---- the figures ------------------------------------------------------------------------

class YPiece:
    """One figure's row: code, title, the lines of its form's scheme, the
    parameter symbols by position with their defaults, the condition keys in
    the order its check writes them, the names and condition texts of its own
    (by symbol and by key) and whether it reads each piece's seam turn at
    options 19 to 21."""

    def __init__(self, code, title, lines, layout, defaults, conditions, names=None, texts=None,
                 seam_turns=False):
        self.code, self.title, self.lines = code, title, lines
        self.symbols, self.defaults = layout.split(), [float(d) for d in defaults]
        self.conditions = conditions.split()
        self.names, self.texts = names or {}, texts or {}
        self.seam_turns = seam_turns


ROWS = [
    YPiece("060000", "T of three cylinders", tee_lines, "L1 L2 h t D", (500, 600, 400, 2, 200),
           "h>0 L1>0 L2>0 D>0 t>0 D>2t L1>D/2 L2>D/2 h>D/2", seam_turns=True),
    YPiece("060100", "symmetric Y of three cylinders", symmetric_y_lines, "s H t l D", (1000, 900, 2, 300, 300),
           "H>0 l>0 s>0 D>0 t>0 D>2t s>D H>l", seam_turns=True,
           names={"H": ("Height of the branch-end centres above the trunk end",
                        "Höhe der Mitten der Abzweigenden über dem Stammende")}),
    YPiece("060110", "Y of three cylinders, each branch its own angle and length", asymmetric_y_lines,
           "phi1 phi2 L1 L2 l t D", (40, 30, 600, 500, 300, 2, 250),
           "L1>0 L2>0 l>0 D>0 t>0 D>2t phi1<180 phi2<180 phi1+phi2>0 L1>cut1 L2>cut2 l>mitre", seam_turns=True,
           names={"L1": ("Length of branch 1 from the junction", "Länge von Abzweig 1 ab dem Verzweigungspunkt"),
                  "L2": ("Length of branch 2 from the junction", "Länge von Abzweig 2 ab dem Verzweigungspunkt")}),
    YPiece("061000", "symmetric Y of two cones, branch ends square to their axes", symmetric_cones_lines,
           "s H D1 t D0", (1000, 800, 400, 2, 600), "s>0 H>0 D1>0 D0>0 t>0 D1>2t D0>2t H>end s>end"),
    YPiece("061100", "Y of two cones, branch ends square to their axes, each branch its own", cones_lines,
           "D1 D2 H1 H2 t D0 a1 a2", (300, 250, 900, 700, 2, 400, 350, 300),
           "a1>0 a2>0 H1>0 H2>0 D1>0 D2>0 D0>0 t>0 D1>2t D2>2t D0>2t H1>end1 H2>end2 a1>end1 a2>end2",
           names=BRANCH_END_1, texts=BRANCH_END_1_TEXTS),
    YPiece("062000", "symmetric Y of two cones, branch ends parallel to the common end", symmetric_cones_lines,
           "s H D1 t D0", (1000, 800, 400, 2, 600), "s>0 H>0 D1>0 D0>0 t>0 D1>2t D0>2t D1<s"),
    YPiece("062100", "Y of two cones, branch ends parallel to the common end, each branch its own", cones_lines,
           "D1 D2 H1 H2 t D0 a1 a2", (300, 250, 900, 700, 2, 400, 350, 300),
           "a1>0 a2>0 H1>0 H2>0 D1>0 D2>0 D0>0 t>0 D1>2t D2>2t D0>2t crotch H1>crotch H2>crotch",
           names=BRANCH_END_1, texts=BRANCH_END_1_TEXTS),
    YPiece("063000", "round branch of a stem and two legs", branch_lines, "s H h D1 t D",
           (1000, 1500, 800, 300, 2, 500), "s>0 H>0 h>0 D1>0 D>0 t>0 D1>2t D>2t h>top s>tops H>mitre",
           names={"s": ("Distance between the centres of the legs' top ends",
                        "Abstand der Mitten der oberen Schenkelenden"),
                  "H": ("Total height, stem end to the legs' top ends",
                        "Gesamthöhe vom Stammende bis zu den oberen Schenkelenden"),
                  "h": ("Height of the legs' top ends above the branch point",
                        "Höhe der oberen Schenkelenden über dem Verzweigungspunkt"),
                  "D1": ("Outer diameter of the legs", "Außendurchmesser der Schenkel"),
                  "D": ("Outer diameter of the stem", "Außendurchmesser des Stamms")},
           texts={"D1>2t": ("The diameter of the legs must be greater than twice the wall thickness.",
                            "Der Durchmesser der Schenkel muss größer als die doppelte Wandstärke sein."),
                  "D>2t": ("The diameter of the stem must be greater than twice the wall thickness.",
                           "Der Durchmesser des Stamms muss größer als die doppelte Wandstärke sein.")}),
    YPiece("064000", "symmetric Y of five pieces", branch_lines, "s H h D1 L t D",
           (1000, 1500, 800, 300, 200, 2, 500),
           "s>0 H>0 h>0 L>0 D1>0 D>0 t>0 D1>2t D>2t h>D1/2 s>knees H>mitre L>knee",
           names=dict(KNEES, D1=("Outer diameter of the branches", "Außendurchmesser der Abzweige")),
           texts={"D1>2t": ("The diameter of the branches must be greater than twice the wall thickness.",
                            "Der Durchmesser der Abzweige muss größer als die doppelte Wandstärke sein.")}),
    YPiece("064100", "Y of five pieces, each branch its own", branch_lines, "L1 L2 beta1 beta2 H h D t D1 D2 s",
           (200, 250, 30, 0, 1500, 800, 500, 2, 300, 250, 1000),
           "s>0 H>0 h>0 L1>0 L2>0 D1>0 D2>0 D>0 t>0 D1>2t D2>2t D>2t beta1>=0 beta1<=90 beta2>=0 "
           "beta2<=90 L1>knee1 L2>knee2 s>knee1 s>knee2 knee1 knee2 h>trunk h<H-mitre",
           names=dict(KNEES, D1=("Outer diameter of branch 1", "Außendurchmesser von Abzweig 1"),
                      D2=("Outer diameter of branch 2", "Außendurchmesser von Abzweig 2"),
                      L1=("Length of outlet 1", "Länge von Abgang 1"), L2=("Length of outlet 2", "Länge von Abgang 2")),
           texts={"D1>2t": ("The diameter of branch 1 must be greater than twice the wall thickness.",
                            "Der Durchmesser von Abzweig 1 muss größer als die doppelte Wandstärke sein."),
                  "D2>2t": ("The diameter of branch 2 must be greater than twice the wall thickness.",
                            "Der Durchmesser von Abzweig 2 muss größer als die doppelte Wandstärke sein.")}),
]


def figure(row):
    params = []
    for symbol, default in zip(row.symbols, row.defaults):
        en, de = name_of(row, symbol)
        params.append(Field(symbol, en, de, PARAMS[symbol][2], default))
    conditions = [condition(row, key) for key in row.conditions]
    options = registered_options() if row.seam_turns else technology_options()
    box, dims = row.lines(dict(zip(row.symbols, row.defaults)))
    return Figure(row.code, row.title, params, conditions, options, with_margin(box), dims,
                  view=(0.6, -1.0, 0.45), up=(0.0, 0.0, 1.0))


def figures():
    return [figure(row) for row in ROWS]
