"""The option block of the figures: positions 0 to 101, the technology
options at the positions the technology pass reads (its option map A) and
the options the figure code reads itself (7, 17 and 19)."""

from figdata import ANGLE, INTEGER, LENGTH, LISTING, UNITS, Field, filler

NO_YES = [("No", "Nein"), ("Yes", "Ja")]
LINE_KIND = [("Punch Marking", "Körnermarkierung"), ("Powder Marking", "Pulvermarkierung"),
             ("with pause", "mit Pause")]
LINE_STYLE = [("long line", "lange Linie"), ("short lines", "kurze Linien")]

OPTION_COUNT = 102


def technology_options(seam_angle=False, bend_line_count=True, shifted=False):
    """The option list of a straight figure.  seam_angle: option 19 is read
    (round and elliptic outlines); bend_line_count: option 55 is read;
    shifted: every option from the line style (53) on one position higher,
    one option more in all."""
    on = lambda key: [(key, 1)]
    both = lambda a, b: [(a, 1), (b, 1)]
    table = {
        0: Field("units", "Unit system", "Einheitensystem", UNITS, 0),
        7: Field("surface", "Face of the development", "Seite der Abwicklung", LISTING, 0,
                 [("inner", "innen"), ("outer", "außen")]),
        17: Field("divisions", "Divisions per quarter circle", "Teilungen je Viertelkreis", INTEGER, 8),
        18: Field("tolerance", "Contour tolerance", "Konturtoleranz", LENGTH, 0.1),
        21: Field("dash", "Cut length between bridges", "Schnittlänge zwischen Stegen", LENGTH, 50.0),
        24: Field("bridge", "Bridge length", "Steglänge", LENGTH, 2.0),
        27: Field("leads", "Lead-in and lead-out", "An- und Abfahren", LISTING, 0, NO_YES),
        30: Field("leadin", "Lead-in length", "Anfahrlänge", LENGTH, 3.0, visible=on("leads")),
        33: Field("leadout", "Lead-out length", "Abfahrlänge", LENGTH, 3.0, visible=on("leads")),
        39: Field("notchwidth", "Notch width", "Kerbbreite", LENGTH, 4.0),
        42: Field("notchdepth", "Notch depth", "Kerbtiefe", LENGTH, 3.0),
        48: Field("bend", "Bend lines", "Biegelinien", LISTING, 0, NO_YES),
        49: Field("bendout", "Output of the bend lines", "Ausgabe der Biegelinien", LISTING, 0,
                  [("Punch Marking", "Körnermarkierung"), ("Powder Marking", "Pulvermarkierung"),
                   # Bend points: the cut stops at each for the marking,
                   # or gets a notch there (the host's own listing terms).
                   ("with pause", "mit Pause"), ("with notch", "mit Kerbe")],
                  visible=on("bend")),
        53: Field("bendstyle", "Style of the bend lines", "Art der Biegelinien", LISTING, 0, LINE_STYLE,
                  visible=on("bend")),
        55: Field("bendcount", "Number of bend lines", "Anzahl der Biegelinien", INTEGER, 8,
                  visible=on("bend")),
        56: Field("bendgapa", "Gap of the bend lines at the top edge",
                  "Abstand der Biegelinien vom oberen Rand", LENGTH, 5.0, visible=on("bend")),
        58: Field("bendgapb", "Gap of the bend lines at the bottom edge",
                  "Abstand der Biegelinien vom unteren Rand", LENGTH, 5.0, visible=on("bend")),
        60: Field("bendstub", "Length of the short bend lines", "Länge der kurzen Biegelinien", LENGTH,
                  10.0, visible=both("bend", "bendstyle")),
        63: Field("blank", "Rectangular blank", "Rechteckiger Zuschnitt", LISTING, 0, NO_YES),
        64: Field("blankline", "Lines of the development in the blank",
                  "Linien der Abwicklung im Zuschnitt", LISTING, 0, LINE_KIND, visible=on("blank")),
        65: Field("blankside", "Blank margin beyond the seams", "Zuschnittrand an den Nähten", LENGTH,
                  10.0, visible=on("blank")),
        66: Field("blanka", "Blank margin at the top edge", "Zuschnittrand am oberen Rand", LENGTH, 10.0,
                  visible=on("blank")),
        67: Field("blankb", "Blank margin at the bottom edge", "Zuschnittrand am unteren Rand", LENGTH,
                  10.0, visible=on("blank")),
        69: Field("flange", "Seam flanges", "Nahtlaschen", LISTING, 0, NO_YES),
        70: Field("flangetype", "Seam line of the flanges", "Nahtlinie der Laschen", LISTING, 0,
                  LINE_KIND + [("with notch", "mit Kerbe")], visible=on("flange")),
        72: Field("seamstyle", "Style of the seam lines", "Art der Nahtlinien", LISTING, 0, LINE_STYLE,
                  visible=on("flange")),
        74: Field("flange1", "Width of the flange on seam 1", "Breite der Lasche an Naht 1", LENGTH, 10.0,
                  visible=on("flange")),
        75: Field("flange2", "Width of the flange on seam 2", "Breite der Lasche an Naht 2", LENGTH, 10.0,
                  visible=on("flange")),
        77: Field("seamgapa", "Gap of the seam lines at the top edge",
                  "Abstand der Nahtlinien vom oberen Rand", LENGTH, 3.0, visible=on("flange")),
        79: Field("seamgapb", "Gap of the seam lines at the bottom edge",
                  "Abstand der Nahtlinien vom unteren Rand", LENGTH, 3.0, visible=on("flange")),
        81: Field("seamstub", "Length of the short seam lines", "Länge der kurzen Nahtlinien", LENGTH,
                  10.0, visible=both("flange", "seamstyle")),
        83: Field("allow", "Edge allowances", "Randzugaben", LISTING, 0, NO_YES),
        84: Field("allowtype", "Form of the edge allowances", "Form der Randzugaben", LISTING, 0,
                  [("parallel", "parallel"), ("Original", "Original")], visible=on("allow")),
        85: Field("allowedges", "Edges with allowance", "Ränder mit Zugabe", LISTING, 2,
                  [("top", "oben"), ("bottom", "unten"), ("both sides", "beide Seiten")],
                  visible=on("allow")),
        86: Field("allowline", "Lines of the edges in the allowance", "Linien der Ränder in der Zugabe",
                  LISTING, 0, LINE_KIND, visible=on("allow")),
        88: Field("allowa", "Allowance at the top edge", "Zugabe am oberen Rand", LENGTH, 10.0,
                  visible=on("allow")),
        90: Field("allowb", "Allowance at the bottom edge", "Zugabe am unteren Rand", LENGTH, 10.0,
                  visible=on("allow")),
        93: Field("divide", "Division into pieces", "Teilung in Stücke", LISTING, 0, NO_YES),
        95: Field("rows", "Rows of pieces", "Reihen der Stücke", INTEGER, 1, visible=on("divide")),
        96: Field("pieces", "Pieces in the first row", "Stücke in der ersten Reihe", INTEGER, 2,
                  visible=on("divide")),
        97: Field("piecegap", "Gap between the laid-out pieces", "Abstand der ausgelegten Stücke", LENGTH,
                  20.0, visible=on("divide")),
        99: Field("joint", "Joint marks", "Stoßmarken", LISTING, 0, NO_YES, visible=on("divide")),
        100: Field("jointtype", "Kind of the joint marks", "Art der Stoßmarken", LISTING, 0,
                   [("Punch Marking", "Körnermarkierung"), ("Powder Marking", "Pulvermarkierung"),
                    ("no output", "keine Ausgabe"), ("with notch", "mit Kerbe")],
                   visible=both("divide", "joint")),
        101: Field("jointlength", "Length of the joint marks", "Länge der Stoßmarken", LENGTH, 5.0,
                   visible=both("divide", "joint")),
    }
    if seam_angle:
        table[19] = Field("seam", "Seam angle", "Nahtwinkel", ANGLE, 0.0)
    if not bend_line_count:
        del table[55]
    count = OPTION_COUNT
    if shifted:
        table = {k + 1 if k >= 53 else k: f for k, f in table.items()}
        count += 1
    return [table.get(k) or filler("option%d" % k) for k in range(count)]
