"""The value labels of every figure's scheme: each sits by its own dimension
line (at the line's or arc's middle, the leader's free end or the end of its
tag line), inside the bitmap, and no two labels cover each other; every
dimension line can be seen, and no two labels share one anchor."""
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from figdata import LABEL_HEIGHT, LABEL_WIDTH, View, assign_ids, place_labels  # noqa: E402
from generate import VIEW_DIRECTION, all_figures  # noqa: E402

# How far a label may be moved from its line's anchor to clear the others.
NEAR = 40
# The least length of a dimension line or leader on the bitmap (the scheme
# tool draws the arrows of a short dimension line outside it), and the least
# distance between the anchors of two labels: shorter lines read as a blob,
# nearer anchors as one point with several values on it.
SHORTEST = 3
SHORTEST_LEADER = 10
APART = 20


class LabelPlaces(unittest.TestCase):
    def test_every_label_by_its_line_inside_the_bitmap_and_clear_of_the_others(self):
        for f in all_figures():
            with self.subTest(figure=f.code):
                assign_ids(f)
                view = View(f.view or VIEW_DIRECTION, f.box, up=f.up)
                lines = place_labels(f, view)
                by_key = {p.key: p for p in f.params}
                placed = []
                for d, drawn in zip(f.dimensions, lines):
                    ax, ay = drawn.anchor
                    x, y = by_key[d.key].label
                    self.assertLessEqual(math.hypot(x - 4 - ax, y + 4 - ay), NEAR, d.key)
                    self.assertTrue(0 < x <= view.width - LABEL_WIDTH, (d.key, x))
                    self.assertTrue(LABEL_HEIGHT < y < view.height, (d.key, y))
                    for key, (px, py) in placed:
                        self.assertTrue(abs(x - px) >= LABEL_WIDTH or abs(y - py) >= LABEL_HEIGHT + 2,
                                        (d.key, key))
                    placed.append((d.key, (x, y)))

    def test_every_dimension_long_enough_and_apart_from_the_others(self):
        for f in all_figures():
            with self.subTest(figure=f.code):
                assign_ids(f)
                view = View(f.view or VIEW_DIRECTION, f.box, up=f.up)
                lines = place_labels(f, view)
                anchors = []
                for d, drawn in zip(f.dimensions, lines):
                    a, b = drawn.a, drawn.b
                    self.assertGreaterEqual(math.hypot(b[0] - a[0], b[1] - a[1]),
                                            SHORTEST_LEADER if drawn.leader else SHORTEST,
                                            "%s: the line of %s is too short" % (f.code, d.key))
                    anchor = drawn.anchor
                    for key, other in anchors:
                        self.assertGreaterEqual(math.hypot(anchor[0] - other[0], anchor[1] - other[1]), APART,
                                                "%s: %s and %s meet in one point" % (f.code, d.key, key))
                    anchors.append((d.key, anchor))


if __name__ == "__main__":
    unittest.main()
