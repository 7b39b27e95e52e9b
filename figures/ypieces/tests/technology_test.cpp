// The technology passes of the Y-pieces on their own developments: a sheet
// group per piece laid out in piece order, the bend values of each sheet
// from that sheet's own piece, the bend lines' reach into a blank by form,
// bend points, and divided pieces kept in their group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "angles.h"
#include "extents.h"
#include "model_fixtures.h"
#include "parallel.h"
#include "result_owners.h"
#include "ypieces_fixture.h"

namespace fig::ypieces::test {
namespace {

using fig::test::Results;

bool Registered(const FigureCase& f) { return f.code.compare(0, 3, "060") == 0; }

// The figure's defaults with the pass's slots set through its own map.
struct PassInput {
    Input input;
    const tech::OptionMap& map;
    PassInput(const FigureCase& f, int divisions)
        : input(f.MakeDefaultInput(divisions)), map(f.variant->options) {
        Value(tech::kTolerance, 0.001);
    }
    fw::OptionRecord& At(tech::Slot s) { return input.options[size_t(map.index[s])]; }
    PassInput& Choice(tech::Slot s, int c) { return At(s).choiceIndex = c, *this; }
    PassInput& Int(tech::Slot s, int v) { return At(s).intValue = v, *this; }
    PassInput& Value(tech::Slot s, double v) { return At(s).value = v, *this; }
    PassInput& BendLines(int count, int output = 0) {
        return Choice(tech::kBendLineSwitch, 1).Choice(tech::kBendLineOutput, output).Int(tech::kBendLineCount, count);
    }
};

// The plug-in's plane geometry and technology pass on one input.
struct PassRun {
    Results r;
    PassRun(const FigureCase& f, PassInput& in) {
        f.plane(&in.input.in, &r.plane);
        f.technology(&in.input.in, &r.plane, &r.tech);
    }
    int sheets() const { return r.tech.sheets.count; }
    const fw::TechSheet& sheet(int i) const { return r.tech.sheets.items[i]; }
};

const fw::AnnotationGroup* BendLines(const fw::TechSheet& s) {
    for (int i = 0; i < s.annotationGroups.count; ++i)
        if (s.annotationGroups.items[i].elementClass == fw::kClassBendLines) return &s.annotationGroups.items[i];
    return nullptr;
}

double TotalLength(const fw::AnnotationGroup& g) {
    double sum = 0;
    for (int i = 0; i < g.lines.count; ++i) {
        const fw::LineRecord& l = g.lines.items[i];
        sum += std::hypot(l.end.x - l.start.x, l.end.y - l.start.y);
    }
    return sum;
}

// Sheets, groups and layout: piece k is sheet k in group k + 1, each group
// its development's size, left to right in piece order 4 % of the width
// apart, centred on y = 0 or (three cylinders) standing on it.
TEST(YPiecePass, ASheetGroupPerPieceLaidOutInPieceOrder) {
    for (const FigureCase& f : AllFigures()) {
        SCOPED_TRACE(f.code);
        PassInput in(f, 2);
        PassRun run(f, in);
        ASSERT_EQ(run.sheets(), f.pieces);
        ASSERT_EQ(run.r.plane.sheets.count, f.pieces);
        // The developed sheets all start at x = 0: the widest is the width
        // the gaps are reckoned from.
        double widest = 0;
        for (int k = 0; k < f.pieces; ++k) {
            const fw::PlaneSheet& d = run.r.plane.sheets.items[k];
            widest = std::max(widest, fw::GetPlaneSheetMaxX(&d) - fw::GetPlaneSheetMinX(&d));
        }
        for (int k = 0; k < f.pieces; ++k) {
            SCOPED_TRACE(k);
            const fw::TechSheet& s = run.sheet(k);
            const fw::PlaneSheet& d = run.r.plane.sheets.items[k];
            EXPECT_EQ(s.group, k + 1);
            EXPECT_NEAR(fw::GetTechSheetMaxX(&s) - fw::GetTechSheetMinX(&s),
                        fw::GetPlaneSheetMaxX(&d) - fw::GetPlaneSheetMinX(&d), 1e-6);
            EXPECT_NEAR(fw::GetTechSheetMaxY(&s) - fw::GetTechSheetMinY(&s),
                        fw::GetPlaneSheetMaxY(&d) - fw::GetPlaneSheetMinY(&d), 1e-6);
            if (Registered(f))
                EXPECT_NEAR(fw::GetTechSheetMinY(&s), 0, 1e-6);
            else
                EXPECT_NEAR(fw::GetTechSheetMinY(&s) + fw::GetTechSheetMaxY(&s), 0, 1e-6);
            if (k == 0)
                EXPECT_NEAR(fw::GetTechSheetMinX(&s), 0, 1e-6);
            else
                EXPECT_NEAR(fw::GetTechSheetMinX(&s), fw::GetTechSheetMaxX(&run.sheet(k - 1)) + 0.04 * widest, 1e-6);
        }
    }
}

// Line j of sheet k takes its value from generators j, j + 1 and j + 2 of
// piece k's own curves built with c + 1 steps.  Where the pieces differ in
// shape (not the cylinders, whose strips all turn alike, nor the mirrored
// cones of the symmetric two-cone figures) another piece's curves give
// other values.
TEST(YPiecePass, BendValuesOfEachSheetFromItsOwnPiece) {
    const int c = 7;
    for (const FigureCase& f : AllFigures()) {
        {
            SCOPED_TRACE(f.code);
            PassInput in(f, 2);
            in.BendLines(c);
            PassRun run(f, in);
            ASSERT_EQ(run.sheets(), f.pieces);
            const Input curves = f.MakeDefaultInput(2);
            bool anyDiffers = false;
            for (int k = 0; k < f.pieces; ++k) {
                SCOPED_TRACE(k);
                const fw::AnnotationGroup* lines = BendLines(run.sheet(k));
                ASSERT_NE(lines, nullptr);
                ASSERT_EQ(lines->lines.count, c);
                const Curves own = f.Build(curves, k, kDevelopmentSurface, c + 1);
                for (int j = 0; j < c; ++j) {
                    const double expected = fw::BendValueAtGenerator(own.p.data(), own.q.data(), c + 2, j + 1);
                    EXPECT_NEAR(lines->lines.items[j].value, expected, 1e-9) << j;
                    EXPECT_GT(expected, 0);
                    EXPECT_LT(expected, 180);
                    for (int other = 0; other < f.pieces; ++other) {
                        const Curves o = f.Build(curves, other, kDevelopmentSurface, c + 1);
                        anyDiffers = anyDiffers ||
                                     std::fabs(fw::BendValueAtGenerator(o.p.data(), o.q.data(), c + 2, j + 1) -
                                               expected) > 1e-6;
                    }
                }
            }
            const bool alike = Registered(f) || f.code == "061000" || f.code == "062000";
            EXPECT_EQ(anyDiffers, !alike);
        }
    }
}

// With a blank the bend lines of the three cylinders reach its edges; those
// of the other forms stay between the development's own edges.
TEST(YPiecePass, BendLinesReachTheBlankOnlyInTheRegisteredForm) {
    for (const FigureCase& f : AllFigures()) {
        SCOPED_TRACE(f.code);
        PassInput plain(f, 2), blank(f, 2);
        plain.BendLines(5);
        blank.BendLines(5)
            .Choice(tech::kBlankSwitch, 1)
            .Value(tech::kBlankSideMargin, 10)
            .Value(tech::kBlankMarginA, 30)
            .Value(tech::kBlankMarginB, 30);
        PassRun a(f, plain), b(f, blank);
        ASSERT_EQ(a.sheets(), f.pieces);
        ASSERT_EQ(b.sheets(), f.pieces);
        for (int k = 0; k < f.pieces; ++k) {
            SCOPED_TRACE(k);
            const fw::AnnotationGroup *la = BendLines(a.sheet(k)), *lb = BendLines(b.sheet(k));
            ASSERT_NE(la, nullptr);
            ASSERT_NE(lb, nullptr);
            if (Registered(f))
                EXPECT_GT(TotalLength(*lb), TotalLength(*la) + 5 * 30);
            else
                EXPECT_NEAR(TotalLength(*lb), TotalLength(*la), 1e-6);
        }
    }
}

// Bend points instead of lines: c stops on each edge of every sheet, also
// at the least division value (edges of 5 vertices).
TEST(YPiecePass, BendPointsOnBothEdgesOfEverySheet) {
    for (const FigureCase& f : AllFigures()) {
        for (int divisions : {0, 1, 3}) {
            SCOPED_TRACE(f.code + " divisions " + std::to_string(divisions));
            PassInput in(f, divisions);
            in.BendLines(3, 2);
            PassRun run(f, in);
            ASSERT_EQ(run.sheets(), f.pieces);
            const int k = 4 * std::max(divisions, 1) + 1;
            for (int s = 0; s < f.pieces; ++s) {
                EXPECT_EQ(run.r.plane.sheets.items[s].outline.count, 2 * k + 1) << s;
                int stops = 0;
                const fw::TechSheet& sheet = run.sheet(s);
                for (int i = 0; i < sheet.outline.count; ++i)
                    stops += (sheet.outline.items[i].flags & fw::kVertexBendStop) != 0;
                EXPECT_EQ(stops, 2 * 3) << s;
                EXPECT_EQ(BendLines(sheet), nullptr) << s;
            }
        }
    }
}

// Divided sheets keep their piece's group, and the layout moves them as
// one: the groups stay apart in piece order.
TEST(YPiecePass, DividedPiecesKeepTheirGroup) {
    for (const FigureCase& f : AllFigures()) {
        SCOPED_TRACE(f.code);
        PassInput in(f, 2);
        in.Choice(tech::kDivisionSwitch, 1)
            .Int(tech::kDivisionRows, 1)
            .Int(tech::kDivisionPieces, 2)
            .Value(tech::kDivisionGap, 20);
        PassRun run(f, in);
        ASSERT_EQ(run.sheets(), 2 * f.pieces);
        std::vector<int> perGroup(size_t(f.pieces) + 1);
        for (int i = 0; i < run.sheets(); ++i) {
            const int g = run.sheet(i).group;
            ASSERT_GE(g, 1);
            ASSERT_LE(g, f.pieces);
            ++perGroup[size_t(g)];
        }
        for (int g = 1; g <= f.pieces; ++g) {
            EXPECT_EQ(perGroup[size_t(g)], 2) << g;
            if (g > 1) {
                EXPECT_GT(fw::GetSheetGroupMinX(&run.r.tech, g), fw::GetSheetGroupMaxX(&run.r.tech, g - 1)) << g;
            }
        }
    }
}

// Rows of many pieces are cut on several threads once the first piece has
// settled the source: with bend lines, dashed allowances and each kind of
// joint mark, the pieces, their numbers and their layout are those of one
// run, to the last bit.
TEST(YPiecePass, ManyDividedPiecesOnSeveralThreadsAsInOneRun) {
    for (const auto& [code, joints] : {std::pair{"060000", 0}, std::pair{"064000", 3}}) {
        SCOPED_TRACE(code);
        const FigureCase& f = Figure(code);
        PassInput in(f, 4);
        in.BendLines(2)
            .Choice(tech::kEdgeAllowanceSwitch, 1)
            .Choice(tech::kEdgeAllowanceLineKind, 2)  // dashed: bridged cuts after the division
            .Value(tech::kEdgeAllowanceA, 10)
            .Value(tech::kBridgeDashLength, 3)
            .Value(tech::kBridgeLength, 1)
            .Choice(tech::kDivisionSwitch, 1)
            .Int(tech::kDivisionRows, 3)
            .Int(tech::kDivisionPieces, 300)  // rows of 300 and 301, ranges of at least 64
            .Value(tech::kDivisionGap, 5)
            .Choice(tech::kJointMarkSwitch, 1)
            .Choice(tech::kJointMarkType, joints)
            .Value(tech::kJointMarkLength, 2);
        auto run = [&](int threads) {
            fw::SetMostThreads(threads);
            PassRun r(f, in);
            fw::SetMostThreads(0);
            EXPECT_EQ(r.sheets(), f.pieces * (300 + 301 + 300));
            return fw::testing::ExactText(r.r.tech);
        };
        const std::string one = run(1), several = run(8);
        EXPECT_TRUE(several == one);
        EXPECT_NE(one.find("line"), std::string::npos);
    }
}

}  // namespace
}  // namespace fig::ypieces::test
