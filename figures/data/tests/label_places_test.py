"""The value labels of every figure's scheme: each sits by its own dimension
line (at the line's middle or the leader's free end), inside the bitmap,
and no two labels cover each other."""
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from figdata import LABEL_HEIGHT, LABEL_WIDTH, View, assign_ids, place_labels  # noqa: E402
from generate import VIEW_DIRECTION, all_figures  # noqa: E402

# How far a label may be moved from its line's anchor to clear the others.
NEAR = 40


class LabelPlaces(unittest.TestCase):
    def test_every_label_by_its_line_inside_the_bitmap_and_clear_of_the_others(self):
        for f in all_figures():
            with self.subTest(figure=f.code):
                assign_ids(f)
                view = View(f.view or VIEW_DIRECTION, f.box, up=f.up)
                lines = place_labels(f, view)
                by_key = {p.key: p for p in f.params}
                placed = []
                for d, (_, a, b, leader) in zip(f.dimensions, lines):
                    ax, ay = b if leader else ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
                    x, y = by_key[d.key].label
                    self.assertLessEqual(math.hypot(x - 4 - ax, y + 4 - ay), NEAR, d.key)
                    self.assertTrue(0 < x <= view.width - LABEL_WIDTH, (d.key, x))
                    self.assertTrue(LABEL_HEIGHT < y < view.height, (d.key, y))
                    for key, (px, py) in placed:
                        self.assertTrue(abs(x - px) >= LABEL_WIDTH or abs(y - py) >= LABEL_HEIGHT + 2,
                                        (d.key, key))
                    placed.append((d.key, (x, y)))


if __name__ == "__main__":
    unittest.main()
