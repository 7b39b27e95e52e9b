"""Building blocks of the figure tables and the writers of the figure data.

A family data table (figures/<family>/<family>_data.py) lists its figures;
each figure is a list of parameters by position, a list of conditions in the
order the plug-in's check writes them (each named as the check names it),
the option block (positions 0 to 101) and its scheme: the view box and the
dimension lines that show where each parameter is measured.

From these the generator writes, per figure, the description file read by
the host, the scheme request for the scheme tool (which draws the figure's
own 3D geometry at its defaults), and for all figures together the German
translation file.
"""

import math

# ---- field kinds -------------------------------------------------------------

LENGTH = "length"        # DECIMAL, unit "L*UNITY"
ANGLE = "angle"          # DECIMAL, unit "W*UNITY"
THICKNESS = "thickness"  # PRCDECM role 3, unit "L*UNITY"
INTEGER = "integer"      # INTEGER, no unit
LISTING = "listing"      # LISTING with choices
UNITS = "units"          # PRCINTG role 4: the unit system (-1 inch, 0 mm), set by the host
FILLER = "filler"        # a position the figure does not read: hidden, no value

FILLER_NAME = ("(not used)", "(nicht verwendet)")


class Field:
    """One parameter or option record."""

    def __init__(self, key, en, de, kind, default=0, choices=None, visible=None):
        self.key = key
        self.en = en
        self.de = de
        self.kind = kind
        self.default = default
        self.choices = choices  # list of (English, German) for LISTING
        self.visible = visible  # list of (option key, choice) that must hold, or None
        self.id = 0
        self.label = (0, 0)

    def type_field(self):
        return {
            LENGTH: "DECIMAL",
            ANGLE: "DECIMAL",
            THICKNESS: "PRCDECM 3",
            INTEGER: "INTEGER",
            LISTING: "LISTING",
            UNITS: "PRCINTG 4",
            FILLER: "NOFIELD",
        }[self.kind]

    def unit(self):
        if self.kind in (LENGTH, THICKNESS):
            return "L*UNITY"
        if self.kind == ANGLE:
            return "W*UNITY"
        return ""

    def choices_text(self):
        return "".join(c[0] + "|" for c in self.choices)


def filler(key):
    return Field(key, FILLER_NAME[0], FILLER_NAME[1], FILLER)


class Condition:
    """One condition record; `key` names it as the plug-in's check names it."""

    def __init__(self, en, de, key=None):
        assert len(en) <= 255 and '"' not in en, en
        self.en = en
        self.de = de
        self.key = key


# The phrases of the common conditions, each over the English and German
# names of what it bounds (the German one capitalised, at the sentence's
# start) and the key the plug-in's check gives it.
def greater_zero(en, de, key=None):
    return Condition("The %s must be greater than 0." % en, "%s muss größer als 0 sein." % de, key)


def at_least_zero(en, de, key=None):
    return Condition("The %s must not be negative." % en, "%s darf nicht negativ sein." % de, key)


# A size above twice the sheet thickness (key + suffix).
def twice_thickness(en, de, key, suffix="wall"):
    return Condition("The %s must be greater than twice the sheet thickness." % en,
                     "%s muss größer als die doppelte Blechdicke sein." % de, key + suffix)


# A section size above twice the wall thickness of the pipe (key + suffix).
def twice_wall(en, de, key, suffix="wall"):
    return Condition("The %s must be greater than twice the wall thickness." % en,
                     "%s muss größer als die doppelte Wandstärke sein." % de, key + suffix)


# The condition the plug-ins' condition frame writes after every figure's own
# (figures/common/conditions.h): every value finite and of magnitude at most
# 1e9.  The generator adds its record to every figure.
VALUES_IN_RANGE = Condition("All values must be finite numbers no larger than 1000000000.",
                            "Alle Werte müssen endliche Zahlen von höchstens 1000000000 sein.", "finite")


class Dimension:
    """Where a parameter is drawn: a dimension line between two 3D points
    (arrows at both ends), a leader from the first point to the second, or
    an arc along `path` (3D points, arrows at both ends) for an angle.  The
    value label sits at the middle of a dimension line or an arc, at the
    free end of a leader, or, where the middle has no room, at `label_at`,
    joined to the middle by a thin tag line.  `ext` holds the 3D segments of
    the extension lines that lead from the figure to the dimension line."""

    def __init__(self, key, a, b, leader=False, path=None, label_at=None, ext=()):
        self.key = key
        self.a = a
        self.b = b
        self.leader = leader
        self.path = list(path) if path else None
        self.label_at = label_at
        self.ext = list(ext)


def arc_dimension(key, centre, start, end, steps=16, label_at=None):
    """The dimension of an angle: an arc about `centre` from the direction of
    `start` to that of `end` (both 3D points, at the arc's radius from the
    centre), in their common plane."""
    u = tuple(a - c for a, c in zip(start, centre))
    w = tuple(b - c for b, c in zip(end, centre))
    r = math.sqrt(dot(u, u))
    ux = normalise(u)
    n = cross(u, w)
    if dot(n, n) < 1e-18:
        return Dimension(key, start, end, label_at=label_at)
    uy = normalise(cross(normalise(n), ux))
    total = math.atan2(dot(w, uy), dot(w, ux))
    path = []
    for k in range(steps + 1):
        t = total * k / steps
        path.append(tuple(c + r * (math.cos(t) * x + math.sin(t) * y) for c, x, y in zip(centre, ux, uy)))
    return Dimension(key, start, end, path=path, label_at=label_at)


class Figure:
    def __init__(self, code, title, params, conditions, options, box, dimensions, view=None, up=None, ghost=()):
        self.code = code
        self.title = title
        self.params = params          # Field per position
        self.conditions = conditions  # Condition per record
        self.options = options        # Field per position
        self.box = box                # (min corner, max corner) of the figure at its defaults
        self.dimensions = dimensions  # Dimension per drawn parameter
        self.view = view              # direction towards the viewer; None: the common one
        self.up = up                  # direction shown upwards; None: y
        self.ghost = list(ghost)      # 3D segments of what the figure meets but does not develop


# ---- the second end in the schemes --------------------------------------------

def dimension_points(dims):
    """Every 3D point a list of dimensions draws or puts a label at (for a
    figure's view box)."""
    points = []
    for d in dims:
        points += [d.a, d.b] + (d.path or []) + ([d.label_at] if d.label_at else [])
        for p, q in d.ext:
            points += [p, q]
    return points


def offset_dimensions(keys, offsets, H, beyond, across):
    """The offsets of a second end whose centre lies at (x, y, H): each drawn
    along its direction in the plane z = H (x from the first end's axis, then
    y from there), its label placed apart beyond the end, `beyond` past H
    along z and, along y, the x offset's across[0] and the y offset's
    across[1] from the centre."""
    (kx, ky), (x, y) = keys, offsets
    out = []
    if kx:
        out.append(Dimension(kx, (0, 0, H), (x, 0, H), label_at=(x, y + across[0], H + beyond)))
    if ky:
        out.append(Dimension(ky, (x, 0, H), (x, y, H), label_at=(x, y + across[1], H + beyond)))
    return out


def end_size_dimension(key, place, half_u, half_w, m):
    """The size of a second end across its local w direction (along the
    local y of its ring), drawn beside the end on its -u side with extension
    lines, not through its centre."""
    u = -(half_u + 0.35 * m)
    return Dimension(key, place(u, -half_w), place(u, half_w),
                     ext=[(place(-half_u, -half_w), place(u - 0.1 * m, -half_w)),
                          (place(-half_u, half_w), place(u - 0.1 * m, half_w))])


def end_tilt_dimensions(variant, keys, centre, place, radius, side=1):
    """The tilts of a second end as arcs about its centre: the tilt from the
    direction of the end's local u axis in the plane of its height to that
    axis, the turn about the vertical (from y to y turned as x is), the
    second tilt about x from y to the end's local w axis.  keys: (tilt,
    turn or second tilt), None for an angle the figure does not have; side
    -1 draws the turn and the second tilt on the end's -y side."""
    tilt, other = keys
    out = []

    def towards(p):
        d = tuple(a - c for a, c in zip(p, centre))
        n = math.sqrt(dot(d, d))
        return tuple(c + radius * a / n for c, a in zip(centre, d))

    u = tuple(a - c for a, c in zip(place(1.0, 0.0), centre))
    n = math.hypot(u[0], u[1])
    flat = (centre[0] + radius * u[0] / n, centre[1] + radius * u[1] / n, centre[2])
    if tilt:
        out.append(arc_dimension(tilt, centre, flat, towards(place(1.0, 0.0))))
    r = side * radius
    if other and variant == "211":
        # The turn about the vertical, shown on the end's y side (where the
        # tilt's arc leaves room): from y to y turned as x is.
        turned = (centre[0] - r * u[1] / n, centre[1] + r * u[0] / n, centre[2])
        out.append(arc_dimension(other, centre, (centre[0], centre[1] + r, centre[2]), turned))
    elif other:
        out.append(arc_dimension(other, centre, (centre[0], centre[1] + r, centre[2]), towards(place(0.0, side))))
    return out


def end_placement(variant, H, dx, dy, tilt, turn):
    """The second end's point in space for its local point (u, w), as the
    transition plug-ins place it by their variant digits: concentric or
    shifted (000, 100), tilted about y (200, 210), tilted and turned about the
    vertical (211), or tilted about two axes (212).  Angles in degrees."""
    d = math.pi / 180
    a, b = tilt * d, turn * d

    def place(u, w):
        if variant in ("000", "100"):
            return (dx + u, dy + w, H)
        if variant in ("200", "210"):
            return (dx + u * math.cos(a), dy + w, H - u * math.sin(a))
        if variant == "211":
            return (dx + u * math.cos(a) * math.cos(b) - w * math.sin(b),
                    dy + u * math.cos(a) * math.sin(b) + w * math.cos(b), H - u * math.sin(a))
        return (dx + u * math.cos(a) + w * math.sin(a) * math.sin(b), dy + w * math.cos(b),
                H - u * math.sin(a) + w * math.cos(a) * math.sin(b))

    return place


# ---- ids and visibility ---------------------------------------------------------

PARAMETER_ID_BASE = 0x200
OPTION_ID_BASE = 0x100


def assign_ids(figure):
    # Ids follow the position, so every record has an id of its own; no two
    # records are linked.  (Option id 20 and the tree bit 0x1000 are never hit.)
    for k, p in enumerate(figure.params):
        p.id = PARAMETER_ID_BASE + k
    for k, o in enumerate(figure.options):
        o.id = OPTION_ID_BASE + k


def rule(field, options):
    if field.kind in (FILLER, UNITS):
        return "HIDDEN"
    if not field.visible:
        return "ALWAYS"
    by_key = {o.key: o for o in options}
    return " ".join("OPT:0x%X = %d" % (by_key[k].id, c) for k, c in field.visible)


# ---- the scheme ----------------------------------------------------------------------

SCHEME_WIDTH = 560
SCHEME_HEIGHT = 400
LABEL_WIDTH = 70   # room the host's label box takes right of the label point
LABEL_HEIGHT = 16  # and above it


def normalise(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


class View:
    """Parallel projection: u to the right, v up, w towards the viewer;
    pixel x = cx + scale (p . u), pixel y = cy - scale (p . v).  The box
    fills the bitmap but for a small margin: each figure's box already holds
    the room of its dimension lines."""

    def __init__(self, toward_viewer, box, width=SCHEME_WIDTH, height=SCHEME_HEIGHT, margin=4, up=None):
        self.w = normalise(toward_viewer)
        self.u = normalise(cross(up or (0.0, 1.0, 0.0), self.w))
        self.v = cross(self.w, self.u)
        lo, hi = box
        corners = [(x, y, z) for x in (lo[0], hi[0]) for y in (lo[1], hi[1]) for z in (lo[2], hi[2])]
        us = [dot(c, self.u) for c in corners]
        vs = [dot(c, self.v) for c in corners]
        self.scale = min((width - 2 * margin) / (max(us) - min(us)),
                         (height - 2 * margin) / (max(vs) - min(vs)))
        self.cx = width / 2 - self.scale * (max(us) + min(us)) / 2
        self.cy = height / 2 + self.scale * (max(vs) + min(vs)) / 2
        self.width = width
        self.height = height

    def pixel(self, p):
        return (self.cx + self.scale * dot(p, self.u), self.cy - self.scale * dot(p, self.v))


class Drawn:
    """A dimension in bitmap pixels: the position of its parameter, its two
    points, whether it is a leader, its arc path, the anchor of its label,
    its tag line (from the middle to a label placed apart, or None) and its
    extension lines."""

    def __init__(self, at, d, view):
        self.at = at
        self.a, self.b = view.pixel(d.a), view.pixel(d.b)
        self.leader = d.leader
        self.path = [view.pixel(p) for p in d.path] if d.path else None
        if self.path:
            middle = self.path[len(self.path) // 2]
        elif d.leader:
            middle = self.b
        else:
            middle = ((self.a[0] + self.b[0]) / 2, (self.a[1] + self.b[1]) / 2)
        self.tag = (middle, view.pixel(d.label_at)) if d.label_at else None
        self.anchor = self.tag[1] if self.tag else middle
        self.ext = [(view.pixel(p), view.pixel(q)) for p, q in d.ext]


def place_labels(figure, view):
    """Label positions of the parameters from their dimension lines, kept
    inside the bitmap; a label that would cover one placed before it takes
    the nearest free place around its line's anchor."""
    by_key = {p.key: p for p in figure.params}
    lines = []
    taken = []

    def free(x, y):
        return all(abs(x - a) >= LABEL_WIDTH or abs(y - b) >= LABEL_HEIGHT + 2 for a, b in taken)

    def inside(x, y):
        return 4 <= x <= view.width - LABEL_WIDTH and LABEL_HEIGHT + 2 <= y <= view.height - 4

    # Shifts in half label heights and quarter label widths, nearest first.
    step_x, step_y = LABEL_WIDTH // 4, (LABEL_HEIGHT + 2) // 2
    shifts = sorted(((i * step_x, j * step_y) for i in range(-8, 9) for j in range(-12, 13)),
                    key=lambda s: (math.hypot(*s), abs(s[0]), s[1]))

    position = {p.key: k for k, p in enumerate(figure.params)}
    for d in figure.dimensions:
        drawn = Drawn(position[d.key], d, view)
        lines.append(drawn)
        x, y = drawn.anchor
        x = min(max(int(round(x)) + 4, 4), view.width - LABEL_WIDTH)
        y = min(max(int(round(y)) - 4, LABEL_HEIGHT + 2), view.height - 4)
        for dx, dy in shifts:
            if inside(x + dx, y + dy) and free(x + dx, y + dy):
                x, y = x + dx, y + dy
                break
        taken.append((x, y))
        by_key[d.key].label = (x, y)
    return lines


# ---- writers -------------------------------------------------------------------------

def quote(text):
    assert '"' not in text and "\n" not in text, text
    return '"' + text + '"'


def number(value):
    if isinstance(value, int):
        return str(value)
    return repr(float(value))


def keyword(word, value=""):
    # The value of a keyword line starts at the 33rd character.
    return word.ljust(32) + value if value else word


LABEL_FONT = "Arial"
LABEL_FONT_HEIGHT = 14
# "-COLORS:": label text and marker, label background, highlighted value.
COLORS = "0 0 128, 255 255 225, 200 0 0"


def description_file(figure):
    lines = [
        "Figure description of calc%s, %s." % (figure.code, figure.title),
        "Generated from the figure tables; not to be edited.",
        keyword("-PROGRAM:", figure.code),
        keyword("-FILE CALCULATE:", "Resources - Calculate libraries/calc%s.so" % figure.code),
        keyword("-FILE BITMAP:", "Figures/%s.bmp" % figure.code),
        keyword("-COLORS:", COLORS),
        keyword("-NUMBER OF PARAMETERS:", str(len(figure.params))),
    ]
    for p in figure.params:
        text = p.choices_text() if p.kind == LISTING else p.unit()
        fields = ["%x" % p.id, quote(rule(p, figure.options)), p.type_field(), number(p.default),
                  quote(p.en), quote(text), str(p.label[0]), str(p.label[1]), "0",
                  quote(LABEL_FONT if p.label != (0, 0) else ""),
                  str(LABEL_FONT_HEIGHT if p.label != (0, 0) else 0)]
        lines.append(keyword("-PARAMETER CONTENT:", ",".join(fields)))
    lines.append(keyword("-NUMBER OF OPTIONS:", str(len(figure.options))))
    for o in figure.options:
        text = o.choices_text() if o.kind == LISTING else o.unit()
        fields = ["%x" % o.id, quote(rule(o, figure.options)), o.type_field(), number(o.default),
                  quote(o.en), quote(text)]
        lines.append(keyword("-OPTION CONTENT:", ",".join(fields)))
    lines.append(keyword("-NUMBER OF CONDITIONS:", str(len(figure.conditions))))
    for c in figure.conditions:
        lines.append(keyword("-CONDITION CONTENT:", quote(c.en) + ",0"))
    lines.append(keyword("-END OF INFORMATION:"))
    for line in lines:
        assert len(line.encode("cp1252")) <= 510, line
    return "".join(line + "\n" for line in lines).encode("cp1252")


def facts_file(figure):
    """What the plug-in's table must agree with, by name: the key of every
    parameter and option by position (with its kind) and of every condition
    in record order.  A build intermediate, read by the contract tests."""
    out = []
    for kind, records in (("param", figure.params), ("option", figure.options)):
        for k, r in enumerate(records):
            out.append("%s %d %s %s" % (kind, k, r.key if r.kind != FILLER else "-", r.kind))
    for k, c in enumerate(figure.conditions):
        assert c.key, "condition %d of %s has no key" % (k, figure.code)
        out.append("condition %d %s" % (k, c.key))
    return "".join(line + "\n" for line in out)


FIELD_CODES = {"DECIMAL": 4097, "INTEGER": 4098, "LISTING": 4099, "NOFIELD": 4096,
               "PRCDECM 3": 4106, "PRCINTG 4": 4107}


def scheme_request(figure, view, lines):
    """The input of the scheme tool: bitmap size, view, the figure's default
    values by position, the dimension lines, arcs and leaders in pixels, each
    with the position of the parameter it shows (with the tag line of a label
    placed apart and the extension lines), and the ghost segments in
    pixels."""
    out = ["size %d %d" % (view.width, view.height),
           "view " + " ".join(number(c) for c in view.u + view.v + view.w) +
           " %s %s %s" % (number(view.scale), number(view.cx), number(view.cy))]
    for kind, records in (("param", figure.params), ("option", figure.options)):
        for k, r in enumerate(records):
            out.append("%s %d %d %s" % (kind, k, FIELD_CODES[r.type_field()], number(r.default)))
    def points(*ps):
        return " ".join("%s %s" % (number(p[0]), number(p[1])) for p in ps)

    for d in lines:
        if d.path:
            out.append("arc %d %s" % (d.at, points(*d.path)))
        else:
            out.append("%s %d %s" % ("leader" if d.leader else "line", d.at, points(d.a, d.b)))
        if d.tag:
            out.append("tag %d %s" % (d.at, points(*d.tag)))
        for p, q in d.ext:
            out.append("ext %s" % points(p, q))
    for p, q in figure.ghost:
        a, b = view.pixel(p), view.pixel(q)
        out.append("ghost %s %s %s %s" % (number(a[0]), number(a[1]), number(b[0]), number(b[1])))
    return "".join(line + "\n" for line in out)


def escape_xml(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def translation_file(pairs):
    """The German translation file: one data item per English term."""
    out = ['<?xml version="1.0" encoding="utf-8"?>', "<root>",
           '  <resheader name="resmimetype"><value>text/microsoft-resx</value></resheader>']
    for en, de in pairs:
        out.append('  <data name="%s" xml:space="preserve"><value>%s</value></data>'
                   % (escape_xml(en), escape_xml(de)))
    out.append("</root>")
    return ("\n".join(out) + "\n").encode("utf-8")
