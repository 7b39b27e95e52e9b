// What the technology passes of the bends take from the figures: the bend
// values by formula and the reducing bend's bend-line contours.
#include <gtest/gtest.h>

#include <vector>

#include "bend_fixture.h"

namespace fig::bends::test {
namespace {

TEST(BendValues, FormulaSharesTheTurnAmongTheFacets) {
    struct Case {
        int lines;
        double value;
    };
    for (const Case c : {Case{7, 135}, Case{1, 0}, Case{3, 90}, Case{11, 150}})
        for (int line = 0; line < c.lines; ++line)
            EXPECT_DOUBLE_EQ(BendValueByFormula(line, c.lines), c.value) << c.lines << " lines";
}

TEST(ReducingBendLines, SheetAsksForItsPieceWithOneDivisionMore) {
    BendValues v;
    v.R = 500, v.D = 200, v.D2 = 300, v.n = 3;
    Input input = MakeInput(k074000, v);
    input.OuterSurface(1);
    const BendGeometry g = GeometryOf(ReadView(k074000, &input.in));
    const int m = 6;
    for (int sheet = 0; sheet < 5; ++sheet) {
        SCOPED_TRACE("sheet " + std::to_string(sheet));
        // The pass allocates 4m + 10 points per end.
        std::vector<fw::Point3> a(4 * m + 10, {9, 9, 9}), b(a.size(), {9, 9, 9});
        fw::Point3* first = a.data();
        fw::Point3* second = b.data();
        ReducingBendLineContours(k074000, sheet, &input.in, &first, &second, m);
        EXPECT_EQ(first, a.data());
        std::vector<fw::Point3> p(m + 2), q(m + 2);
        BendPieceCurves(g, 4 - sheet, kDevelopmentSurface, p.data(), q.data(), m + 1);
        for (int i = 0; i < m + 2; ++i) {
            EXPECT_EQ(Distance(a[size_t(i)], p[size_t(i)]), 0);
            EXPECT_EQ(Distance(b[size_t(i)], q[size_t(i)]), 0);
        }
        ExpectPoint(a[size_t(m + 2)], 9, 9, 9, 0);
    }
}

}  // namespace
}  // namespace fig::bends::test
