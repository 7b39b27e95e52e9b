"""Rectangle-to-rectangle transitions with sharp corners (022): the second
end concentric above the first (022000), shifted (100), tilted (200),
shifted and tilted (210), shifted, tilted and turned (211), or shifted and
tilted about two axes (212).  With rounded corners (019): the second end
tilted (019200), shifted and tilted (210), shifted, tilted and turned (211),
or shifted and tilted about two axes with a radius per corner (212)."""

import math

from figdata import (ANGLE, LENGTH, LISTING, THICKNESS, Condition, Dimension, Field, Figure, dimension_points,
                     end_placement, end_tilt_dimensions, filler, greater_zero, offset_dimensions, twice_thickness)
from options import technology_options
from terms import RECT_RECT_SEAM_TERMS as SEAM_TERMS

FIBRES = [("inner", "innen"), ("middle", "Mitte"), ("outer", "außen")]

# Parameters by symbol: (English, German, kind, default).
PARAMS = {
    "A1": ("Outer side A1 of the first end along x", "Äußere Seite A1 des ersten Endes in x", LENGTH, 400.0),
    "B1": ("Outer side B1 of the first end along y", "Äußere Seite B1 des ersten Endes in y", LENGTH, 300.0),
    "A2": ("Outer side A2 of the second end along x", "Äußere Seite A2 des zweiten Endes in x", LENGTH, 200.0),
    "B2": ("Outer side B2 of the second end along y", "Äußere Seite B2 des zweiten Endes in y", LENGTH, 150.0),
    "H": ("Height of the second end", "Höhe des zweiten Endes", LENGTH, 500.0),
    "t": ("Sheet thickness", "Blechdicke", THICKNESS, 2.0),
    "xc": ("Offset of the second end along x", "Versatz des zweiten Endes in x", LENGTH, 10.0),
    "yc": ("Offset of the second end along y", "Versatz des zweiten Endes in y", LENGTH, -20.0),
    "tilt": ("Tilt of the second end", "Neigung des zweiten Endes", ANGLE, 30.0),
    "turn": ("Turn of the tilt about the vertical", "Drehung der Neigung um die Senkrechte", ANGLE, 20.0),
    "tilt2": ("Second tilt of the second end about x", "Zweite Neigung des zweiten Endes um x", ANGLE, 20.0),
}
LISTINGS = {
    "F1": ("Developed fibre of the first end", "Abgewickelte Faser des ersten Endes", FIBRES, 1),
    "F2": ("Developed fibre of the second end", "Abgewickelte Faser des zweiten Endes", FIBRES, 1),
    "Seam": ("Seam position", "Lage der Naht", SEAM_TERMS, 0),
    # Along which diagonal the warped side faces are split into two flat
    # triangles, and folded.
    "Fd": ("Diagonal of the side faces", "Diagonale der Seitenflächen",
           [("none", "keine"), ("diagonal 1", "Diagonale 1"), ("diagonal 2", "Diagonale 2")], 0),
}

# Parameter layout of each figure, one symbol per position ("-" not read).
LAYOUTS = {
    "022000": "A1 B1 A2 B2 H t - Seam - F1 F2",
    "022100": "A1 B1 A2 B2 H xc yc t - Seam - F1 F2",
    "022200": "A1 B1 A2 B2 H t tilt - Seam - Fd - F1 F2",
    "022210": "A1 B1 A2 B2 H xc yc t tilt - Seam - Fd - F1 F2",
    "022211": "A1 B1 A2 B2 H xc yc t tilt turn - Seam - Fd - F1 F2",
    "022212": "A1 B1 A2 B2 H xc yc t tilt tilt2 - Seam - Fd - F1 F2",
}
TILTED = ("200", "210", "211", "212")

FAMILY_TITLE = "rectangle-to-rectangle transition with sharp corners"
VARIANT_TITLES = {"000": "second end concentric", "100": "second end shifted", "200": "second end tilted",
                  "210": "second end shifted and tilted",
                  "211": "second end shifted, tilted and turned about the vertical",
                  "212": "second end shifted and tilted about two axes"}


# Condition keys are the names the plug-in's check gives its conditions.
SIDES = [
    ("outer side A1 of the first end", "Die äußere Seite A1 des ersten Endes", "A1"),
    ("outer side B1 of the first end", "Die äußere Seite B1 des ersten Endes", "B1"),
    ("outer side A2 of the second end", "Die äußere Seite A2 des zweiten Endes", "A2"),
    ("outer side B2 of the second end", "Die äußere Seite B2 des zweiten Endes", "B2"),
]

BASE = ([greater_zero("height of the second end", "Die Höhe des zweiten Endes", "height"),
         greater_zero("sheet thickness", "Die Blechdicke", "thickness")]
        + [greater_zero(*s) for s in SIDES] + [twice_thickness(*s) for s in SIDES])


def limits(en, de, key, limit):
    return [Condition("The %s must be less than %d°." % (en, limit), "%s muss kleiner als %d° sein." % (de, limit),
                      key + "below"),
            Condition("The %s must be greater than -%d°." % (en, limit),
                      "%s muss größer als -%d° sein." % (de, limit), key + "above")]


TILT = ("tilt of the second end", "Die Neigung des zweiten Endes", "tilt")
END_ABOVE = Condition("The tilted second end must stay above the first end: the height must be greater than half "
                      "the outer side A2 times the sine of the tilt.",
                      "Das geneigte zweite Ende muss über dem ersten Ende bleiben: Die Höhe muss größer als die "
                      "halbe äußere Seite A2 mal dem Sinus der Neigung sein.", "endabove")
END_PLANE = Condition("Every point of the second end's outer outline must lie above the first end's plane.",
                      "Jeder Punkt des äußeren Umrisses des zweiten Endes muss über der Ebene des ersten Endes "
                      "liegen.", "endplane")


def conditions(code):
    variant = code[3:]
    out = list(BASE)
    if variant in TILTED:
        out += limits(*TILT, 90)
    if variant in ("200", "210", "211"):
        out.append(END_ABOVE)
    if variant == "211":
        out += limits("turn of the tilt", "Die Drehung der Neigung", "turn", 45)
    if variant == "212":
        out += limits("second tilt of the second end", "Die zweite Neigung des zweiten Endes", "tilt2", 90)
        out.append(END_PLANE)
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


def make_scheme(code, v):
    """The view box of the figure at its defaults and the dimension lines of
    its parameters.  v: default values by symbol."""
    variant = code[3:]
    h1, k1, h2, k2, H = v["A1"] / 2, v["B1"] / 2, v["A2"] / 2, v["B2"] / 2, v["H"]
    xc, yc = v.get("xc", 0.0), v.get("yc", 0.0)
    place = end_placement(variant, H, xc, yc, v.get("tilt", 0.0), v.get("turn") or v.get("tilt2") or 0.0)
    m = 0.3 * max(h1, k1)
    dims = [
        Dimension("A1", (-h1, k1 + m, 0), (h1, k1 + m, 0)),
        Dimension("B1", (-h1 - m, -k1, 0), (-h1 - m, k1, 0)),
        Dimension("A2", place(-h2, k2 + m), place(h2, k2 + m)),
        Dimension("B2", place(-h2 - m, -k2), place(-h2 - m, k2)),
        Dimension("H", (h1 + m, -k1 - m, 0), (h1 + m, -k1 - m, H)),
    ]
    top = (-0.3 * h1, k1, 0)
    dims.append(Dimension("t", top, (top[0] - 0.4 * m, top[1] + m, 0), leader=True))
    # The offsets along their directions at the second end, their values
    # beyond it; the angles as arcs about its centre.
    if "xc" in v:
        beyond = h2 * abs(math.sin(v.get("tilt", 0.0) * math.pi / 180)) + m
        dims += offset_dimensions(("xc", "yc"), (xc, yc), H, beyond, (k2 + 0.3 * m, 0.3 * k2))
    turn = "turn" if "turn" in v else "tilt2" if "tilt2" in v else None
    # (The turn and the second tilt below the end, A2 being drawn above it.)
    dims += end_tilt_dimensions(variant, ("tilt" if "tilt" in v else None, turn), place(0, 0), place,
                                max(h2, k2) + 0.6 * m, side=-1)

    # The box holds both ends and every dimension line.
    points = [(sx * h1, sy * k1, 0) for sx in (-1, 1) for sy in (-1, 1)]
    points += [place(sx * h2, sy * k2) for sx in (-1, 1) for sy in (-1, 1)]
    points += dimension_points(dims)
    lo = tuple(min(p[i] for p in points) for i in range(3))
    hi = tuple(max(p[i] for p in points) for i in range(3))
    return (lo, hi), dims


def figures():
    out = []
    for code, layout in LAYOUTS.items():
        params = [field(symbol, k) for k, symbol in enumerate(layout.split())]
        title = "%s, %s" % (FAMILY_TITLE, VARIANT_TITLES[code[3:]])
        values = {p.key: p.default for p in params}
        box, dims = make_scheme(code, values)
        options = technology_options(bend_line_count=False, shifted=code[3:] in TILTED)
        out.append(Figure(code, title, params, conditions(code), options, box, dims))
    return out


# ---- the rounded figures (019) ---------------------------------------------------------

# The corners by the signs of their x and y, in the order 019212 lists its
# radii: +x+y, -x+y, -x-y, +x-y.
CORNERS = [("pp", "+x, +y"), ("mp", "-x, +y"), ("mm", "-x, -y"), ("pm", "+x, -y")]
ROUNDED_PARAMS = {
    "R1": ("Inner corner radius R1 of the first end", "Innerer Eckradius R1 des ersten Endes", LENGTH, 20.0),
    "R2": ("Inner corner radius R2 of the second end", "Innerer Eckradius R2 des zweiten Endes", LENGTH, 10.0),
}
for _key, _where in CORNERS:
    ROUNDED_PARAMS["R1" + _key] = ("Inner radius of the first end's corner at %s" % _where,
                                   "Innerer Radius der Ecke bei %s des ersten Endes" % _where, LENGTH, 20.0)
    ROUNDED_PARAMS["R2" + _key] = ("Inner radius of the second end's corner at %s" % _where,
                                   "Innerer Radius der Ecke bei %s des zweiten Endes" % _where, LENGTH, 10.0)

ROUNDED_LAYOUTS = {
    "019000": "A1 B1 A2 B2 H t R1 R2 - Seam",
    "019100": "A1 B1 A2 B2 H xc yc t R1 R2 - Seam",
    "019200": "A1 B1 A2 B2 H t R1 R2 tilt - Seam - Fd",
    "019210": "A1 B1 A2 B2 H xc yc t R1 R2 tilt - Seam - Fd",
    "019211": "A1 B1 A2 B2 H xc yc t R1 R2 tilt turn - Seam - Fd",
    "019212": ("A1 B1 A2 B2 H xc yc t R1pp R1mp R1mm R1pm R2pp R2mp R2mm R2pm tilt tilt2 - Seam - Fd"),
}
ROUNDED_TITLE = "rectangle-to-rectangle transition with rounded corners"

ROUNDED_SIDES = [
    ("outer side A1 of the first end", "Die äußere Seite A1 des ersten Endes", "A1", "first"),
    ("outer side B1 of the first end", "Die äußere Seite B1 des ersten Endes", "B1", "first"),
    ("outer side A2 of the second end", "Die äußere Seite A2 des zweiten Endes", "A2", "second"),
    ("outer side B2 of the second end", "Die äußere Seite B2 des zweiten Endes", "B2", "second"),
]
ENDS_DE = {"first": "ersten", "second": "zweiten"}


def radius_per_corner(symbols):
    """A radius per corner: the layout names each corner's radius."""
    return "R1pp" in symbols


def rounded_conditions(symbols):
    """The conditions by the parameters the layout has: the tilt, its turn,
    or the second tilt (about the second end's own x axis)."""
    per_corner = radius_per_corner(symbols)
    out = [greater_zero("height of the second end", "Die Höhe des zweiten Endes", "height")]
    for k, end in ((1, "first"), (2, "second")):
        if per_corner:
            out.append(Condition("Every inner corner radius of the %s end must be at least 0." % end,
                                 "Jeder innere Eckradius des %s Endes muss mindestens 0 sein." % ENDS_DE[end],
                                 "R%d" % k))
        else:
            out.append(Condition("The inner corner radius R%d of the %s end must be at least 0." % (k, end),
                                 "Der innere Eckradius R%d des %s Endes muss mindestens 0 sein."
                                 % (k, ENDS_DE[end]), "R%d" % k))
    out.append(greater_zero("sheet thickness", "Die Blechdicke", "thickness"))
    out += [greater_zero(en, de, key) for en, de, key, _ in ROUNDED_SIDES]
    radius = ("its largest inner corner radius", "seines größten inneren Eckradius") if per_corner else \
        ("its inner corner radius", "seines inneren Eckradius")
    for en, de, key, end in ROUNDED_SIDES:
        out.append(Condition("The %s must be greater than twice the sum of %s and the sheet thickness." % (en, radius[0]),
                             "%s muss größer als die doppelte Summe %s und der Blechdicke sein." % (de, radius[1]),
                             key + "arc"))
    if "tilt" not in symbols:
        return out
    out += limits(*TILT, 90)
    if "tilt2" not in symbols:
        out.append(END_ABOVE)
    if "turn" in symbols:
        out += limits("turn of the tilt", "Die Drehung der Neigung", "turn", 45)
    if "tilt2" in symbols:
        out += limits("second tilt of the second end", "Die zweite Neigung des zweiten Endes", "tilt2", 90)
        out.append(END_PLANE)
    return out


def rounded_field(symbol, k):
    if symbol in ROUNDED_PARAMS:
        en, de, kind, default = ROUNDED_PARAMS[symbol]
        return Field(symbol, en, de, kind, default)
    if symbol == "Seam":
        en, de, choices, default = LISTINGS[symbol]
        # No seams inside the corner arcs: the first seven terms.
        return Field(symbol, en, de, LISTING, default, list(choices[:7]))
    return field(symbol, k)


def rounded_figure(code, layout):
    symbols = layout.split()
    params = [rounded_field(symbol, k) for k, symbol in enumerate(symbols)]
    values = {p.key: p.default for p in params}
    box, dims = make_scheme(code, values)
    # The radii: leaders from the corner arcs out beyond the corners.
    h1, k1, h2, k2 = values["A1"] / 2, values["B1"] / 2, values["A2"] / 2, values["B2"] / 2
    place = end_placement(code[3:], values["H"], values.get("xc", 0.0), values.get("yc", 0.0),
                          values.get("tilt", 0.0), values.get("turn") or values.get("tilt2") or 0.0)
    m = 0.3 * max(h1, k1)
    radii = [(key, sx, sy) for key, sx, sy in (("pp", 1, 1), ("mp", -1, 1), ("mm", -1, -1), ("pm", 1, -1))
             if "R1" + key in values] or [("", 1, 1)]
    for key, sx, sy in radii:
        r1, r2 = values["R1" + key], values["R2" + key]
        dims.append(Dimension("R1" + key, (sx * (h1 - 0.3 * r1), sy * (k1 - 0.3 * r1), 0),
                              (sx * (h1 + 0.5 * m), sy * (k1 + 0.5 * m), 0), leader=True))
        dims.append(Dimension("R2" + key, place(sx * (h2 - 0.3 * r2), sy * (k2 - 0.3 * r2)),
                              place(sx * (h2 + 0.5 * m), sy * (k2 + 0.5 * m)), leader=True))
    points = [box[0], box[1]] + dimension_points(dims)
    lo = tuple(min(q[i] for q in points) for i in range(3))
    hi = tuple(max(q[i] for q in points) for i in range(3))
    title = "%s, %s" % (ROUNDED_TITLE, VARIANT_TITLES[code[3:]])
    if radius_per_corner(symbols):
        title += ", a radius per corner"
    options = technology_options(bend_line_count=True, shifted=False)
    return Figure(code, title, params, rounded_conditions(symbols), options, (lo, hi), dims)


_sharp_figures = figures


def figures():
    return _sharp_figures() + [rounded_figure(code, layout) for code, layout in ROUNDED_LAYOUTS.items()]

