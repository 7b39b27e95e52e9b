"""What a user reads on every figure's scheme, checked on the generated
files of every plug-in: the description file, the scheme request and the
scheme bitmap in the output and work folders, and the translation file.

- every parameter, option and choice text has its German translation;
- every length and angle the user types has its dimension line (or leader)
  on the scheme, its value label by that line and inside the bitmap;
- no two value labels cover each other;
- the figure's drawing spans at least half the bitmap's width or height.

  scheme_contract_test.py OUTPUT_FOLDER WORK_FOLDER [CODE ...]
"""
import csv
import glob
import math
import os
import struct
import sys
import unittest
import xml.etree.ElementTree as ET

# The host draws a label's box with its bottom-left corner at the label
# point, as wide as its text; at the labels' font a character is at most
# this wide, and a box this high.
CHAR_WIDTH = 8
BOX_HEIGHT = 16
# How far a label's anchor (4 pixels left of and below the label point) may
# stand from its line's middle or a leader's free end.
NEAR = 40
# Colour indices of the scheme tool: shaded metal, outline and ghost lines
# are the figure's drawing; 0 is the background, 251 the dimension lines.
DRAWING = set(range(1, 241)) | {250, 252}

OUT = WORK = None
CODES = []


def fields(line):
    return next(csv.reader([line.split(":", 1)[1].strip()], quotechar='"', skipinitialspace=True))


def description(code):
    params, options, conditions = [], [], []
    with open(os.path.join(OUT, "Figures", code + ".txt"), encoding="cp1252") as f:
        for line in f:
            if line.startswith("-PARAMETER CONTENT:"):
                params.append(fields(line))
            elif line.startswith("-OPTION CONTENT:"):
                options.append(fields(line))
            elif line.startswith("-CONDITION CONTENT:"):
                conditions.append(fields(line)[0])
    return params, options, conditions


def request(code):
    """The bitmap size and the anchor of every parameter's label: the middle
    of its line or arc, the free end of its leader or the end of its tag."""
    size, lines = None, {}
    with open(os.path.join(WORK, code + ".scheme")) as f:
        for line in f:
            word = line.split()
            if word[0] == "size":
                size = (int(word[1]), int(word[2]))
            elif word[0] in ("line", "leader"):
                x1, y1, x2, y2 = map(float, word[2:6])
                lines[int(word[1])] = (x2, y2) if word[0] == "leader" else ((x1 + x2) / 2, (y1 + y2) / 2)
            elif word[0] == "arc":
                xy = list(map(float, word[2:]))
                middle = len(xy) // 4
                lines[int(word[1])] = (xy[2 * middle], xy[2 * middle + 1])
            elif word[0] == "tag":
                lines[int(word[1])] = (float(word[4]), float(word[5]))
    return size, lines


def bitmap(code):
    """Width, height and the rows (top first) of an 8-bit bitmap."""
    with open(os.path.join(OUT, "Figures", code + ".bmp"), "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    bits, = struct.unpack_from("<H", data, 28)
    assert bits == 8, code
    row = (width + 3) & ~3
    rows = [data[offset + y * row: offset + y * row + width] for y in range(abs(height))]
    return width, abs(height), rows[::-1] if height > 0 else rows


def translations():
    root = ET.parse(os.path.join(OUT, "PlenixParameter.de.resx")).getroot()
    return {d.get("name"): d.findtext("value") for d in root.iter("data")}


def typed_length_or_angle(p):
    return p[1] != "HIDDEN" and p[2] in ("DECIMAL", "PRCDECM 3")


def label_text(p):
    if p[2] in ("DECIMAL", "PRCDECM 3"):
        return "%.3f" % float(p[3])
    if p[2] in ("INTEGER", "PRCINTG 4"):
        return "%d" % int(float(p[3]))
    return ""


class SchemeContract(unittest.TestCase):
    def test_every_text_translated(self):
        german = translations()
        for code in CODES:
            params, options, conditions = description(code)
            with self.subTest(figure=code):
                texts = [r[4] for r in params + options] + conditions
                texts += [c for r in params + options if r[2] == "LISTING" for c in r[5].split("|") if c]
                missing = [t for t in texts if t and not german.get(t)]
                self.assertEqual(missing, [])

    def test_every_typed_length_and_angle_drawn_with_its_label_by_its_line(self):
        for code in CODES:
            params, _, _ = description(code)
            (width, height), lines = request(code)
            with self.subTest(figure=code):
                for at, p in enumerate(params):
                    x, y = int(p[6]), int(p[7])
                    if not typed_length_or_angle(p) and (x, y) == (0, 0):
                        continue  # a count or choice may stay off the drawing
                    name = p[4]
                    self.assertIn(at, lines, "%s has no dimension line" % name)
                    ax, ay = lines[at]
                    self.assertLessEqual(math.hypot(x - 4 - ax, y + 4 - ay), NEAR,
                                         "%s stands away from its line" % name)
                    w = CHAR_WIDTH * len(label_text(p))
                    self.assertTrue(0 <= x and x + w <= width and BOX_HEIGHT <= y <= height,
                                    "%s's label at %d, %d leaves the bitmap" % (name, x, y))

    def test_no_two_labels_overlap(self):
        for code in CODES:
            params, _, _ = description(code)
            boxes = [(p[4], int(p[6]), int(p[7]), CHAR_WIDTH * len(label_text(p))) for p in params
                     if (int(p[6]), int(p[7])) != (0, 0)]
            with self.subTest(figure=code):
                for i, (a, ax, ay, aw) in enumerate(boxes):
                    for b, bx, by, bw in boxes[:i]:
                        apart = ax + aw <= bx or bx + bw <= ax or ay <= by - BOX_HEIGHT or by <= ay - BOX_HEIGHT
                        self.assertTrue(apart, "the labels of %s and %s overlap" % (a, b))

    def test_drawing_covers_half_the_bitmap(self):
        for code in CODES:
            width, height, rows = bitmap(code)
            xs, ys = [], []
            for y, row in enumerate(rows):
                drawn = [x for x, c in enumerate(row) if c in DRAWING]
                if drawn:
                    xs += [drawn[0], drawn[-1]]
                    ys.append(y)
            with self.subTest(figure=code):
                self.assertTrue(xs, "nothing drawn")
                self.assertTrue(max(xs) - min(xs) >= width / 2 or max(ys) - min(ys) >= height / 2,
                                "drawing %d x %d of %d x %d" % (max(xs) - min(xs), max(ys) - min(ys), width, height))


if __name__ == "__main__":
    OUT, WORK = sys.argv[1], sys.argv[2]
    CODES = sys.argv[3:] or sorted(os.path.basename(p)[:-4] for p in glob.glob(os.path.join(OUT, "Figures", "*.txt")))
    assert len(CODES) > 0, "no figures in " + OUT
    unittest.main(argv=sys.argv[:1])
