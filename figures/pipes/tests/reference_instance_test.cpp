// The pass of the rectangular duct with corner radius on the developments
// of the figure's own plane geometry, with its bend-line callback: bend
// values, and the result of every option switch on the real sheet.
#include <gtest/gtest.h>

#include <map>

#include "pipe_fixture.h"
#include "pipes.h"
#include "variants.h"
#include "figures/technology/tests/tech_fixture.h"

namespace tech::test {

using namespace fig::pipes;
namespace {

using Duct003000 = fig::pipes::Plugin<fig::pipes::k003000>;
using Duct003210 = fig::pipes::Plugin<fig::pipes::k003210>;
// The two variants share one family pass and differ in the figure whose callback supplies the
// bend-line contours, so a development has to run with the variant of its own figure: k003000 with
// kSquareDuct, k003210 with kTurnedDuct.
constexpr TechnologyVariant kSquareDuct = WithCallback(tech::kRectangleCornerPass, &Duct003000::BendLineContours);
constexpr TechnologyVariant kTurnedDuct = WithCallback(tech::kRectangleCornerPass, &Duct003210::BendLineContours);

// Looks the slot up in option map A and hands back the record itself, so an assignment through the
// result changes the input that the next pass reads.
fw::OptionRecord& Slot(fig::test::Input& in, tech::Slot s) {
    return in.options[size_t(kOptionMapA.index[s])];
}

// Runs the plug-in's plane geometry directly, with no host de-spiking in between, and fills
// r.plane alone. It has to come before RunPlaneTechnology, which works on that plane result; the
// Plugin argument must match the figure the input was made for.
template <typename Plugin>
void Develop(fig::test::Input& in, Results& r) {
    Plugin::Plane(&in.in, &r.plane);
}

TEST(ReferencePass, BendValuesOfASquareDuctFollowTheCornerDivision) {
    // A right-angled corner divided into m + 1 equal steps: the interior lines
    // bend by 90 / (m + 1), the two lines at the tangent points by half that.
    for (int m : {0, 1, 3}) {
        for (int style : {0, 1}) {
            fig::test::Input in = fig::test::MakeInput(fig::pipes::k003000);
            in.Divisions(2);
            Slot(in, kBendLineSwitch).choiceIndex = 1;
            Slot(in, kBendLineCount).intValue = m;
            Slot(in, kBendLineStyle).choiceIndex = style;
            Slot(in, kBendLineStubLength).value = 5;
            Results r;
            Develop<Duct003000>(in, r);
            RunPlaneTechnology(kSquareDuct, &in.in, &r.plane, &r.tech);
            ASSERT_EQ(r.tech.sheets.count, 1);
            const fw::TechSheet& s = r.tech.sheets.items[0];
            ASSERT_EQ(s.annotationGroups.count, 1);
            const fw::AnnotationGroup& g = s.annotationGroups.items[0];
            const int perLine = style ? 2 : 1;  // two stubs carry the line's value
            // Four corners each give m interior lines and two tangent lines, so m = 3 makes 20
            // lines, or 40 stubs in style 1.
            ASSERT_EQ(g.lines.count, (4 * m + 8) * perLine) << m;
            int interior = 0, ends = 0;
            for (int i = 0; i < g.lines.count; ++i) {
                const double v = g.lines.items[i].value;
                // A line stores the angle left between its facets, 180 minus the bend. The two
                // expected values differ for each m, so no line is counted twice, and as the two
                // expected counts add up to the number asserted above, every line must have one of
                // them.
                interior += std::abs(v - (180 - 90.0 / (m + 1))) < 1e-6;
                ends += std::abs(v - (180 - 45.0 / (m + 1))) < 1e-6;
            }
            EXPECT_EQ(interior, 4 * m * perLine) << m << " " << style;
            EXPECT_EQ(ends, 8 * perLine) << m << " " << style;
        }
    }
}

// The four pipe variants on their figures' developments, each with its own
// callback: number of bend lines and their values for m = 2.
TEST(PipeVariants, BendLinesAndValuesOfEachFamily) {
    using Round = fig::pipes::Plugin<fig::pipes::k001000>;
    using Folded = fig::pipes::Plugin<fig::pipes::k002000>;
    using Oblong = fig::pipes::Plugin<fig::pipes::k005000>;
    static constexpr TechnologyVariant kRound = WithCallback(tech::kRoundPass, &Round::BendLineContours);
    static constexpr TechnologyVariant kFolded = WithCallback(tech::kRectangleFoldedPass, &Folded::BendLineContours);
    static constexpr TechnologyVariant kOblong = WithCallback(tech::kOblongPass, &Oblong::BendLineContours);
    // One row per family; figure, plane and variant must belong to the same plug-in. The function
    // pointer hides the plug-in type, so one loop serves all rows. With m = 2 the round pipe bends
    // 360 / 3 = 120 per line and stores 60; the oblong's half circles bend 180 / 3 = 60 at
    // interior lines, stored as 120, and 30 at their end lines, stored as 150.
    struct Case {
        const char* what;
        const PipeFigure& figure;
        void (*plane)(fig::test::Input&, Results&);
        const TechnologyVariant& variant;
        std::map<double, int> values;  // bend value -> number of lines
        double tolerance;
    } cases[] = {
        // m lines round the whole circumference, m + 1 equal steps.
        {"round", fig::pipes::k001000, &Develop<Round>, kRound, {{60, 2}}, 1e-6},
        // One line in the middle of each folded corner, whatever m says.  The
        // facets reach from corner to corner and to the seam side's middle,
        // which lies a little off the corners' fibre.
        {"folded corners", fig::pipes::k002000, &Develop<Folded>, kFolded, {{90, 4}}, 0.5},
        // Two half circles of m + 1 steps with their end lines.
        {"oblong", fig::pipes::k005000, &Develop<Oblong>, kOblong, {{120, 4}, {150, 4}}, 1e-6},
    };
    for (const Case& c : cases) {
        fig::test::Input in = fig::test::MakeInput(c.figure);
        in.Divisions(3);
        Slot(in, kBendLineSwitch).choiceIndex = 1;
        Slot(in, kBendLineCount).intValue = 2;
        Results r;
        c.plane(in, r);
        RunPlaneTechnology(c.variant, &in.in, &r.plane, &r.tech);
        ASSERT_EQ(r.tech.sheets.count, 1) << c.what;
        const fw::TechSheet& s = r.tech.sheets.items[0];
        EXPECT_TRUE(Closed(s.outline)) << c.what;
        ASSERT_EQ(s.annotationGroups.count, 1) << c.what;
        const fw::AnnotationGroup& g = s.annotationGroups.items[0];
        int total = 0;
        for (const auto& [value, count] : c.values) {
            int found = 0;
            for (int i = 0; i < g.lines.count; ++i) found += std::abs(g.lines.items[i].value - value) < c.tolerance;
            EXPECT_EQ(found, count) << c.what << " value " << value;
            total += count;
        }
        // The values within a row lie far further apart than its tolerance, so no line is found
        // twice; equal totals therefore mean that no line has a value outside the row's map.
        EXPECT_EQ(g.lines.count, total) << c.what;
    }
}

// Giving the pass and the callback as template arguments yields a plain function, and the typed
// pointer makes the compiler check that it has the export's signature.
TEST(ReferencePass, TheExportFormBindsTheFamilyVariantToTheFiguresCallback) {
    // What a plug-in's technology export calls: the same result as the
    // variant bound by hand.
    int (*exportBody)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*) =
        &RunPlaneTechnology<tech::kRectangleCornerPass, &Duct003210::BendLineContours>;
    fig::test::Input in = fig::test::MakeInput(fig::pipes::k003210);
    Slot(in, kBendLineSwitch).choiceIndex = 1;
    Slot(in, kBendLineCount).intValue = 1;
    Results a, b;
    // Each path gets a development of its own: the pass takes the plane result by non-const
    // pointer, so a shared one could carry changes from the first run into the second.
    Develop<Duct003210>(in, a);
    Develop<Duct003210>(in, b);
    EXPECT_EQ(exportBody(&in.in, &a.plane, &a.tech), 0);
    RunPlaneTechnology(kTurnedDuct, &in.in, &b.plane, &b.tech);
    const fw::AnnotationGroup& ga = a.tech.sheets.items[0].annotationGroups.items[0];
    const fw::AnnotationGroup& gb = b.tech.sheets.items[0].annotationGroups.items[0];
    ASSERT_EQ(ga.lines.count, 12);
    ASSERT_EQ(gb.lines.count, 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_GT(ga.lines.items[i].value, 90);  // the callback gave every line its value
        // Compared exactly, since both paths should do the same arithmetic on equal input; a
        // tolerance could hide a difference in callback or variant.
        EXPECT_EQ(ga.lines.items[i].value, gb.lines.items[i].value);
    }
}

TEST(ReferencePass, BendLinesLieOnTheCornerArcsOfTheDevelopment) {
    // Every bend line is a generator of the development: both its ends lie on
    // the cut outline (no blank, no gaps).
    fig::test::Input in = fig::test::MakeInput(fig::pipes::k003210);
    in.Divisions(3);
    Slot(in, kBendLineSwitch).choiceIndex = 1;
    Slot(in, kBendLineCount).intValue = 2;
    Results r;
    Develop<Duct003210>(in, r);
    RunPlaneTechnology(kTurnedDuct, &in.in, &r.plane, &r.tech);
    const fw::TechSheet& s = r.tech.sheets.items[0];
    ASSERT_EQ(s.annotationGroups.count, 1);
    const fw::AnnotationGroup& g = s.annotationGroups.items[0];
    ASSERT_EQ(g.lines.count, 16);
    // Measures the distance from the point to each outline segment by projecting it on the
    // segment. Segments join neighbouring vertices in the list, so the closing edge is covered
    // when the outline repeats its first vertex at the end.
    auto onOutline = [&](double x, double y) {
        for (int i = 0; i + 1 < s.outline.count; ++i) {
            const fw::ContourVertex& a = s.outline.items[i];
            const fw::ContourVertex& b = s.outline.items[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
            // A segment of zero length has no direction to project on; u = 0 measures the distance
            // to its vertex and avoids a division by zero.
            double u = l2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / l2 : 0;
            // Without the clamp a point on the segment's extension would pass: for (0, 0) to (10,
            // 0) and the point (12, 0), u = 1.2 would give distance 0, while the clamped u = 1
            // gives 2.
            u = std::clamp(u, 0.0, 1.0);
            if (std::hypot(a.x + u * dx - x, a.y + u * dy - y) < 1e-3) return true;
        }
        return false;
    };
    for (int i = 0; i < g.lines.count; ++i) {
        EXPECT_TRUE(onOutline(g.lines.items[i].start.x, g.lines.items[i].start.y)) << i;
        EXPECT_TRUE(onOutline(g.lines.items[i].end.x, g.lines.items[i].end.y)) << i;
        // As 180 minus the bend is stored, the two bounds ask for a real fold of less than 90
        // degrees at every line.
        EXPECT_GT(g.lines.items[i].value, 90);
        EXPECT_LT(g.lines.items[i].value, 180);
    }
}

TEST(ReferencePass, EverySwitchOnTheTurnedDuct) {
    // The counts are those of the first sheet, except sheets, which counts the whole result. A
    // negative contours leaves that count unchecked, as in the division row. The 24 bend points of
    // the m = 1 rows are the two ends of 4 * 1 + 8 = 12 bend lines, marked on the outline instead
    // of drawn in an annotation group.
    struct Case {
        const char* what;
        std::map<tech::Slot, double> set;  // choices and counts given as numbers
        int sheets, contours, groups, parts;
        int bendPoints;  // outline vertices flagged 0x10 (first sheet)
    } cases[] = {
        {"all off", {}, 1, 0, 0, 0, 0},
        {"blank", {{kBlankSwitch, 1}, {kBlankSideMargin, 5}, {kBlankMarginA, 5}, {kBlankMarginB, 5}},
         1, 1, 0, 0, 0},
        {"seam flanges, lines", {{kSeamFlangeSwitch, 1}, {kSeamFlangeWidth1, 20}, {kSeamFlangeWidth2, 20}},
         1, 0, 2, 0, 0},
        {"seam flanges, dashed", {{kSeamFlangeSwitch, 1}, {kSeamFlangeType, 2}, {kSeamFlangeWidth1, 20},
                                   {kSeamFlangeWidth2, 20}, {kBridgeDashLength, 10}, {kBridgeLength, 5}},
         1, 0, 0, 2, 0},
        {"seam flanges, notched", {{kSeamFlangeSwitch, 1}, {kSeamFlangeType, 3}, {kSeamFlangeWidth1, 20},
                                    {kSeamFlangeWidth2, 20}, {kNotchDepth, 3}, {kNotchWidth, 2}},
         1, 0, 0, 0, 0},
        {"allowance offset", {{kEdgeAllowanceSwitch, 1}, {kEdgeAllowanceType, 1}, {kEdgeAllowanceEdges, 2},
                               {kEdgeAllowanceA, 10}, {kEdgeAllowanceB, 10}},
         1, 2, 0, 0, 0},
        {"bend lines", {{kBendLineSwitch, 1}, {kBendLineCount, 1}}, 1, 0, 1, 0, 0},
        {"bend points", {{kBendLineSwitch, 1}, {kBendLineOutput, 2}, {kBendLineCount, 1}}, 1, 0, 0, 0, 24},
        {"bend points on the blank",
         {{kBlankSwitch, 1}, {kBlankMarginA, 5}, {kBlankMarginB, 5}, {kBendLineSwitch, 1},
          {kBendLineOutput, 2}, {kBendLineCount, 1}},
         1, 1, 0, 0, 24},
        {"division", {{kBlankSwitch, 1}, {kDivisionSwitch, 1}, {kDivisionRows, 1}, {kDivisionPieces, 2},
                       {kDivisionGap, 20}},
         2, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        fig::test::Input in = fig::test::MakeInput(fig::pipes::k003210);
        in.Divisions(1);
        // The map does not say whether a slot is a choice, a count or a length, so the number goes
        // into all three fields and the pass finds it in whichever it reads. A type of 2 becomes
        // choice 2, count 2 and value 2.0.
        for (const auto& [slot, v] : c.set) {
            Slot(in, slot).choiceIndex = int(v);
            Slot(in, slot).intValue = int(v);
            Slot(in, slot).value = v;
        }
        Results r;
        Develop<Duct003210>(in, r);
        RunPlaneTechnology(kTurnedDuct, &in.in, &r.plane, &r.tech);
        ASSERT_EQ(r.tech.sheets.count, c.sheets) << c.what;
        for (int i = 0; i < r.tech.sheets.count; ++i) {
            const fw::TechSheet& s = r.tech.sheets.items[i];
            EXPECT_TRUE(Closed(s.outline)) << c.what;
            EXPECT_EQ(s.kind, 1) << c.what;
            EXPECT_EQ(s.elementClass, 1) << c.what;
            EXPECT_EQ(s.goodSide, 2) << c.what;
            EXPECT_EQ(s.group, 1) << c.what;
        }
        const fw::TechSheet& s = r.tech.sheets.items[0];
        if (c.contours >= 0) {
            EXPECT_EQ(s.contours.count, c.contours) << c.what;
        }
        EXPECT_EQ(s.annotationGroups.count, c.groups) << c.what;
        EXPECT_EQ(s.parts.count, c.parts) << c.what;
        EXPECT_EQ(CountFlagged(s.outline, fw::kVertexBendStop), c.bendPoints) << c.what;
    }
}

TEST(ReferencePass, EverySwitchAtOnceOnTheTurnedDuct) {
    for (int output : {0, 3}) {
        fig::test::Input in = fig::test::MakeInput(fig::pipes::k003210);
        in.Divisions(2);
        const std::map<tech::Slot, double> set = {
            {kBlankSwitch, 1},         {kBlankEdgeLineKind, 2},   {kBlankSideMargin, 5},
            {kBlankMarginA, 5},        {kBlankMarginB, 5},        {kSeamFlangeSwitch, 1},
            {kSeamFlangeType, 2},      {kSeamFlangeWidth1, 15},   {kSeamFlangeWidth2, 15},
            {kEdgeAllowanceSwitch, 1}, {kEdgeAllowanceType, 1},   {kEdgeAllowanceEdges, 2},
            {kEdgeAllowanceA, 8},      {kEdgeAllowanceB, 8},      {kBendLineSwitch, 1},
            {kBendLineOutput, double(output)}, {kBendLineCount, 2}, {kBendLineStyle, 1},
            {kBendLineStubLength, 10}, {kNotchWidth, 3},          {kNotchDepth, 2},
            {kDivisionSwitch, 1},      {kDivisionRows, 2},        {kDivisionPieces, 2},
            {kDivisionGap, 15},        {kJointMarkSwitch, 1},     {kJointMarkLength, 6},
            {kBridgeDashLength, 20},   {kBridgeLength, 4},        {kLeadSwitch, 1},
            {kLeadInLength, 3},        {kLeadOutLength, 3},       {kTolerance, 0.01},
        };
        // Fractions are cut off in the integer fields: the tolerance 0.01 gives choice 0 and count
        // 0 and survives in value alone.
        for (const auto& [slot, v] : set) {
            Slot(in, slot).choiceIndex = int(v);
            Slot(in, slot).intValue = int(v);
            Slot(in, slot).value = v;
        }
        Results r;
        Develop<Duct003210>(in, r);
        RunPlaneTechnology(kTurnedDuct, &in.in, &r.plane, &r.tech);
        ASSERT_EQ(r.tech.sheets.count, 5) << output;  // rows of two and three pieces
        for (int i = 0; i < r.tech.sheets.count; ++i) {
            const fw::TechSheet& s = r.tech.sheets.items[i];
            EXPECT_EQ(s.number, i);
            EXPECT_EQ(s.group, 1);
            // An empty outline is accepted here; closure is asked of the sheets that have one.
            if (s.outline.count > 0) {
                EXPECT_TRUE(Closed(s.outline)) << output << " " << i;
            }
            EXPECT_EQ(CountKind(s.contours, 8), 0);  // every dashed line became bridged cuts
            // Parts are searched as well, because dashed seam flanges end up there: the
            // single-switch test expects two parts for them and no contours.
            for (int p = 0; p < s.parts.count; ++p) EXPECT_NE(s.parts.items[p].kind, 8);
        }
    }
}

}  // namespace
}  // namespace tech::test
