"""The saddles whose curves on the pipe are computed from their dimensions:
the box on a round pipe (052000, and 052200 with its top circle shifted
along the pipe), the vertical saddles (053000, 053200 shifted) and the
special saddle (055000, a kinked branch of two pieces).

Their option block is that of the branch-on-body figures, without the seam
angles (the pipe's seam always lies opposite the branch); option 18 counts
the divisions per quarter circle of the top (per half circle of the special
saddle's branch).  The special saddle reads its joint-mark type and length
at 184 and 186."""

import copy
import math

from branch_on_body_options import branch_on_body_options
from figdata import (ANGLE, INTEGER, LENGTH, THICKNESS, Condition, Dimension, Field, Figure, arc_dimension, filler,
                     greater_zero)
from saddle_fields import PIPE_DIAMETER, PIPE_DIAMETER_WALL, PIPE_LENGTH, PIPE_WALL


def options(divisions_en, divisions_de, special=False):
    table = branch_on_body_options(branch_seam=False)
    table[20] = filler("option20")
    table[18] = Field("divisions", divisions_en, divisions_de, INTEGER, 8)
    if special:
        jointtype, jointlength = copy.copy(table[183]), copy.copy(table[184])
        table[183] = filler("option183")
        table[184] = jointtype
        table += [filler("option185"), jointlength]
    return table


def params(fields, positions, defaults):
    out = [filler("param%d" % k) for k in range(max(positions.values()) + 1)]
    for key, at in positions.items():
        en, de, kind = fields[key]
        out[at] = Field(key, en, de, kind, defaults[key])
    return out


def figure(code, title, fields, positions, defaults, conditions, opts, box, dims, view=((0.8, -1.0, 0.5),
                                                                                   (0.0, 0.0, 1.0))):
    dims = [d for d in dims if d.key in positions]
    return Figure(code, title, params(fields, positions, defaults), conditions, opts, box, dims,
                  view=view[0], up=view[1])


# The box seen from its side, standing up, the pipe running to the right: the
# pipe is long beside the box, which the common view shows small.
BOX_VIEW = ((0.5, 1.0, 0.3), (1.0, 0.0, 0.0))


def wall_bound(key, en, de):
    return Condition("The %s must be greater than twice the wall thickness." % en,
             "%s muss größer als die doppelte Wandstärke sein." % de, key)


PIPE_FIELDS = {
    "D": ("Outside diameter of the pipe", "Außendurchmesser des Rohres", LENGTH),
    "L": ("Length of the pipe", "Länge des Rohres", LENGTH),
    "p": ("Distance of the foot's centre from the start of the pipe",
          "Abstand der Fußmitte vom Anfang des Rohres", LENGTH),
}


# ---- the box ------------------------------------------------------------------------

BOX_FIELDS = dict(PIPE_FIELDS)
BOX_FIELDS.update({
    "s": ("Wall thickness of the box", "Wandstärke des Kastens", THICKNESS),
    "d": ("Outside diameter of the top circle", "Außendurchmesser des oberen Kreises", LENGTH),
    "v": ("Shift of the top circle along the pipe", "Verschiebung des oberen Kreises entlang des Rohres",
          LENGTH),
    "l": ("Length of the foot along the pipe", "Länge des Fußes längs des Rohres", LENGTH),
    "w": ("Width of the foot across the pipe", "Breite des Fußes quer zum Rohr", LENGTH),
    "H": ("Height of the top above the pipe's axis", "Höhe der Oberseite über der Rohrachse", LENGTH),
    "t": ("Wall thickness of the pipe", "Wandstärke des Rohres", THICKNESS),
})

BOX_DEFAULTS = {"D": 400.0, "s": 2.0, "d": 200.0, "L": 1000.0, "p": 500.0, "v": 40.0, "l": 300.0, "w": 240.0,
                "H": 400.0, "t": 2.0}


def box_conditions(top_wider_than_pipe):
    tangent_en = ("The long sides of the foot must lie below the tangent from the top circle's edge to the "
                  "pipe, unless the top circle is at least as wide as the %s.")
    tangent_de = ("Die Längsseiten des Fußes müssen unter der Tangente vom Rand des oberen Kreises an das Rohr "
                  "liegen, außer der obere Kreis ist mindestens so breit wie %s.")
    which = ("pipe", "das Rohr") if top_wider_than_pipe else ("foot", "der Fuß")
    return [
        PIPE_DIAMETER,
        greater_zero("outside diameter of the top circle", "Der Außendurchmesser des oberen Kreises", "topdiameter"),
        PIPE_WALL,
        Condition("The wall thickness of the box must be greater than 0.",
          "Die Wandstärke des Kastens muss größer als 0 sein.", "boxwall"),
        greater_zero("distance of the foot from the start of the pipe", "Der Abstand des Fußes vom Anfang des Rohres", "position"),
        PIPE_LENGTH,
        greater_zero("height of the top", "Die Höhe der Oberseite", "height"),
        greater_zero("length of the foot", "Die Länge des Fußes", "footlength"),
        greater_zero("width of the foot", "Die Breite des Fußes", "footwidth"),
        PIPE_DIAMETER_WALL,
        wall_bound("topdiameterwall", "diameter of the top circle", "Der Durchmesser des oberen Kreises"),
        wall_bound("footlengthwall", "length of the foot", "Die Länge des Fußes"),
        wall_bound("footwidthwall", "width of the foot", "Die Breite des Fußes"),
        Condition("The top must lie above the pipe: twice its height must exceed the pipe's diameter.",
          "Der obere Kreis muss über dem Rohr liegen: die doppelte Höhe muss größer als der Rohrdurchmesser sein.",
          "heightpipe"),
        Condition("The foot must not be wider than the pipe, on the inner surfaces too.",
          "Der Fuß darf nicht breiter als das Rohr sein, auch an den Innenflächen.", "footfits"),
        Condition("The foot's end wall must end after the start of the pipe.",
          "Die Stirnwand des Fußes muss nach dem Anfang des Rohres enden.", "startclear"),
        Condition("The foot's end wall must end before the end of the pipe.",
          "Die Stirnwand des Fußes muss vor dem Ende des Rohres enden.", "endclear"),
        Condition(tangent_en % which[0], tangent_de % which[1], "tangent"),
    ]


def top_on_pipe_scheme(v, keys, shift, foot_x):
    """The scheme of a top circle above a foot on the pipe; keys names the
    top's diameter, shift, height and wall, the foot's length along and
    across the pipe and the pipe's wall."""
    d, shift_key, height, top_wall, along, across, pipe_wall = keys.split()
    R, r, L, p, H = v["D"] / 2, v[d] / 2, v["L"], v["p"], v[height]
    l, w = v[along], v[across]
    z0 = v[shift_key] if shift else 0.0
    m = 0.15 * L
    box = ((-R - m, -R - m, -p - m), (H + m, R + m, L - p + m))
    dims = [
        Dimension("L", (-R - 0.5 * m, 0, -p), (-R - 0.5 * m, 0, L - p)),
        Dimension("D", (-R, 0, -p - 0.5 * m), (R, 0, -p - 0.5 * m)),
        Dimension("p", (0, -R - 0.5 * m, -p), (0, -R - 0.5 * m, 0)),
        Dimension(d, (H, -r, z0), (H, r, z0)),
        # The shift of the top along the pipe, its value apart below the
        # top where its wall's leader and diameter meet.
        Dimension(shift_key, (H + 0.5 * m, 0, 0), (H + 0.5 * m, 0, z0), label_at=(H + 0.5 * m, -r - 0.5 * m, z0 / 2),
                  ext=[((H, 0, 0), (H + 0.6 * m, 0, 0)), ((H, 0, z0), (H + 0.6 * m, 0, z0))]),
        Dimension(along, (foot_x, -w / 2 - 0.5 * m, -l / 2), (foot_x, -w / 2 - 0.5 * m, l / 2)),
        Dimension(across, (foot_x, -w / 2, l / 2 + 0.5 * m), (foot_x, w / 2, l / 2 + 0.5 * m)),
        Dimension(height, (0, R + 0.5 * m, 0), (H, R + 0.5 * m, 0)),
        Dimension(top_wall, (H, r, z0), (H + m, r + 0.5 * m, z0), leader=True),
        Dimension(pipe_wall, (R, 0, L - p), (R + m, 0, L - p + 0.5 * m), leader=True),
    ]
    return box, dims


def box_scheme(shift):
    v = BOX_DEFAULTS
    foot_x = math.sqrt(v["D"] ** 2 / 4 - v["w"] ** 2 / 4)
    return top_on_pipe_scheme(v, "d v H s l w t", shift, foot_x)


# ---- the vertical saddles -----------------------------------------------------------

SADDLE_FIELDS = dict(PIPE_FIELDS)
SADDLE_FIELDS.update({
    "t": ("Wall thickness of the saddle", "Wandstärke des Sattels", THICKNESS),
    "d": ("Outside diameter of the top circle", "Außendurchmesser des oberen Kreises", LENGTH),
    "Z": ("Shift of the top circle along the pipe", "Verschiebung des oberen Kreises entlang des Rohres",
          LENGTH),
    "W": ("Width of the foot along the pipe", "Breite des Fußes entlang des Rohres", LENGTH),
    "X": ("Height of the top above the pipe's axis", "Höhe der Oberseite über der Rohrachse", LENGTH),
    "T": ("Wall thickness of the pipe", "Wandstärke des Rohres", THICKNESS),
    "F": ("Length of the foot across the pipe", "Länge des Fußes quer zum Rohr", LENGTH),
})

SADDLE_DEFAULTS = {"D": 400.0, "t": 2.0, "d": 200.0, "L": 1000.0, "p": 500.0, "Z": 40.0, "W": 250.0, "X": 400.0,
                   "T": 2.0, "F": 280.0}


def saddle_conditions():
    return [
        PIPE_DIAMETER,
        greater_zero("outside diameter of the top circle", "Der Außendurchmesser des oberen Kreises", "topdiameter"),
        PIPE_WALL,
        Condition("The wall thickness of the saddle must be greater than 0.",
          "Die Wandstärke des Sattels muss größer als 0 sein.", "saddlewall"),
        greater_zero("distance of the foot from the start of the pipe", "Der Abstand des Fußes vom Anfang des Rohres", "position"),
        PIPE_LENGTH,
        greater_zero("height of the top", "Die Höhe der Oberseite", "height"),
        greater_zero("width of the foot", "Die Breite des Fußes", "footwidth"),
        greater_zero("length of the foot", "Die Länge des Fußes", "footlength"),
        PIPE_DIAMETER_WALL,
        wall_bound("topdiameterwall", "diameter of the top circle", "Der Durchmesser des oberen Kreises"),
        wall_bound("footwidthwall", "width of the foot", "Die Breite des Fußes"),
        wall_bound("footlengthwall", "length of the foot", "Die Länge des Fußes"),
        Condition("Note: the top circle is usually narrower than the foot's width.",
          "Hinweis: der obere Kreis ist gewöhnlich schmaler als die Breite des Fußes.", "topnarrower"),
        Condition("Note: the pipe is usually wider than the top circle.",
          "Hinweis: das Rohr ist gewöhnlich breiter als der obere Kreis.", "pipewider"),
        Condition("The foot's width must be less than its length.",
          "Die Breite des Fußes muss kleiner als seine Länge sein.", "footoblong"),
        Condition("The top must lie above the pipe: its height must exceed the pipe's radius.",
          "Der obere Kreis muss über dem Rohr liegen: seine Höhe muss größer als der Rohrradius sein.",
          "heightpipe"),
        Condition("Every generator of the saddle must meet the pipe within its length.",
          "Jede Mantellinie des Sattels muss das Rohr innerhalb seiner Länge treffen.", "footonpipe"),
        Condition("The foot must begin after the start of the pipe.",
          "Der Fuß muss nach dem Anfang des Rohres beginnen.", "startclear"),
        Condition("The foot must end before the end of the pipe.", "Der Fuß muss vor dem Ende des Rohres enden.",
          "endclear"),
    ]


def saddle_scheme(shift):
    v = SADDLE_DEFAULTS
    return top_on_pipe_scheme(v, "d Z X t W F T", shift, v["D"] / 2)


# ---- the special saddle -------------------------------------------------------------

SPECIAL_FIELDS = dict(PIPE_FIELDS)
SPECIAL_FIELDS.update({
    "t": ("Wall thickness of the branch", "Wandstärke des Abzweigs", THICKNESS),
    "d": ("Outside diameter of the branch", "Außendurchmesser des Abzweigs", LENGTH),
    "p": ("Distance of the upper axis from the start of the pipe",
          "Abstand der oberen Achse vom Anfang des Rohres", LENGTH),
    "alpha": ("Inclination of the upper piece to the pipe's axis", "Neigung des oberen Stücks zur Rohrachse",
              ANGLE),
    "beta": ("Inclination of the lower piece to the pipe's axis", "Neigung des unteren Stücks zur Rohrachse",
             ANGLE),
    "H": ("Length of the upper axis from the pipe's axis to the top end",
          "Länge der oberen Achse von der Rohrachse bis zum oberen Ende", LENGTH),
    "l": ("Length of the lower axis from the pipe's surface to the knee",
          "Länge der unteren Achse von der Rohroberfläche bis zum Knick", LENGTH),
    "T": ("Wall thickness of the pipe", "Wandstärke des Rohres", THICKNESS),
})

SPECIAL_DEFAULTS = {"D": 400.0, "t": 2.0, "d": 200.0, "L": 1000.0, "p": 400.0, "alpha": 60.0, "beta": 30.0,
                    "H": 500.0, "l": 100.0, "T": 2.0}


def special_conditions():
    return [
        PIPE_DIAMETER,
        greater_zero("outside diameter of the branch", "Der Außendurchmesser des Abzweigs", "branchdiameter"),
        PIPE_WALL,
        Condition("The wall thickness of the branch must be greater than 0.",
          "Die Wandstärke des Abzweigs muss größer als 0 sein.", "branchwall"),
        PIPE_LENGTH,
        greater_zero("length of the upper axis", "Die Länge der oberen Achse", "upperlength"),
        greater_zero("length of the lower axis", "Die Länge der unteren Achse", "lowerlength"),
        PIPE_DIAMETER_WALL,
        Condition("The outside diameter of the branch must be greater than twice its wall thickness.",
          "Der Außendurchmesser des Abzweigs muss größer als die doppelte Wandstärke sein.", "branchdiameterwall"),
        greater_zero("inclination of the upper piece", "Die Neigung des oberen Stücks", "alphapositive"),
        Condition("The inclination of the upper piece must be at most 90 degrees.",
          "Die Neigung des oberen Stücks darf höchstens 90 Grad betragen.", "alphamax"),
        greater_zero("inclination of the lower piece", "Die Neigung des unteren Stücks", "betapositive"),
        Condition("The inclination of the lower piece must be less than 90 degrees.",
          "Die Neigung des unteren Stücks muss kleiner als 90 Grad sein.", "betamax"),
        Condition("The branch must be narrower than the pipe, on the inner surfaces too.",
          "Der Abzweig muss schmaler als das Rohr sein, auch an den Innenflächen.", "pipewider"),
        Condition("The upper piece must be more inclined than the lower one.",
          "Das obere Stück muss stärker geneigt sein als das untere.", "kinked"),
        Condition("The hole must begin after the start of the pipe.",
          "Der Ausschnitt muss nach dem Anfang des Rohres beginnen.", "startclear"),
        Condition("The hole must end before the end of the pipe.", "Der Ausschnitt muss vor dem Ende des Rohres enden.",
          "endclear"),
        Condition("The top end must lie outside the pipe.", "Das obere Ende muss außerhalb des Rohres liegen.",
          "topoutside"),
        Condition("The top end must lie beyond the knee.", "Das obere Ende muss hinter dem Knick liegen.",
          "topbeyondknee"),
    ]


def special_scheme():
    v = SPECIAL_DEFAULTS
    R, r, L, p, H = v["D"] / 2, v["d"] / 2, v["L"], v["p"], v["H"]
    a, b = math.radians(v["alpha"]), math.radians(v["beta"])
    m = 0.15 * L
    top = (H * math.sin(a), 0, H * math.cos(a))
    knee_x = R + v["l"] * math.sin(b)
    knee = (knee_x, 0, knee_x / math.tan(a))
    box = ((-R - m, -R - m, -p - m), (top[0] + r + m, R + m, max(L - p, top[2] + r) + m))
    dims = [
        Dimension("L", (-R - 0.5 * m, 0, -p), (-R - 0.5 * m, 0, L - p)),
        Dimension("D", (-R, 0, -p - 0.5 * m), (R, 0, -p - 0.5 * m)),
        Dimension("p", (0, -R - 0.5 * m, -p), (0, -R - 0.5 * m, 0)),
        Dimension("d", (top[0] - r * math.cos(a), 0, top[2] + r * math.sin(a)),
                  (top[0] + r * math.cos(a), 0, top[2] - r * math.sin(a))),
        # The height along the top's axis, beside the branch (the length of
        # its lower piece runs along the same line), with extension lines.
        Dimension("H", (0, -r - 0.4 * m, 0), (top[0], -r - 0.4 * m, top[2]),
                  ext=[((0, 0, 0), (0, -r - 0.5 * m, 0)), (top, (top[0], -r - 0.5 * m, top[2]))]),
        Dimension("l", (R, 0, knee[2] - v["l"] * math.cos(b)), knee),
        # The top's angle to the vertical: an arc about the pipe's centre.
        arc_dimension("alpha", (0, 0, 0), (0, 0, 0.5 * H), (0.5 * top[0], 0, 0.5 * top[2])),
        Dimension("beta", knee, (knee[0] + 0.5 * m, 0, knee[2] - 0.5 * m), leader=True),
        Dimension("t", top, (top[0] + m, 0.5 * m, top[2]), leader=True),
        Dimension("T", (R, 0, L - p), (R + m, 0, L - p + 0.5 * m), leader=True),
    ]
    return box, dims


def figures():
    # The box and the saddle are the branch of the branch-on-body figures.
    box_options = options("Divisions per quarter circle of the branch", "Teilungen je Viertelkreis des Abzweigs")
    out = []
    for code, title, shift, positions in [
        ("052000", "box on a round pipe", False, "D s d L p l w H t"),
        ("052200", "box on a round pipe, top shifted", True, "D s d L p v l w H t"),
    ]:
        box, dims = box_scheme(shift)
        out.append(figure(code, title, BOX_FIELDS, {k: i for i, k in enumerate(positions.split())}, BOX_DEFAULTS,
                          box_conditions(shift), box_options, box, dims, BOX_VIEW))
    for code, title, shift, positions in [
        ("053000", "vertical saddle on a round pipe", False, "D t d L p W X T F"),
        ("053200", "vertical saddle on a round pipe, top shifted", True, "D t d L Z p W X T F"),
    ]:
        box, dims = saddle_scheme(shift)
        out.append(figure(code, title, SADDLE_FIELDS, {k: i for i, k in enumerate(positions.split())},
                          SADDLE_DEFAULTS, saddle_conditions(), box_options, box, dims))
    box, dims = special_scheme()
    out.append(figure("055000", "special saddle on a round pipe", SPECIAL_FIELDS,
                      {k: i for i, k in enumerate("D t d L p alpha beta H l T".split())}, SPECIAL_DEFAULTS,
                      special_conditions(),
                      options("Divisions per half circle of the branch", "Teilungen je Halbkreis des Abzweigs",
                              special=True), box, dims))
    return out
