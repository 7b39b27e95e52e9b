"""Rectangle-to-rectangle transitions with sharp corners (022): the second
end concentric above the first (022000) or shifted (100)."""

from figdata import LENGTH, LISTING, THICKNESS, Condition, Dimension, Field, Figure, filler
from options import technology_options

FIBRES = [("inner", "innen"), ("middle", "Mitte"), ("outer", "außen")]

# The seam terms by SeamPosition value, where each value's layout puts the
# seams: the four side middles one at a time, the two halvings, the four side
# middles and the four corner middles.
SEAM_TERMS = [
    ("at 0°", "bei 0°"), ("at 90°", "bei 90°"), ("at 180°", "bei 180°"), ("at 270°", "bei 270°"),
    ("at 0° and 180°", "bei 0° und 180°"), ("at 90° and 270°", "bei 90° und 270°"),
    ("at four middles", "an vier Mitten"), ("at four angles", "an vier Ecken"),
]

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
}
LISTINGS = {
    "F1": ("Developed fibre of the first end", "Abgewickelte Faser des ersten Endes", FIBRES, 1),
    "F2": ("Developed fibre of the second end", "Abgewickelte Faser des zweiten Endes", FIBRES, 1),
    "Seam": ("Seam position", "Lage der Naht", SEAM_TERMS, 0),
}

# Parameter layout of each figure, one symbol per position ("-" not read).
LAYOUTS = {
    "022000": "A1 B1 A2 B2 H t - Seam - F1 F2",
    "022100": "A1 B1 A2 B2 H xc yc t - Seam - F1 F2",
}

FAMILY_TITLE = "rectangle-to-rectangle transition with sharp corners"
VARIANT_TITLES = {"000": "second end concentric", "100": "second end shifted"}


# Condition keys are the names the plug-in's check gives its conditions.
def greater_zero(en, de, key):
    return Condition("The %s must be greater than 0." % en, "%s muss größer als 0 sein." % de, key)


def twice_thickness(en, de, key):
    return Condition("The %s must be greater than twice the sheet thickness." % en,
                     "%s muss größer als die doppelte Blechdicke sein." % de, key + "wall")


SIDES = [
    ("outer side A1 of the first end", "Die äußere Seite A1 des ersten Endes", "A1"),
    ("outer side B1 of the first end", "Die äußere Seite B1 des ersten Endes", "B1"),
    ("outer side A2 of the second end", "Die äußere Seite A2 des zweiten Endes", "A2"),
    ("outer side B2 of the second end", "Die äußere Seite B2 des zweiten Endes", "B2"),
]

BASE = ([greater_zero("height of the second end", "Die Höhe des zweiten Endes", "height"),
         greater_zero("sheet thickness", "Die Blechdicke", "thickness")]
        + [greater_zero(*s) for s in SIDES] + [twice_thickness(*s) for s in SIDES])


def conditions(code):
    return list(BASE)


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
    h1, k1, h2, k2, H = v["A1"] / 2, v["B1"] / 2, v["A2"] / 2, v["B2"] / 2, v["H"]
    xc, yc = v.get("xc", 0.0), v.get("yc", 0.0)
    m = 0.3 * max(h1, k1)
    dims = [
        Dimension("A1", (-h1, k1 + m, 0), (h1, k1 + m, 0)),
        Dimension("B1", (-h1 - m, -k1, 0), (-h1 - m, k1, 0)),
        Dimension("A2", (xc - h2, yc + k2 + m, H), (xc + h2, yc + k2 + m, H)),
        Dimension("B2", (xc - h2 - m, yc - k2, H), (xc - h2 - m, yc + k2, H)),
        Dimension("H", (h1 + m, -k1 - m, 0), (h1 + m, -k1 - m, H)),
    ]
    top = (-0.3 * h1, k1, 0)
    dims.append(Dimension("t", top, (top[0] - 0.4 * m, top[1] + m, 0), leader=True))
    if "xc" in v:
        dims.append(Dimension("xc", (0, 0, H), (xc, 0, H)))
        dims.append(Dimension("yc", (xc, 0, H), (xc, yc, H)))

    # The box holds both ends and every dimension line.
    points = [(sx * h1, sy * k1, 0) for sx in (-1, 1) for sy in (-1, 1)]
    points += [(xc + sx * h2, yc + sy * k2, H) for sx in (-1, 1) for sy in (-1, 1)]
    for d in dims:
        points += [d.a, d.b]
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
        out.append(Figure(code, title, params, conditions(code), technology_options(bend_line_count=False),
                          box, dims))
    return out
