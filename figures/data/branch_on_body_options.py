"""The option block of the branch-on-body figures (the branches and the
saddles on round bodies): the branch sheet's technology options at 131 to
184, the body sheet's at 80 to 129 (the same options, in the same order, 51
positions lower), the hole's kind at 14 and the shared options of both
sheets below 80."""

import copy

from figdata import ANGLE, INTEGER, LISTING, Field, filler
from options import NO_YES, technology_options

OPTION_COUNT = 185


def branch_on_body_options(branch_seam=True):
    """Positions 0 to 184 of the branch-on-body figures; branch_seam: the
    branch's seam angle (21) is read."""
    base = {o.key: o for o in technology_options() if o.kind != "filler"}

    def moved(key, visible=None):
        out = copy.copy(base[key])
        out.visible = visible
        return out

    def body(key):
        out = copy.copy(base[key])
        out.key = "body" + key
        out.en = out.en + " (body)"
        out.de = out.de + " (Grundkörper)"
        if out.visible:
            out.visible = [("body" + k, c) for k, c in out.visible]
        return out

    table = {
        0: base["units"],
        7: base["surface"],
        14: Field("holekind", "Output of the hole", "Ausgabe des Ausschnitts", LISTING, 0,
                  [("cut", "Schnitt"), ("Punch Marking", "Körnermarkierung"),
                   ("Powder Marking", "Pulvermarkierung"), ("with pause", "mit Pause")]),
        17: Field("bodydivisions", "Divisions per quarter circle of the body",
                  "Teilungen je Viertelkreis des Grundkörpers", INTEGER, 8),
        18: Field("divisions", "Divisions per quarter circle of the branch",
                  "Teilungen je Viertelkreis des Abzweigs", INTEGER, 8),
        19: base["tolerance"],
        20: Field("bodyseam", "Seam angle of the body", "Nahtwinkel des Grundkörpers", ANGLE, 0.0),
        23: base["dash"],
        30: base["bridge"],
        37: base["leads"],
        44: base["leadout"],
        51: base["leadin"],
        65: base["notchwidth"],
        70: base["notchdepth"],
        182: Field("joint", "Joint marks at the hole", "Stoßmarken am Ausschnitt", LISTING, 0, NO_YES),
        183: moved("jointtype", [("joint", 1)]),
        184: moved("jointlength", [("joint", 1)]),
    }
    if branch_seam:
        table[21] = Field("branchseam", "Seam angle of the branch", "Nahtwinkel des Abzweigs", ANGLE, 0.0)
    # The sheets' own blocks: bend lines, blank, seam flanges, allowances,
    # division, at the branch's positions and 51 lower for the body.
    block = {131: "bend", 132: "bendout", 136: "bendstyle", 138: "bendcount", 139: "bendgapa",
             141: "bendgapb", 143: "bendstub", 146: "blank", 147: "blankline", 148: "blankside",
             149: "blanka", 150: "blankb", 152: "flange", 153: "flangetype", 155: "seamstyle",
             157: "flange1", 158: "flange2", 159: "seamgapa", 161: "seamgapb", 163: "seamstub",
             166: "allow", 167: "allowtype", 168: "allowedges", 169: "allowline", 171: "allowa",
             173: "allowb", 176: "divide", 178: "rows", 179: "pieces", 180: "piecegap"}
    for at, key in block.items():
        table[at] = base[key]
        table[at - 51] = body(key)
    return [table.get(k) or filler("option%d" % k) for k in range(OPTION_COUNT)]
