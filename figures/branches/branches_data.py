"""Branch pipes on a round pipe: a cylindrical branch standing on the body's
axis (030000) or offset sideways (030100), a conical or cylindrical branch
on the axis (031000) or offset (031100), and a cylindrical
branch with an oblique, turned far end and a hole-offset sheet (030212).

The option block is that of the branch-on-body figures: the branch sheet's
technology options at 131 to 184, the body sheet's at 80 to 129 (the same
options, in the same order, 51 positions lower), the hole's kind at 14 and
the shared options of both sheets below 80."""

import math

from branch_on_body_options import branch_on_body_options
from figdata import (ANGLE, INTEGER, LENGTH, THICKNESS, Condition, Dimension, Field, Figure, arc_dimension,
                     dimension_points, filler, greater_zero)
from options import technology_options


def bounds():
    return [
        greater_zero("outside diameter of the body", "Der Außendurchmesser des Grundkörpers", "bodydiameter"),
        greater_zero("outside diameter of the branch", "Der Außendurchmesser des Abzweigs", "branchdiameter"),
        Condition("The wall thickness of the body must be greater than 0.",
          "Die Wandstärke des Grundkörpers muss größer als 0 sein.", "bodywall"),
        Condition("The wall thickness of the branch must be greater than 0.",
          "Die Wandstärke des Abzweigs muss größer als 0 sein.", "branchwall"),
        greater_zero("length of the body", "Die Länge des Grundkörpers", "bodylength"),
        greater_zero("length of the branch", "Die Länge des Abzweigs", "branchlength"),
        Condition("The outside diameter of the body must be greater than twice its wall thickness.",
          "Der Außendurchmesser des Grundkörpers muss größer als die doppelte Wandstärke sein.",
          "bodydiameterwall"),
        Condition("The outside diameter of the branch must be greater than twice its wall thickness.",
          "Der Außendurchmesser des Abzweigs muss größer als die doppelte Wandstärke sein.",
          "branchdiameterwall"),
        Condition("The angle between the axes must be greater than 0.",
          "Der Winkel zwischen den Achsen muss größer als 0 sein.", "anglepositive"),
        Condition("The angle between the axes must be at most 90 degrees.",
          "Der Winkel zwischen den Achsen darf höchstens 90 Grad betragen.", "anglemax"),
    ]


OFFSET = [
    Condition("The branch must stand on the body: half the difference of the diameters must exceed the offset.",
      "Der Abzweig muss auf dem Grundkörper stehen: die halbe Differenz der Durchmesser muss größer als "
      "der Versatz sein.", "offset"),
    Condition("The branch's inner surface must stand on the body's inner surface at this offset.",
      "Die Innenfläche des Abzweigs muss bei diesem Versatz auf der Innenfläche des Grundkörpers stehen.",
      "offsetwall"),
]

PLACEMENT = [
    Condition("The hole must begin after the start of the body.", "Der Ausschnitt muss nach dem Anfang des "
      "Grundkörpers beginnen.", "positionstart"),
    Condition("The hole must end before the end of the body.", "Der Ausschnitt muss vor dem Ende des "
      "Grundkörpers enden.", "positionend"),
    Condition("The far end of the branch must lie outside the body.",
      "Das freie Ende des Abzweigs muss außerhalb des Grundkörpers liegen.", "branchoutside"),
]


def cone_conditions(offset):
    out = bounds() + [
        Condition("The cone angle must be at least -90 degrees.", "Der Kegelwinkel muss mindestens -90 Grad betragen.",
          "conemin"),
        Condition("The cone angle must be at most 90 degrees.", "Der Kegelwinkel darf höchstens 90 Grad betragen.",
          "conemax"),
    ]
    if offset:
        out += OFFSET
    out += PLACEMENT + [
        greater_zero("branch's diameter where its axis meets the body", "Der Durchmesser des Abzweigs am Schnittpunkt seiner Achse mit dem Grundkörper", "axisdiameter"),
        Condition("The branch's diameter where its axis meets the body must be greater than twice its wall thickness.",
          "Der Durchmesser des Abzweigs am Schnittpunkt seiner Achse mit dem Grundkörper muss größer als die "
          "doppelte Wandstärke sein.", "axisdiameterwall"),
        Condition("The body must be wider than the branch where the branch's axis meets it.",
          "Der Grundkörper muss breiter als der Abzweig am Schnittpunkt seiner Achse sein.", "bodywider"),
        Condition("Every generator of the branch must meet the body.",
          "Jede Mantellinie des Abzweigs muss den Grundkörper treffen.", "hit"),
    ]
    return out


BODY_WIDER = [
    Condition("The outside diameter of the body must be greater than that of the branch.",
      "Der Außendurchmesser des Grundkörpers muss größer als der des Abzweigs sein.", "bodywider"),
]


def pipe_conditions(offset):
    return bounds() + BODY_WIDER + (OFFSET if offset else []) + PLACEMENT


def tilted_conditions():
    return pipe_conditions(True) + [
        greater_zero("offset of the hole's second contour", "Der Abstand der zweiten Kontur des Ausschnitts", "holeoffset"),
        Condition("The far end of the branch must lie clear of the body.",
          "Das freie Ende des Abzweigs muss frei vom Grundkörper liegen.", "farend"),
    ]


# ---- parameters and scheme ---------------------------------------------------------------

DEFAULTS = {"D": 400.0, "tD": 2.0, "L": 800.0, "z": 400.0, "d": 200.0, "td": 2.0, "beta": 60.0,
            "l": 400.0, "cone": 10.0, "y": 50.0, "turn": 0.0, "tilt": 20.0, "offsetwidth": 20.0}

FIELDS = {
    "D": ("Outside diameter of the body", "Außendurchmesser des Grundkörpers", LENGTH),
    "tD": ("Wall thickness of the body", "Wandstärke des Grundkörpers", THICKNESS),
    "L": ("Length of the body", "Länge des Grundkörpers", LENGTH),
    "z": ("Distance of the branch axis from the start of the body", "Abstand der Abzweigachse vom Anfang "
          "des Grundkörpers", LENGTH),
    "d": ("Outside diameter of the branch", "Außendurchmesser des Abzweigs", LENGTH),
    "td": ("Wall thickness of the branch", "Wandstärke des Abzweigs", THICKNESS),
    "beta": ("Angle between the axes", "Winkel zwischen den Achsen", ANGLE),
    "l": ("Length of the branch from the body axis", "Länge des Abzweigs ab der Achse des Grundkörpers",
          LENGTH),
    "cone": ("Cone angle of the branch", "Kegelwinkel des Abzweigs", ANGLE),
    "y": ("Sideways offset of the branch axis", "Seitlicher Versatz der Abzweigachse", LENGTH),
    "turn": ("Turn of the far end's tilt", "Drehung der Neigung des freien Endes", ANGLE),
    "tilt": ("Tilt of the free end", "Neigung des freien Endes", ANGLE),
    "offsetwidth": ("Offset of the hole's second contour", "Abstand der zweiten Kontur des Ausschnitts",
                    LENGTH),
}


def params(positions):
    out = [filler("param%d" % k) for k in range(max(positions.values()) + 1)]
    for key, at in positions.items():
        en, de, kind = FIELDS[key]
        out[at] = Field(key, en, de, kind, DEFAULTS[key])
    return out


def scheme(offset):
    v = DEFAULTS
    R, r, L, z, b, l = v["D"] / 2, v["d"] / 2, v["L"], v["z"], math.radians(v["beta"]), v["l"]
    y = v["y"] if offset else 0.0
    m = 0.15 * L
    top = (l * math.sin(b), y, l * math.cos(b))
    hole = math.sqrt(R * R - y * y)
    side = (0.7 * l * math.sin(b) + r * math.cos(b), y, 0.7 * l * math.cos(b) - r * math.sin(b))
    box = ((-R - m, -R - m, -z - m), (max(R, top[0] + r) + m, R + m, max(L - z, top[2] + r) + m))
    turn, tilt = math.radians(v["turn"]), math.radians(v["tilt"])
    axis = (math.sin(b), 0.0, math.cos(b))
    across = (math.cos(turn) * math.cos(b), math.sin(turn), -math.cos(turn) * math.sin(b))
    dims = [
        Dimension("L", (-R - 0.5 * m, 0, -z), (-R - 0.5 * m, 0, L - z)),
        Dimension("D", (-R, 0, -z - 0.5 * m), (R, 0, -z - 0.5 * m)),
        Dimension("z", (0, -R - 0.5 * m, -z), (0, -R - 0.5 * m, 0)),
        Dimension("d", (top[0] - r * math.cos(b), y, top[2] + r * math.sin(b)),
                  (top[0] + r * math.cos(b), y, top[2] - r * math.sin(b))),
        Dimension("l", (0, y, 0), top),
        # The branch's angle to the body's axis: an arc where its axis leaves the body's.
        arc_dimension("beta", (0, y, 0), (0, y, 0.45 * l), (0.45 * l * math.sin(b), y, 0.45 * l * math.cos(b))),
        Dimension("tD", (R, 0, L - z), (R + m, 0, L - z + 0.5 * m), leader=True),
        Dimension("td", top, (top[0] + m, y + 0.5 * m, top[2]), leader=True),
        # The cone angle at the branch's side, the tilt and its turn at the free end.
        Dimension("cone", side, (side[0] + 0.7 * m * math.cos(b), y, side[2] - 0.7 * m * math.sin(b)), leader=True),
        # The end's tilt: an arc at the end, from the branch's cross direction
        # (turned about its axis by the turn) towards its axis; the turn a
        # leader from the rim across it.
        arc_dimension("tilt", top, tuple(c + (r + 0.4 * m) * e for c, e in zip(top, across)),
                      tuple(c + (r + 0.4 * m) * (math.cos(tilt) * e + math.sin(tilt) * a)
                            for c, e, a in zip(top, across, axis))),
        Dimension("turn", (top[0], y - r, top[2]),
                  (top[0] + 0.5 * m * math.sin(b), y - r - 0.5 * m, top[2] + 0.5 * m * math.cos(b)), leader=True),
        # The hole's second contour lies around the hole in the body.
        Dimension("offsetwidth", (hole, y, 0), (hole + 0.5 * m, y - m, -m), leader=True),
    ]
    if offset:
        dims.append(Dimension("y", (0, 0, -z - m), (0, y, -z - m)))
    points = dimension_points(dims) + list(box)
    box = (tuple(min(p[i] for p in points) for i in range(3)), tuple(max(p[i] for p in points) for i in range(3)))
    return box, dims


def figure(code, title, positions, conditions, offset):
    box, dims = scheme(offset)
    dims = [d for d in dims if d.key in positions]
    # Seen from the side, the branch standing up and the body running to the right.
    return Figure(code, title, params(positions), conditions, branch_on_body_options(), box, dims,
                  view=(0.5, 1.0, 0.3), up=(1.0, 0.0, 0.0))


# ---- branch pipes on an element ------------------------------------------------------------

ELEMENT_DEFAULTS = {"D1": 400.0, "D2": 300.0, "D": 150.0, "te": 2.0, "tb": 2.0, "H": 600.0, "a": 300.0,
                    "L": 400.0, "beta": 60.0, "gamma": 10.0, "cone": 10.0, "e": 50.0, "y0": 40.0}

ELEMENT_FIELDS = {
    "D2": ("Outside diameter of the element's upper end", "Außendurchmesser des oberen Endes des Elements",
           LENGTH),
    "gamma": ("Inclination of the upper end", "Neigung des oberen Endes", ANGLE),
    "tb": ("Wall thickness of the branch", "Wandstärke des Abzweigs", THICKNESS),
    "D": ("Outside diameter of the branch at its free end", "Außendurchmesser des Abzweigs am freien Ende",
          LENGTH),
    "H": ("Height of the element between the end centres", "Höhe des Elements zwischen den Endmitten", LENGTH),
    "a": ("Depth of the lower end below the branch axis", "Tiefe des unteren Endes unter der Abzweigachse",
          LENGTH),
    "beta": ("Inclination of the branch from the vertical", "Neigung des Abzweigs gegen die Senkrechte", ANGLE),
    "L": ("Length of the branch from the axis point", "Länge des Abzweigs ab dem Achspunkt", LENGTH),
    "D1": ("Outside diameter of the element's lower end", "Außendurchmesser des unteren Endes des Elements",
           LENGTH),
    "y0": ("Sideways offset of the branch", "Seitlicher Versatz des Abzweigs", LENGTH),
    "e": ("Offset of the upper end", "Versatz des oberen Endes", LENGTH),
    "cone": ("Cone angle of the branch", "Kegelwinkel des Abzweigs", ANGLE),
    "te": ("Wall thickness of the element", "Wandstärke des Elements", THICKNESS),
}


def round_ends_bounds():
    return [
        greater_zero("outside diameter of the lower end", "Der Außendurchmesser des unteren Endes", "lowerdiameter"),
        greater_zero("outside diameter of the upper end", "Der Außendurchmesser des oberen Endes", "upperdiameter"),
        greater_zero("outside diameter of the branch", "Der Außendurchmesser des Abzweigs", "branchdiameter"),
        Condition("The wall thickness of the element must be greater than 0.",
          "Die Wandstärke des Elements muss größer als 0 sein.", "elementwall"),
        Condition("The wall thickness of the branch must be greater than 0.",
          "Die Wandstärke des Abzweigs muss größer als 0 sein.", "branchwall"),
        greater_zero("height of the element", "Die Höhe des Elements", "height"),
        greater_zero("length of the branch", "Die Länge des Abzweigs", "branchlength"),
        Condition("The outside diameter of the lower end must be greater than twice the element's wall thickness.",
          "Der Außendurchmesser des unteren Endes muss größer als die doppelte Wandstärke des Elements sein.",
          "lowerdiameterwall"),
        Condition("The outside diameter of the upper end must be greater than twice the element's wall thickness.",
          "Der Außendurchmesser des oberen Endes muss größer als die doppelte Wandstärke des Elements sein.",
          "upperdiameterwall"),
        Condition("The outside diameter of the branch must be greater than twice its wall thickness.",
          "Der Außendurchmesser des Abzweigs muss größer als die doppelte Wandstärke sein.",
          "branchdiameterwall"),
        Condition("The inclination of the branch must be greater than 0.",
          "Die Neigung des Abzweigs muss größer als 0 sein.", "anglepositive"),
        Condition("The inclination of the branch must be at most 90 degrees.",
          "Die Neigung des Abzweigs darf höchstens 90 Grad betragen.", "anglemax"),
    ]


HIT_ELEMENT = Condition("Every generator of the branch must meet the element.",
                "Jede Mantellinie des Abzweigs muss das Element treffen.", "hit")


def element_conditions(cone):
    out = round_ends_bounds() + [
        Condition("The inclination of the upper end must be greater than -90 degrees.",
          "Die Neigung des oberen Endes muss größer als -90 Grad sein.", "inclinationmin"),
        Condition("The inclination of the upper end must be at most 90 degrees.",
          "Die Neigung des oberen Endes darf höchstens 90 Grad betragen.", "inclinationmax"),
    ]
    if cone:
        out += [
            Condition("The cone angle must be at least 0.", "Der Kegelwinkel muss mindestens 0 sein.", "conemin"),
            Condition("The cone angle must be less than 90 degrees.", "Der Kegelwinkel muss kleiner als 90 Grad sein.",
              "conemax"),
            Condition("The conical branch must be narrower than the element.",
              "Der kegelige Abzweig muss schmaler als das Element sein.", "conefits"),
        ]
    return out + [HIT_ELEMENT]


def cone_body_conditions(offset):
    out = round_ends_bounds()
    if offset:
        out += [
            Condition("The branch must stand on the cone: half the difference of the diameters must exceed the offset.",
              "Der Abzweig muss auf dem Kegel stehen: die halbe Differenz der Durchmesser muss größer als der "
              "Versatz sein.", "offset"),
            Condition("The branch's inner surface must stand on the cone's inner surface at this offset.",
              "Die Innenfläche des Abzweigs muss bei diesem Versatz auf der Innenfläche des Kegels stehen.",
              "offsetwall"),
        ]
    return out + [
        Condition("The branch's footprint must stay above the cone's lower end.",
          "Der Ausschnitt des Abzweigs muss über dem unteren Ende des Kegels bleiben.", "abovelowerend"),
        Condition("The branch's footprint must stay below the cone's upper end.",
          "Der Ausschnitt des Abzweigs muss unter dem oberen Ende des Kegels bleiben.", "belowupperend"),
        Condition("The free end of the branch must lie outside its footprint on the cone.",
          "Das freie Ende des Abzweigs muss außerhalb seines Ausschnitts am Kegel liegen.", "freeendoutside"),
        Condition("Every generator of the branch must meet the cone.",
          "Jede Mantellinie des Abzweigs muss den Kegel treffen.", "hit"),
    ]


CONE_FIELDS = dict(ELEMENT_FIELDS)
CONE_FIELDS.update({
    "D2": ("Outside diameter of the cone's upper end", "Außendurchmesser des oberen Kegelendes", LENGTH),
    "D1": ("Outside diameter of the cone's lower end", "Außendurchmesser des unteren Kegelendes", LENGTH),
    "H": ("Height of the cone", "Höhe des Kegels", LENGTH),
    "te": ("Wall thickness of the cone", "Wandstärke des Kegels", THICKNESS),
    "D": ("Outside diameter of the branch", "Außendurchmesser des Abzweigs", LENGTH),
})


def element_figure(code, title, keys, cone, offset, fields=ELEMENT_FIELDS, conditions=None):
    positions = {k: i for i, k in enumerate(keys.split())}
    v = dict(ELEMENT_DEFAULTS)
    if "e" not in positions:
        v["e"] = 0.0
    params = []
    for key in keys.split():
        en, de, kind = fields[key]
        params.append(Field(key, en, de, kind, v[key]))
    R1, R2, H, a, e, b, L, r = v["D1"] / 2, v["D2"] / 2, v["H"], v["a"], v["e"], math.radians(v["beta"]), \
        v["L"], v["D"] / 2
    y = v["y0"] if offset else 0.0
    m = 0.15 * H
    top = (L * math.sin(b), y, L * math.cos(b))
    box = ((-R1 - m, -R1 - m, -a - 1.8 * m), (max(R1, e + R2, top[0] + r) + m, R1 + m,
                                               max(H - a + 0.8 * m, top[2] + r) + m))
    dims = [
        Dimension("H", (-R1 - 0.5 * m, 0, -a), (-R1 - 0.5 * m, 0, H - a)),
        Dimension("a", (-R1 - m, 0, -a), (-R1 - m, 0, 0)),
        Dimension("D1", (-R1, 0, -a - 0.5 * m), (R1, 0, -a - 0.5 * m)),
        Dimension("D2", (e - R2, 0, H - a + 0.5 * m), (e + R2, 0, H - a + 0.5 * m)),
        # The offset of the top end above its diameter, with extension lines
        # from both axes.
        Dimension("e", (0, 0, H - a + 1.6 * m), (e, 0, H - a + 1.6 * m),
                  ext=[((0, 0, H - a), (0, 0, H - a + 1.8 * m)), ((e, 0, H - a), (e, 0, H - a + 1.8 * m))]),
        Dimension("gamma", (e + R2, 0, H - a), (e + R2 + m, 0, H - a + 0.5 * m), leader=True),
        Dimension("D", (top[0] - r * math.cos(b), y, top[2] + r * math.sin(b)),
                  (top[0] + r * math.cos(b), y, top[2] - r * math.sin(b))),
        Dimension("L", (0, y, 0), top),
        Dimension("beta", (0.6 * top[0], y, 0.6 * top[2]), (0.6 * top[0] + m, y - m, 0.6 * top[2] - 0.5 * m),
                  leader=True),
        Dimension("te", (R1, 0, -a), (R1 + m, 0, -a - 0.5 * m), leader=True),
        Dimension("tb", top, (top[0] + m, y + 0.5 * m, top[2]), leader=True),
        Dimension("cone", (top[0], y + r, top[2]), (top[0] + m, y + r + 0.5 * m, top[2] + m), leader=True),
        Dimension("y0", (0, 0, -a - 1.6 * m), (0, y, -a - 1.6 * m)),
    ]
    dims = [d for d in dims if d.key in positions]
    return Figure(code, title, params, conditions or element_conditions(cone), branch_on_body_options(), box, dims,
                  view=(0.8, -1.0, 0.5), up=(0.0, 0.0, 1.0))


# ---- branch pipe through a cone wall ------------------------------------------------------

def cone_wall_branch():
    v = {"D0": 200.0, "H": 600.0, "h": 400.0, "tb": 2.0, "D2": 1000.0, "D1": 300.0, "Df": 150.0, "x0": 370.0,
         "tc": 2.0}
    fields = [
        ("D0", "Outside diameter of the branch at the cone's upper end",
         "Außendurchmesser des Abzweigs am oberen Kegelende", LENGTH),
        ("H", "Height of the cone", "Höhe des Kegels", LENGTH),
        ("h", "Depth of the branch's free end below the cone's upper end",
         "Tiefe des freien Abzweigendes unter dem oberen Kegelende", LENGTH),
        ("tb", "Wall thickness of the branch", "Wandstärke des Abzweigs", THICKNESS),
        ("D2", "Outside diameter of the cone's upper end", "Außendurchmesser des oberen Kegelendes", LENGTH),
        ("D1", "Outside diameter of the cone's lower end", "Außendurchmesser des unteren Kegelendes", LENGTH),
        ("Df", "Outside diameter of the branch's free end", "Außendurchmesser des freien Abzweigendes", LENGTH),
        ("x0", "Offset of the branch axis from the cone axis", "Versatz der Abzweigachse von der Kegelachse",
         LENGTH),
        ("tc", "Wall thickness of the cone", "Wandstärke des Kegels", THICKNESS),
    ]
    params = [Field(k, en, de, kind, v[k]) for k, en, de, kind in fields]
    conditions = [
        greater_zero("outside diameter of the cone's lower end", "Der Außendurchmesser des unteren Kegelendes", "lowerdiameter"),
        greater_zero("outside diameter of the cone's upper end", "Der Außendurchmesser des oberen Kegelendes", "upperdiameter"),
        greater_zero("outside diameter of the branch's free end", "Der Außendurchmesser des freien Abzweigendes", "freediameter"),
        greater_zero("outside diameter of the branch", "Der Außendurchmesser des Abzweigs", "branchdiameter"),
        Condition("The wall thickness of the cone must be greater than 0.", "Die Wandstärke des Kegels muss größer als 0 "
          "sein.", "conewall"),
        Condition("The wall thickness of the branch must be greater than 0.",
          "Die Wandstärke des Abzweigs muss größer als 0 sein.", "branchwall"),
        greater_zero("height of the cone", "Die Höhe des Kegels", "height"),
        greater_zero("depth of the branch's free end", "Die Tiefe des freien Abzweigendes", "depth"),
        greater_zero("offset of the branch axis", "Der Versatz der Abzweigachse", "offset"),
        Condition("The cone's lower diameter must be greater than twice its wall thickness.",
          "Der untere Kegeldurchmesser muss größer als die doppelte Wandstärke sein.", "lowerdiameterwall"),
        Condition("The cone's upper diameter must be greater than twice its wall thickness.",
          "Der obere Kegeldurchmesser muss größer als die doppelte Wandstärke sein.", "upperdiameterwall"),
        Condition("The branch's free-end diameter must be greater than twice its wall thickness.",
          "Der Durchmesser des freien Abzweigendes muss größer als die doppelte Wandstärke sein.",
          "freediameterwall"),
        Condition("The branch's diameter must be greater than twice its wall thickness.",
          "Der Durchmesser des Abzweigs muss größer als die doppelte Wandstärke sein.", "branchdiameterwall"),
        Condition("The cone must widen upward.", "Der Kegel muss sich nach oben erweitern.", "widensupward"),
        Condition("The branch must not widen towards its free end.",
          "Der Abzweig darf sich zum freien Ende hin nicht erweitern.", "branchnarrows"),
        Condition("The branch's free end must lie outside the cone.",
          "Das freie Ende des Abzweigs muss außerhalb des Kegels liegen.", "freeendoutside"),
        Condition("The branch's upper ring must lie inside the cone's upper end.",
          "Der obere Ring des Abzweigs muss innerhalb des oberen Kegelendes liegen.", "upperringinside"),
        Condition("Every generator of the branch must meet the cone's wall.",
          "Jede Mantellinie des Abzweigs muss die Kegelwand treffen.", "hit"),
    ]
    R1, R2, H, h, x0 = v["D1"] / 2, v["D2"] / 2, v["H"], v["h"], v["x0"]
    m = 0.15 * H
    box = ((-R2 - m, -R2 - m, -max(H, h) - m), (max(R2, x0 + v["D0"] / 2) + m, R2 + m, m))
    dims = [
        Dimension("H", (-R2 - 0.5 * m, 0, -H), (-R2 - 0.5 * m, 0, 0)),
        Dimension("h", (x0 + v["Df"] / 2 + 0.5 * m, 0, -h), (x0 + v["Df"] / 2 + 0.5 * m, 0, 0)),
        Dimension("D2", (-R2, 0, 0.5 * m), (R2, 0, 0.5 * m)),
        Dimension("D1", (-R1, 0, -H - 0.5 * m), (R1, 0, -H - 0.5 * m)),
        Dimension("D0", (x0 - v["D0"] / 2, 0, 0.25 * m), (x0 + v["D0"] / 2, 0, 0.25 * m)),
        Dimension("Df", (x0 - v["Df"] / 2, 0, -h - 0.5 * m), (x0 + v["Df"] / 2, 0, -h - 0.5 * m)),
        Dimension("x0", (0, -R2 - 0.5 * m, 0), (x0, -R2 - 0.5 * m, 0)),
        Dimension("tb", (x0 + v["Df"] / 2, 0, -h), (x0 + v["Df"] / 2 + m, 0.5 * m, -h - 0.5 * m), leader=True),
        Dimension("tc", (-R2, 0, 0), (-R2 - m, 0, 0.5 * m), leader=True),
    ]
    return Figure("101000", "branch pipe through a cone wall", params, conditions, branch_on_body_options(), box,
                  dims, view=(0.8, -1.0, 0.5), up=(0.0, 0.0, 1.0))


# ---- branch pipe on a segmented bend -----------------------------------------------------

def segmented_bend(R0, rb, n, steps=24):
    """The segments of a 90 degree bend in the x-z plane, centre line of
    radius R0 from the x axis to the z axis, n full segments between two
    half segments of pipe radius rb: each joint's ellipse and four
    generators of every segment, as 3D segments."""
    l = math.pi / 2 / (n + 1)
    joints = [0.0] + [(j + 0.5) * l for j in range(n + 1)] + [math.pi / 2]

    def point(b, a, th):
        # On the segment along the centre line's tangent at angle a, in the joint plane at angle b.
        t = (R0 + rb * math.cos(th)) / math.cos(b - a)
        return (t * math.cos(b), rb * math.sin(th), t * math.sin(b))

    out = []
    for k, b in enumerate(joints):
        a = b - l / 2 if 0 < k < len(joints) - 1 else b
        ring = [point(b, a, 2 * math.pi * i / steps) for i in range(steps + 1)]
        out += list(zip(ring, ring[1:]))
    for j in range(n + 2):
        a = j * l
        for th in (0.0, math.pi / 2, math.pi, 1.5 * math.pi):
            out.append((point(joints[j], a, th), point(joints[j + 1], a, th)))
    return out


def bend_branch():
    v = {"R0": 600.0, "Db": 300.0, "t": 2.0, "h": 300.0, "d": 150.0, "x": 900.0, "m": 2}
    params = [
        Field("R0", "Radius of the bend's centre line", "Radius der Mittellinie des Bogens", LENGTH, v["R0"]),
        Field("Db", "Outside diameter of the bend's pipe", "Außendurchmesser des Bogenrohrs", LENGTH, v["Db"]),
        Field("t", "Wall thickness of the branch", "Wandstärke des Abzweigs", THICKNESS, v["t"]),
        Field("h", "Height of the branch axis above the bend's start", "Höhe der Abzweigachse über dem "
              "Bogenanfang", LENGTH, v["h"]),
        Field("d", "Outside diameter of the branch", "Außendurchmesser des Abzweigs", LENGTH, v["d"]),
        Field("x", "Distance of the branch's end from the bend's centre", "Abstand des Abzweigendes vom "
              "Bogenmittelpunkt", LENGTH, v["x"]),
        Field("m", "Number of full segments of the bend", "Anzahl der ganzen Segmente des Bogens", INTEGER,
              v["m"]),
    ]
    conditions = [
        greater_zero("radius of the bend's centre line", "Der Radius der Mittellinie des Bogens", "radius"),
        greater_zero("outside diameter of the bend's pipe", "Der Außendurchmesser des Bogenrohrs", "bendDiameter"),
        greater_zero("height of the branch axis", "Die Höhe der Abzweigachse", "height"),
        greater_zero("distance of the branch's end", "Der Abstand des Abzweigendes", "endplane"),
        greater_zero("outside diameter of the branch", "Der Außendurchmesser des Abzweigs", "branchdiameter"),
        Condition("The wall thickness of the branch must be greater than 0.",
          "Die Wandstärke des Abzweigs muss größer als 0 sein.", "branchwall"),
        Condition("The number of full segments must not be negative.",
          "Die Anzahl der ganzen Segmente darf nicht negativ sein.", "segments"),
        Condition("The outside diameter of the branch must be greater than twice its wall thickness.",
          "Der Außendurchmesser des Abzweigs muss größer als die doppelte Wandstärke sein.",
          "branchdiameterwall"),
        Condition("The radius of the centre line must be greater than half the bend pipe's diameter.",
          "Der Radius der Mittellinie muss größer als der halbe Durchmesser des Bogenrohrs sein.", "radiuspipe"),
        Condition("The height of the branch axis must be greater than half the branch's diameter.",
          "Die Höhe der Abzweigachse muss größer als der halbe Durchmesser des Abzweigs sein.", "heightbranch"),
        Condition("The branch must not be wider than the bend's pipe.",
          "Der Abzweig darf nicht breiter als das Bogenrohr sein.", "branchfits"),
        Condition("The height of the branch axis must be less than the radius less half the branch's diameter.",
          "Die Höhe der Abzweigachse muss kleiner als der Radius abzüglich des halben Abzweigdurchmessers sein.",
          "heightradius"),
        Condition("The branch's end must lie outside the bend.", "Das Ende des Abzweigs muss außerhalb des Bogens liegen.",
          "endsapart"),
    ]
    R0, r, h, x, rb, n = v["R0"], v["d"] / 2, v["h"], v["x"], v["Db"] / 2, v["m"]
    ghost = segmented_bend(R0, rb, n)
    m = 0.15 * x
    outer = (R0 + rb) / math.cos(math.pi / 4 / (n + 1))
    box = ((-m, -rb - m, -m), (max(x, outer) + m, rb + m, outer + m))
    # The middle of the bend's last full segment, on the centre line and on the outer side.
    a = math.pi / 2 * n / (n + 1)
    centre, side = (R0 * math.cos(a), 0, R0 * math.sin(a)), ((R0 + rb) * math.cos(a), 0, (R0 + rb) * math.sin(a))
    dims = [
        Dimension("x", (0, -rb - 0.5 * m, h), (x, -rb - 0.5 * m, h)),
        Dimension("h", (x + 0.5 * m, 0, 0), (x + 0.5 * m, 0, h)),
        Dimension("d", (x, 0, h - r), (x, 0, h + r)),
        Dimension("t", (x, 0, h + r), (x + m, 0.5 * m, h + r + m), leader=True),
        Dimension("R0", (0, 0, 0), centre),
        Dimension("Db", (R0 - rb, 0, -0.5 * m), (R0 + rb, 0, -0.5 * m)),
        Dimension("m", side, (side[0] + m, 0, side[2] + m), leader=True),
    ]
    return Figure("110000", "branch pipe on a segmented bend", params, conditions,
                  technology_options(seam_angle=True), box, dims, view=(0.6, -1.0, 0.5), up=(0.0, 0.0, 1.0),
                  ghost=ghost)


def figures():
    return [
        figure("030000", "cylindrical branch pipe on a round pipe",
               {"D": 0, "td": 1, "d": 2, "L": 3, "z": 4, "beta": 5, "l": 6, "tD": 7}, pipe_conditions(False), False),
        figure("030100", "cylindrical branch pipe on a round pipe, offset sideways",
               {"D": 0, "td": 1, "d": 2, "L": 3, "z": 4, "beta": 5, "l": 6, "y": 7, "tD": 8}, pipe_conditions(True),
               True),
        figure("031000", "branch pipe on a round pipe", {"D": 0, "td": 1, "d": 2, "L": 3, "z": 4, "beta": 5,
                                                         "l": 6, "cone": 7, "tD": 8},
               cone_conditions(False), False),
        figure("031100", "branch pipe on a round pipe, offset sideways",
               {"D": 0, "td": 1, "d": 2, "L": 3, "z": 4, "beta": 5, "l": 6, "cone": 7, "y": 8, "tD": 9},
               cone_conditions(True), True),
        figure("030212", "branch pipe on a round pipe with an oblique far end",
               {"turn": 0, "tilt": 1, "l": 2, "offsetwidth": 3, "td": 4, "D": 5, "d": 6, "y": 7, "beta": 8,
                "z": 9, "L": 10, "tD": 11},
               tilted_conditions(), True),
        element_figure("040000", "cylindrical branch pipe on an element", "D2 gamma tb D H a beta L D1 e te",
                       False, False),
        element_figure("040100", "cylindrical branch pipe on an element, offset sideways",
                       "D2 gamma tb D H a beta L D1 y0 e te", False, True),
        element_figure("041000", "conical branch pipe on an element", "D2 gamma tb D H a beta L D1 e cone te",
                       True, False),
        element_figure("041100", "conical branch pipe on an element, offset sideways",
                       "D2 gamma tb D H a beta L D1 y0 e cone te", True, True),
        element_figure("100000", "branch pipe on a cone", "tb D H a beta L D1 D2 te", False, False, CONE_FIELDS,
                       cone_body_conditions(False)),
        element_figure("100100", "branch pipe on a cone, offset sideways", "tb D H a beta L D1 D2 y0 te", False,
                       True, CONE_FIELDS, cone_body_conditions(True)),
        cone_wall_branch(),
        bend_branch(),
    ]
