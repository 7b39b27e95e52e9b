"""Special forms: the dished head of flat gores (090000), the three-part form
of a band and two side pieces (091000 with a vertical back face, 091100 with
both faces leaning inwards) and one turn of a helical flight (092000 with
constant diameters, 092100 with the inner diameter changing over the turn).

The dished head's technology pass reads an option map of its own, the
three-part form's pass map A with three side-piece options at 48 to 50 and
every later slot four positions higher; the helical flight reads map A."""

import copy
import math

from figdata import INTEGER, LENGTH, LISTING, THICKNESS, Condition, Dimension, Field, Figure, filler, greater_zero
from options import LINE_KIND, LINE_STYLE, NO_YES, technology_options


def keyed(conditions, keys):
    """The conditions named, in record order, as the plug-in's check names them."""
    keys = keys.split()
    assert len(keys) == len(conditions)
    for c, k in zip(conditions, keys):
        c.key = k
    return conditions


def on(key):
    return [(key, 1)]


def both(a, b):
    return [(a, 1), (b, 1)]


# ---- option blocks ------------------------------------------------------------------

def unconditional(field):
    out = copy.copy(field)
    out.visible = None
    return out


def dished_head_options():
    """Positions 0 to 65: the dished head's own map, in which the two gaps of
    the bend lines, the two gaps of the seam line and the two allowance
    widths are one option each."""
    base = {o.key: o for o in technology_options() if o.kind != "filler"}
    table = {
        0: base["units"],
        7: base["surface"],
        17: Field("crowndiv", "Divisions of the crown arc", "Teilungen des Kalottenbogens", INTEGER, 6),
        18: Field("knuckdiv", "Divisions of the knuckle arc", "Teilungen des Krempenbogens", INTEGER, 4),
        19: base["tolerance"],
        22: base["dash"],
        24: base["bridge"],
        # No lead switch in this map: the lead lengths always apply.
        28: unconditional(base["leadin"]),
        30: unconditional(base["leadout"]),
        34: base["notchwidth"],
        36: base["notchdepth"],
        40: base["bend"],
        41: base["bendout"],
        43: base["bendstyle"],
        45: Field("bendcount", "Number of bend lines in the crown", "Anzahl der Biegelinien in der Kalotte",
                  INTEGER, 4, visible=on("bend")),
        46: Field("knuckcount", "Number of bend lines in the knuckle", "Anzahl der Biegelinien in der Krempe",
                  INTEGER, 2, visible=on("bend")),
        47: Field("bendgap", "Gap of the bend lines at the edges", "Abstand der Biegelinien von den Rändern",
                  LENGTH, 5.0, visible=on("bend")),
        49: base["bendstub"],
        52: Field("flange", "Seam flange at the rim", "Nahtlasche am Bord", LISTING, 0, NO_YES),
        53: base["flangetype"],
        55: base["seamstyle"],
        57: Field("flange2", "Width of the seam flange", "Breite der Nahtlasche", LENGTH, 10.0,
                  visible=on("flange")),
        58: Field("seamgap", "Gap of the seam line at the edges", "Abstand der Nahtlinie von den Rändern",
                  LENGTH, 3.0, visible=on("flange")),
        60: base["seamstub"],
        63: base["allow"],
        64: base["allowline"],
        65: Field("allowwidth", "Width of the edge allowances", "Breite der Randzugaben", LENGTH, 10.0,
                  visible=on("allow")),
    }
    return [table.get(k) or filler("option%d" % k) for k in range(66)]


def three_part_options():
    """Positions 0 to 105: map A up to position 47, the side-piece flange at 48
    to 50, and the slots of map A from 48 on four positions higher."""
    a = technology_options()
    out = a[:48] + [
        Field("sideflange", "Flange along the top edge of the side pieces",
              "Lasche an der Oberkante der Seitenteile", LISTING, 0, NO_YES),
        Field("sideline", "Line of the top edge in the flange", "Linie der Oberkante in der Lasche",
              LISTING, 0, LINE_KIND, visible=on("sideflange")),
        Field("sidewidth", "Width of the flange at the top edge", "Breite der Lasche an der Oberkante",
              LENGTH, 15.0, visible=on("sideflange")),
        filler("option51"),
    ] + a[48:]
    out[17] = Field("divisions", "Steps along each arc, divided by four", "Schritte je Bogen, geteilt durch vier",
                    INTEGER, 6)
    for k in range(52, len(out)):
        if out[k].kind == "filler":
            out[k] = filler("option%d" % k)
    assert len(out) == 106
    return out


# ---- dished head of flat gores -------------------------------------------------------

def dished_head():
    v = {"H": 260.0, "e": 200.0, "r": 100.0, "t": 3.0, "D": 1000.0, "n": 12, "a": 20.0}
    params = [
        Field("H", "Total height of the head", "Gesamthöhe des Bodens", LENGTH, v["H"]),
        Field("e", "Depth of the dished part", "Tiefe der Wölbung", LENGTH, v["e"]),
        Field("r", "Inner knuckle radius", "Innerer Krempenradius", LENGTH, v["r"]),
        Field("t", "Wall thickness", "Wandstärke", THICKNESS, v["t"]),
        Field("D", "Outer diameter", "Außendurchmesser", LENGTH, v["D"]),
        filler("param5"),
        Field("n", "Number of gores", "Anzahl der Segmente", INTEGER, v["n"]),
        Field("a", "Distance of the laid-out gores from the centre",
              "Abstand der ausgelegten Segmente von der Mitte", LENGTH, v["a"]),
    ]
    # Written to these record indexes (the check tests r before D).
    conditions = [
        Condition("The total height must be greater than 0.", "Die Gesamthöhe muss größer als 0 sein."),
        greater_zero("depth of the dished part", "Die Tiefe der Wölbung"),
        greater_zero("outer diameter", "Der Außendurchmesser"),
        greater_zero("inner knuckle radius", "Der innere Krempenradius"),
        Condition("The wall thickness must be greater than 0.", "Die Wandstärke muss größer als 0 sein."),
        Condition("The outer diameter must be greater than twice the wall thickness.",
          "Der Außendurchmesser muss größer als die doppelte Wandstärke sein."),
        Condition("The depth of the dished part must be greater than the inner knuckle radius plus twice the "
          "wall thickness.",
          "Die Tiefe der Wölbung muss größer als der innere Krempenradius plus die doppelte Wandstärke sein."),
        Condition("The outer diameter must be greater than twice the sum of inner knuckle radius and twice the "
          "wall thickness.",
          "Der Außendurchmesser muss größer als die doppelte Summe aus innerem Krempenradius und doppelter "
          "Wandstärke sein."),
        Condition("The total height must be greater than the depth of the dished part.",
          "Die Gesamthöhe muss größer als die Tiefe der Wölbung sein."),
        Condition("The head must have at least 3 gores.", "Der Boden muss mindestens 3 Segmente haben."),
    ]
    keyed(conditions, "height depth diameter knuckle thickness diameterwall depthknuckle diameterknuckle "
                      "heightdepth gores")
    h, e, H, r = v["D"] / 2, v["e"], v["H"], v["r"]
    m = 0.12 * v["D"]
    box = ((-h - m, -h - m, -e - m), (h + m, h + m, H - e + m))
    dims = [
        Dimension("H", (h + m, 0, -e), (h + m, 0, H - e)),
        Dimension("e", (0, 0, -e), (0, 0, 0)),
        Dimension("D", (-h, 0, H - e + 0.5 * m), (h, 0, H - e + 0.5 * m)),
        Dimension("r", (-h + 0.3 * r, 0, -0.7 * r), (-h - m, 0, -e), leader=True),
        Dimension("t", (0, h, H - e), (0.4 * m, h + m, H - e + 0.5 * m), leader=True),
        Dimension("a", (0, 0, -e), (0.5 * m, -m, -e - m), leader=True),
    ]
    # The count of gores: out of the middle of the gore facing the viewer,
    # on the knuckle.
    phi = 2 * math.pi * (round(-0.125 * v["n"] - 0.5) + 0.5) / v["n"]
    gore = ((h - 0.3 * r) * math.cos(phi), (h - 0.3 * r) * math.sin(phi), -0.7 * r)
    dims.append(Dimension("n", gore, (gore[0] + 0.6 * m, gore[1] - 0.6 * m, gore[2] - 0.2 * m), leader=True))
    return Figure("090000", "dished head of flat gores", params, conditions, dished_head_options(), box, dims,
                  view=(0.8, -1.0, 0.45), up=(0.0, 0.0, 1.0))


# ---- three-part form ------------------------------------------------------------------

def three_part(code, back_inclined):
    v = {"H": 600.0, "W": 800.0, "D": 400.0, "t": 2.0, "Lt": 500.0, "f": 60.0, "g": 40.0}
    params = [
        Field("H", "Height of the top edge above the lowest point",
              "Höhe der Oberkante über dem tiefsten Punkt", LENGTH, v["H"]),
        Field("W", "Width of the top edge", "Breite der Oberkante", LENGTH, v["W"]),
        Field("D", "Diameter of the circle", "Durchmesser des Kreises", LENGTH, v["D"]),
        Field("t", "Wall thickness", "Wandstärke", THICKNESS, v["t"]),
        Field("Lt", "Length at the top edge", "Länge an der Oberkante", LENGTH, v["Lt"]),
        Field("f", "Inset of the front face at the height of the centre",
              "Einzug der Vorderseite auf Höhe der Mitte", LENGTH, v["f"]),
    ]
    if back_inclined:
        params.append(Field("g", "Inset of the back face at the height of the centre",
                            "Einzug der Rückseite auf Höhe der Mitte", LENGTH, v["g"]))
    faces = (Condition("The insets of both faces together must be less than the length at the top edge times "
               "(1 - half the diameter / the height).",
               "Die Einzüge beider Seiten zusammen müssen kleiner als die Länge an der Oberkante mal "
               "(1 - halber Durchmesser / Höhe) sein.") if back_inclined else
             Condition("The inset of the front face must be less than the length at the top edge times "
               "(1 - half the diameter / the height).",
               "Der Einzug der Vorderseite muss kleiner als die Länge an der Oberkante mal "
               "(1 - halber Durchmesser / Höhe) sein."))
    conditions = [
        Condition("The height must be greater than 0.", "Die Höhe muss größer als 0 sein."),
        greater_zero("length at the top edge", "Die Länge an der Oberkante"),
        greater_zero("width of the top edge", "Die Breite der Oberkante"),
        greater_zero("diameter of the circle", "Der Durchmesser des Kreises"),
        Condition("The wall thickness must be greater than 0.", "Die Wandstärke muss größer als 0 sein."),
        Condition("The height must be greater than the wall thickness.", "Die Höhe muss größer als die Wandstärke sein."),
        Condition("The length at the top edge must be greater than twice the wall thickness.",
          "Die Länge an der Oberkante muss größer als die doppelte Wandstärke sein."),
        Condition("The width of the top edge must be greater than twice the wall thickness.",
          "Die Breite der Oberkante muss größer als die doppelte Wandstärke sein."),
        Condition("The height must be greater than the diameter of the circle.",
          "Die Höhe muss größer als der Durchmesser des Kreises sein."),
        faces,
        Condition("The diameter of the circle must be greater than twice the wall thickness.",
          "Der Durchmesser des Kreises muss größer als die doppelte Wandstärke sein."),
    ]
    keyed(conditions, "height length width diameter thickness heightwall lengthwall widthwall heightdiameter "
                      "faces diameterwall")
    R = v["D"] / 2
    zc = v["H"] - R
    hw, hl = v["W"] / 2, v["Lt"] / 2
    m = 0.15 * v["H"]
    box = ((-hw - m, -hl - m, -R - m), (hw + m, hl + m, zc + m))
    dims = [
        Dimension("H", (hw + m, hl, -R), (hw + m, hl, zc)),
        Dimension("W", (-hw, hl, zc + 0.5 * m), (hw, hl, zc + 0.5 * m)),
        Dimension("D", (-R, -hl, 0), (R, -hl, 0)),
        Dimension("t", (-hw, hl, zc), (-hw - m, hl + 0.5 * m, zc + m), leader=True),
        Dimension("Lt", (hw + 0.5 * m, -hl, zc), (hw + 0.5 * m, hl, zc)),
        Dimension("f", (0, hl, 0), (0, hl - v["f"], 0)),
    ]
    if back_inclined:
        # Beside the round end's diameter, which runs along the same edge.
        dims.append(Dimension("g", (0.5 * hw, -hl, 0), (0.5 * hw, -hl + v["g"], 0),
                              ext=[((0, -hl + v["g"], 0), (0.6 * hw, -hl + v["g"], 0))]))
    title = "three-part form, " + ("both faces inclined" if back_inclined else "back face vertical")
    return Figure(code, title, params, conditions, three_part_options(), box, dims,
                  view=(0.6, 1.0, 0.45), up=(0.0, 0.0, 1.0))


# ---- helical flight ------------------------------------------------------------------------

def flight(code, tapered):
    pitch = Field("P", "Pitch", "Steigung", LENGTH, 300.0)
    da = Field("Da", "Outer diameter", "Außendurchmesser", LENGTH, 400.0)
    t = Field("t", "Sheet thickness", "Blechdicke", THICKNESS, 4.0)
    if tapered:
        di1 = Field("Di1", "Inner diameter at the end of the turn", "Innendurchmesser am Ende der Windung",
                    LENGTH, 160.0)
        di0 = Field("Di0", "Inner diameter at the start of the turn", "Innendurchmesser am Anfang der Windung",
                    LENGTH, 100.0)
        params = [pitch, di1, di0, da, t]
        conditions = [
            greater_zero("pitch", "Die Steigung"),
            greater_zero("outer diameter", "Der Außendurchmesser"),
            greater_zero("inner diameter at the start of the turn", "Der Innendurchmesser am Anfang der Windung"),
            greater_zero("inner diameter at the end of the turn", "Der Innendurchmesser am Ende der Windung"),
            Condition("The sheet thickness must be greater than 0.", "Die Blechdicke muss größer als 0 sein."),
            Condition("The inner diameter at the start of the turn must be less than the outer diameter.",
              "Der Innendurchmesser am Anfang der Windung muss kleiner als der Außendurchmesser sein."),
            Condition("The inner diameter at the end of the turn must be less than the outer diameter.",
              "Der Innendurchmesser am Ende der Windung muss kleiner als der Außendurchmesser sein."),
        ]
        keyed(conditions, "pitch outer innerstart innerend thickness innerstartouter innerendouter")
        ri0, ri1 = di0.default / 2, di1.default / 2
    else:
        di = Field("Di", "Inner diameter", "Innendurchmesser", LENGTH, 100.0)
        params = [pitch, da, di, t]
        conditions = [
            greater_zero("pitch", "Die Steigung"),
            greater_zero("outer diameter", "Der Außendurchmesser"),
            greater_zero("inner diameter", "Der Innendurchmesser"),
            Condition("The sheet thickness must be greater than 0.", "Die Blechdicke muss größer als 0 sein."),
            Condition("The outer diameter must be greater than the inner diameter.",
              "Der Außendurchmesser muss größer als der Innendurchmesser sein."),
        ]
        keyed(conditions, "pitch outer inner thickness outerinner")
        ri0 = ri1 = di.default / 2
    P, ra = pitch.default, da.default / 2
    m = 0.2 * ra
    box = ((-ra - m, -ra - m, -P / 2 - m), (ra + m, ra + m, P / 2 + m))
    # The turn starts at -180 degrees, z = -P/2, and ends at +180 degrees.
    dims = [
        Dimension("P", (-ra - 0.5 * m, 0, -P / 2), (-ra - 0.5 * m, 0, P / 2)),
        Dimension("Da", (-ra, 0, P / 2 + 0.5 * m), (ra, 0, P / 2 + 0.5 * m)),
        Dimension("t", (ra * math.cos(math.pi / 4), ra * math.sin(math.pi / 4), P / 8),
                  (ra + m, ra, P / 8 + m), leader=True),
    ]
    if tapered:
        dims.append(Dimension("Di0", (-ri0, 0, -P / 2 - 0.5 * m), (ri0, 0, -P / 2 - 0.5 * m)))
        dims.append(Dimension("Di1", (-ri1, 0, P / 2 + 1.4 * m), (ri1, 0, P / 2 + 1.4 * m)))
    else:
        dims.append(Dimension("Di", (-ri0, 0, -P / 2 - 0.5 * m), (ri0, 0, -P / 2 - 0.5 * m)))
    title = "helical flight, " + ("inner diameter changing" if tapered else "constant diameters")
    return Figure(code, title, params, conditions, technology_options(), box, dims,
                  view=(0.7, -1.0, 0.5), up=(0.0, 0.0, 1.0))


def figures():
    return [dished_head(), three_part("091000", False), three_part("091100", True),
            flight("092000", False), flight("092100", True)]
