"""Horizontal saddles on a round pipe: an oblong duct standing on the side
of a main pipe, the long axis of its section along the pipe, with a round
top (050000 centred, 050100 offset sideways, 050200 the top shifted along
the pipe) or an oblong top (051000, 051100, 051200 in the same order).

The options are those of the branch-on-body figures, the saddle as the
branch; the saddle's seam is always the middle of its first straight side,
so the branch's seam angle is not read."""

import math

from branch_on_body_options import branch_on_body_options
from figdata import LENGTH, THICKNESS, Condition, Dimension, Field, Figure, filler, greater_zero
from saddle_fields import PIPE_DIAMETER, PIPE_DIAMETER_WALL, PIPE_LENGTH, PIPE_WALL

DEFAULTS = {"D": 400.0, "s": 1.0, "a": 200.0, "b": 300.0, "L": 1000.0, "p": 500.0, "v": 50.0, "l": 400.0,
            "w": 260.0, "e": 20.0, "H": 400.0, "t": 2.0}

FIELDS = {
    "D": ("Outside diameter of the pipe", "Außendurchmesser des Rohres", LENGTH),
    "s": ("Sheet thickness of the saddle", "Blechdicke des Sattels", THICKNESS),
    "L": ("Length of the pipe", "Länge des Rohres", LENGTH),
    "p": ("Distance of the saddle's centre from the start of the pipe",
          "Abstand der Sattelmitte vom Anfang des Rohres", LENGTH),
    "v": ("Shift of the top's centre along the pipe", "Verschiebung der Mitte der Oberseite längs des Rohres",
          LENGTH),
    "l": ("Length of the foot along the pipe", "Länge des Fußes längs des Rohres", LENGTH),
    "w": ("Width of the foot across the pipe", "Breite des Fußes quer zum Rohr", LENGTH),
    "e": ("Sideways offset of the saddle's centre line", "Seitlicher Versatz der Mittellinie des Sattels",
          LENGTH),
    "H": ("Height of the top above the pipe's axis", "Höhe der Oberseite über der Rohrachse", LENGTH),
    "t": ("Wall thickness of the pipe", "Wandstärke des Rohres", THICKNESS),
}
ROUND_TOP = ("Diameter of the top", "Durchmesser der Oberseite", LENGTH)
OBLONG_TOP = ("Width of the top across the pipe", "Breite der Oberseite quer zum Rohr", LENGTH)
TOP_LENGTH = ("Length of the top along the pipe", "Länge der Oberseite längs des Rohres", LENGTH)


def params(positions, oblong):
    fields = dict(FIELDS, a=OBLONG_TOP if oblong else ROUND_TOP, b=TOP_LENGTH)
    out = [filler("param%d" % k) for k in range(max(positions.values()) + 1)]
    for key, at in positions.items():
        en, de, kind = fields[key]
        out[at] = Field(key, en, de, kind, DEFAULTS[key])
    return out


# ---- conditions ----------------------------------------------------------------------

SADDLE_WALL = Condition("The sheet thickness of the saddle must be greater than 0.",
                "Die Blechdicke des Sattels muss größer als 0 sein.", "wall")
POSITION = greater_zero("distance of the saddle's centre from the start of the pipe", "Der Abstand der Sattelmitte vom Anfang des Rohres", "position")
HEIGHT = greater_zero("height of the top", "Die Höhe der Oberseite", "height")
FOOT_LENGTH = greater_zero("length of the foot", "Die Länge des Fußes", "footlength")
FOOT_WIDTH = greater_zero("width of the foot", "Die Breite des Fußes", "footwidth")


def wall_twice(key, en, de):
    return Condition("The %s must be greater than twice the sheet thickness of the saddle." % en,
             "%s muss größer als die doppelte Blechdicke des Sattels sein." % de, key)


FOOT_LENGTH_WALL = wall_twice("footlengthwall", "length of the foot", "Die Länge des Fußes")
FOOT_WIDTH_WALL = wall_twice("footwidthwall", "width of the foot", "Die Breite des Fußes")
TOP_NARROWER = Condition("Hint: the top should be narrower than the pipe.",
                 "Hinweis: die Oberseite sollte schmaler als das Rohr sein.", "topnarrower")
TOP_ABOVE = Condition("The top must lie higher above the pipe's axis than half the pipe's diameter.",
              "Die Oberseite muss höher über der Rohrachse liegen als der halbe Rohrdurchmesser.", "topabove")
FLARE = Condition("The saddle's side must be steeper than the tangent from the top's edge to the pipe, so that every "
          "generator of the saddle meets the pipe.",
          "Die Seite des Sattels muss steiler als die Tangente von der Kante der Oberseite an das Rohr sein, so "
          "dass jede Mantellinie des Sattels das Rohr trifft.", "flare")
PLACEMENT = [
    Condition("The foot must begin after the start of the pipe: the distance of its centre must exceed half its length.",
      "Der Fuß muss nach dem Anfang des Rohres beginnen: der Abstand seiner Mitte muss größer als seine "
      "halbe Länge sein.", "positionstart"),
    Condition("The foot must end before the end of the pipe.", "Der Fuß muss vor dem Ende des Rohres enden.",
      "positionend"),
]


def round_top_conditions(shifted):
    return [
        PIPE_DIAMETER,
        greater_zero("diameter of the top", "Der Durchmesser der Oberseite", "top"),
        PIPE_WALL, SADDLE_WALL, POSITION, PIPE_LENGTH, HEIGHT, FOOT_LENGTH, FOOT_WIDTH, PIPE_DIAMETER_WALL,
        wall_twice("topwall", "diameter of the top", "Der Durchmesser der Oberseite"),
        FOOT_LENGTH_WALL, FOOT_WIDTH_WALL,
        Condition("Hint: the foot should be %s the top's diameter." % ("at least as wide as" if shifted else "wider than"),
          "Hinweis: der Fuß sollte %s der Durchmesser der Oberseite sein."
          % ("mindestens so breit wie" if shifted else "breiter als"), "footwider"),
        TOP_NARROWER if not shifted else
        Condition("Hint: the top should be at most as wide as the pipe.",
          "Hinweis: die Oberseite sollte höchstens so breit wie das Rohr sein.", "topnarrower"),
        Condition("The foot must be %s wide." % ("at least as long as" if shifted else "longer than"),
          "Der Fuß muss %s breit sein." % ("mindestens so lang wie" if shifted else "länger als"), "footoblong"),
        TOP_ABOVE, FLARE,
    ] + PLACEMENT


def oblong_top_conditions():
    return [
        PIPE_DIAMETER,
        greater_zero("length of the top", "Die Länge der Oberseite", "toplength"),
        greater_zero("width of the top", "Die Breite der Oberseite", "top"),
        PIPE_WALL, SADDLE_WALL, POSITION, PIPE_LENGTH, HEIGHT, FOOT_LENGTH, FOOT_WIDTH, PIPE_DIAMETER_WALL,
        wall_twice("toplengthwall", "length of the top", "Die Länge der Oberseite"),
        wall_twice("topwall", "width of the top", "Die Breite der Oberseite"),
        FOOT_LENGTH_WALL, FOOT_WIDTH_WALL,
        Condition("Hint: the foot should be longer than the top.", "Hinweis: der Fuß sollte länger als die Oberseite sein.",
          "footlonger"),
        Condition("Hint: the foot should be wider than the top.", "Hinweis: der Fuß sollte breiter als die Oberseite sein.",
          "footwider"),
        TOP_NARROWER,
        Condition("The top must be longer than wide.", "Die Oberseite muss länger als breit sein.", "topoblong"),
        Condition("The foot must be longer than wide.", "Der Fuß muss länger als breit sein.", "footoblong"),
        TOP_ABOVE, FLARE,
    ] + PLACEMENT


# ---- scheme ------------------------------------------------------------------------------

def scheme(keys, oblong):
    d = DEFAULTS
    R, L, p, H, a, l, w = d["D"] / 2, d["L"], d["p"], d["H"], d["a"], d["l"], d["w"]
    b = d["b"] if oblong else a
    e = d["e"] if "e" in keys else 0.0
    v = d["v"] if "v" in keys else 0.0
    m = 0.15 * L
    box = ((-R - m, -R - m, -p - m), (H + 1.5 * m, R + m, L - p + m))
    dims = [
        Dimension("L", (-R - 0.5 * m, 0, -p), (-R - 0.5 * m, 0, L - p)),
        Dimension("D", (-R, 0, -p - 0.5 * m), (R, 0, -p - 0.5 * m)),
        Dimension("p", (0, -R - 0.5 * m, -p), (0, -R - 0.5 * m, 0)),
        Dimension("H", (0, e - a / 2 - 0.5 * m, v), (H, e - a / 2 - 0.5 * m, v)),
        # The top's size across the pipe, its value apart from the middle
        # where b, drawn beside the top, would meet it.
        Dimension("a", (H, e - a / 2, v), (H, e + a / 2, v), label_at=(H, e, v - 0.8 * m)),
        # Beside the top, with extension lines, clear of the size a across it.
        Dimension("b", (H, e + a / 2 + 0.4 * m, v - b / 2), (H, e + a / 2 + 0.4 * m, v + b / 2),
                  ext=[((H, e, v - b / 2), (H, e + a / 2 + 0.5 * m, v - b / 2)),
                       ((H, e, v + b / 2), (H, e + a / 2 + 0.5 * m, v + b / 2))]),
        Dimension("l", (R, e + w / 2 + 0.3 * m, -l / 2), (R, e + w / 2 + 0.3 * m, l / 2)),
        Dimension("w", (R, e - w / 2, -l / 2 - 0.3 * m), (R, e + w / 2, -l / 2 - 0.3 * m)),
        Dimension("t", (0, -R, L - p), (-0.5 * m, -R - m, L - p + 0.5 * m), leader=True),
        Dimension("s", (H, e + a / 2, v), (H + m, e + a / 2 + 0.5 * m, v), leader=True),
        Dimension("e", (R + 0.2 * m, 0, l / 2 + 0.3 * m), (R + 0.2 * m, e, l / 2 + 0.3 * m)),
        Dimension("v", (H, 0, v), (H + m, 0, v + 1.5 * m), leader=True),
    ]
    return box, [x for x in dims if x.key in keys]


def figure(code, title, keys, conditions, oblong):
    positions = {k: i for i, k in enumerate(keys.split())}
    box, dims = scheme(positions, oblong)
    return Figure(code, title, params(positions, oblong), conditions, branch_on_body_options(branch_seam=False),
                  box, dims, view=(0.8, -1.0, 0.5), up=(1.0, 0.0, 0.0))


def figures():
    return [
        figure("050000", "saddle with a round top on a round pipe", "D s a L p l w H t",
               round_top_conditions(False), False),
        figure("050100", "saddle with a round top on a round pipe, offset sideways", "D s a L p l w e H t",
               round_top_conditions(False), False),
        figure("050200", "saddle with a round top on a round pipe, the top shifted along the pipe",
               "D s a L p v l w H t", round_top_conditions(True), False),
        figure("051000", "saddle with an oblong top on a round pipe", "D s a b L p l w H t",
               oblong_top_conditions(), True),
        figure("051100", "saddle with an oblong top on a round pipe, offset sideways", "D s a b L p l w e H t",
               oblong_top_conditions(), True),
        figure("051200", "saddle with an oblong top on a round pipe, the top shifted along the pipe",
               "D s a L p v b l w H t", oblong_top_conditions(), True),
    ]
