// The technology pass on hand-made developed sheets: the frame (lead
// lengths, outer-surface flag, orientation and split of the outline, the
// sheet loop), and what each option switch adds to the cut contour.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "cut_crossings.h"
#include "orient.h"
#include "parallel.h"
#include "variants.h"
#include "figures/technology/tests/tech_fixture.h"

namespace tech::test {
namespace {

// The reference pass without a bend-line callback: bend values stay 0.
constexpr const TechnologyVariant& kRef = kRectangleCornerPass;

// Rectangle 120 x 100 developed with Divisions 1 (k = 13, one generator every 10).
struct RectanglePass : ::testing::Test {
    Options opt;
    Results r;
    void Run(int sheets = 1) {
        for (int s = 0; s < sheets; ++s) AddRectangleSheet(r.plane, 13, 10, 100, false, 500.0 * s);
        EXPECT_EQ(RunPlaneTechnology(kRef, &opt.in, &r.plane, &r.tech), 0);
    }
    fw::TechSheet& Sheet(int i = 0) { return r.tech.sheets.items[i]; }
};

TEST_F(RectanglePass, EverySwitchOffGivesTheChainedCutOutlineOfTheDevelopment) {
    Run();
    ASSERT_EQ(r.tech.sheets.count, 1);
    fw::TechSheet& s = Sheet();
    EXPECT_EQ(s.elementClass, 1);
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.goodSide, 2);  // closed outer cut contour
    EXPECT_EQ(s.group, 1);
    EXPECT_TRUE(Closed(s.outline));
    // Collinear points are simplified away: the four corners and the closing one.
    EXPECT_EQ(s.outline.count, 5);
    const Box b = BoxOf(s.outline);
    EXPECT_NEAR(b.minX, 0, 1e-9);
    EXPECT_NEAR(b.maxX, 120, 1e-9);
    EXPECT_NEAR(b.minY, 0, 1e-9);
    EXPECT_NEAR(b.maxY, 100, 1e-9);
    EXPECT_EQ(s.contours.count, 0);
    EXPECT_EQ(s.annotationGroups.count, 0);
    EXPECT_EQ(s.parts.count, 0);
}

TEST_F(RectanglePass, LeadLengthsAreClearedOnlyWhenTheLeadSwitchIsOff) {
    for (int lead : {0, 1}) {
        Options o;
        o.Choice(kLeadSwitch, lead).Value(kLeadInLength, 3).Value(kLeadOutLength, 2);
        Results res;
        RunPlaneTechnology(kRef, &o.in, &res.plane, &res.tech);
        EXPECT_EQ(o.At(kLeadInLength).value, lead ? 3.0 : 0.0) << lead;
        EXPECT_EQ(o.At(kLeadOutLength).value, lead ? 2.0 : 0.0) << lead;
    }
}

TEST_F(RectanglePass, SurfaceFlagIsTheOuterSurfaceChoiceAlsoWithoutSheets) {
    for (int choice : {0, 1}) {
        Options o;
        o.Choice(kOuterSurface, choice);
        Results res;
        RunPlaneTechnology(kRef, &o.in, &res.plane, &res.tech);
        EXPECT_EQ(res.tech.surface, choice);
        EXPECT_EQ(res.tech.sheets.count, 0);
    }
}

TEST_F(RectanglePass, NullArgumentsAreHarmless) {
    EXPECT_EQ(RunPlaneTechnology(kRef, nullptr, &r.plane, &r.tech), 0);
    EXPECT_EQ(RunPlaneTechnology(kRef, &opt.in, nullptr, &r.tech), 0);
    EXPECT_EQ(RunPlaneTechnology(kRef, &opt.in, &r.plane, nullptr), 0);
}

TEST_F(RectanglePass, ClockwiseOutlineIsTurnedRoundBeforeItIsSplit) {
    // Edge A along the top running +x: the outline is clockwise.
    AddRectangleSheet(r.plane, 13, 10, 100, true);
    opt.Choice(kBlankSwitch, 1).Value(kBlankMarginA, 7).Value(kBlankMarginB, 9);
    RunPlaneTechnology(kRef, &opt.in, &r.plane, &r.tech);
    // Reversed, the outline starts at its former second-to-last vertex, so
    // edge A is the bottom edge running +x again: margin A lies below it.
    const Box b = BoxOf(Sheet().outline);
    EXPECT_NEAR(b.minY, -7, 1e-9);
    EXPECT_NEAR(b.maxY, 109, 1e-9);
    EXPECT_TRUE(Closed(Sheet().outline));
}

TEST_F(RectanglePass, DivisionsSetTheEdgeCount) {
    // With n = max(Divisions, 1) the edges have 4n + 9 vertices; the first
    // corner fan's start line joins edge-A vertex 1 to edge-B vertex 4n + 7,
    // one step in from the seam, on a sheet of exactly that many generators.
    struct Case {
        int divisions;
        int k;
    } cases[] = {{0, 13}, {1, 13}, {-4, 13}, {3, 21}};
    for (const Case& c : cases) {
        Options o;
        o.Int(kDivisions, c.divisions).Choice(kBendLineSwitch, 1).Int(kBendLineCount, 0);
        Results res;
        AddRectangleSheet(res.plane, c.k, 10, 100);
        RunPlaneTechnology(kRef, &o.in, &res.plane, &res.tech);
        ASSERT_EQ(res.tech.sheets.items[0].annotationGroups.count, 1) << c.divisions;
        const fw::AnnotationGroup& g = res.tech.sheets.items[0].annotationGroups.items[0];
        ASSERT_EQ(g.lines.count, 8) << c.divisions;
        // Start line of fan 1: from edge B vertex 4n+7 (x = 10) to edge A vertex 1.
        EXPECT_NEAR(g.lines.items[0].start.x, 10, 1e-9) << c.divisions;
        EXPECT_NEAR(g.lines.items[0].end.x, 10, 1e-9) << c.divisions;
        // End line of fan 4: edge-A vertex 4n + 7, one step before the last.
        EXPECT_NEAR(g.lines.items[7].end.x, (c.k - 2) * 10.0, 1e-9) << c.divisions;
        // The whole outline is used: the cut contour spans every generator.
        EXPECT_NEAR(BoxOf(res.tech.sheets.items[0].outline).maxX, (c.k - 1) * 10.0, 1e-9);
    }
}

TEST_F(RectanglePass, EverySheetIsTreatedAndGroupedByTheVariant) {
    Run(3);
    ASSERT_EQ(r.tech.sheets.count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Sheet(i).group, 1);
        EXPECT_EQ(Sheet(i).outline.count, 5);
        EXPECT_NEAR(BoxOf(Sheet(i).outline).minX, 500.0 * i, 1e-9);
    }
    // A variant that numbers its sheets by position, with a layout along x.
    TechnologyVariant byPosition = kRef;
    byPosition.sheetGroup = SheetGroup::kPosition;
    byPosition.finalLayout = FinalLayout::kMinYOnAxis;
    Results res;
    for (int s = 0; s < 3; ++s) AddRectangleSheet(res.plane, 13, 10, 100, false, 1000.0 * s);
    RunPlaneTechnology(byPosition, &opt.in, &res.plane, &res.tech);
    ASSERT_EQ(res.tech.sheets.count, 3);
    // Total width 2120 before the layout: gap 0.04 * 2120 = 84.8.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(res.tech.sheets.items[i].group, i + 1);
        EXPECT_NEAR(BoxOf(res.tech.sheets.items[i].outline).minX, i * (120 + 84.8), 1e-9);
    }
}

// ---- the blank, the flanges and the allowances ------------------------------------

struct EdgeCase {
    const char* what;
    void (*set)(Options&);
    Box outline;    // extent of the cut contour
    int contours;   // sheet contours after the pass (edge and seam lines)
    int groups;     // annotation groups (seam lines)
    int parts;      // parts (bridged cuts)
};

void Blank(Options& o) {
    o.Choice(kBlankSwitch, 1).Value(kBlankSideMargin, 5).Value(kBlankMarginA, 7).Value(kBlankMarginB, 9);
}
void Allowance(Options& o, int type, int edges) {
    o.Choice(kEdgeAllowanceSwitch, 1)
        .Choice(kEdgeAllowanceType, type)
        .Choice(kEdgeAllowanceEdges, edges)
        .Value(kEdgeAllowanceA, 10)
        .Value(kEdgeAllowanceB, 15);
}
void Flanges(Options& o, int type) {
    o.Choice(kSeamFlangeSwitch, 1)
        .Choice(kSeamFlangeType, type)
        .Value(kSeamFlangeWidth1, 20)
        .Value(kSeamFlangeWidth2, 30)
        .Value(kNotchDepth, 5)
        .Value(kNotchWidth, 3);
}

TEST_F(RectanglePass, BlankFlangesAndAllowancesShapeTheCutContour) {
    const EdgeCase cases[] = {
        // Kind-3 edge and seam lines meet end to end and chain into one ring.
        {"blank, line kind 0", [](Options& o) { Blank(o); }, {-5, -7, 125, 109}, 1, 0, 0},
        {"blank, line kind 1", [](Options& o) { Blank(o); o.Choice(kBlankEdgeLineKind, 1); },
         {-5, -7, 125, 109}, 1, 0, 0},
        // Dashed lines are not chained: four become four parts of bridged cuts.
        {"blank, dashed lines", [](Options& o) { Blank(o); o.Choice(kBlankEdgeLineKind, 2); },
         {-5, -7, 125, 109}, 0, 0, 4},
        {"flanges type 0", [](Options& o) { Flanges(o, 0); }, {-30, 0, 140, 100}, 0, 2, 0},
        {"flanges type 1", [](Options& o) { Flanges(o, 1); }, {-30, 0, 140, 100}, 0, 2, 0},
        {"flanges type 2", [](Options& o) { Flanges(o, 2); }, {-30, 0, 140, 100}, 0, 0, 2},
        {"flanges type 3", [](Options& o) { Flanges(o, 3); }, {-30, 0, 140, 100}, 0, 0, 0},
        {"flange 2 of width 0",
         [](Options& o) { Flanges(o, 0); o.Value(kSeamFlangeWidth2, 0); }, {0, 0, 140, 100}, 0, 1, 0},
        {"allowance offset, both edges", [](Options& o) { Allowance(o, 1, 2); },
         {0, -10, 120, 115}, 2, 0, 0},
        {"allowance offset, edge A", [](Options& o) { Allowance(o, 1, 0); }, {0, -10, 120, 100}, 1, 0, 0},
        {"allowance offset, edge B", [](Options& o) { Allowance(o, 1, 1); }, {0, 0, 120, 115}, 1, 0, 0},
        {"allowance offset, dashed lines are left out",
         [](Options& o) { Allowance(o, 1, 2); o.Choice(kEdgeAllowanceLineKind, 2); },
         {0, -10, 120, 115}, 0, 0, 0},
        {"allowance shaped like a blank", [](Options& o) { Allowance(o, 0, 2); },
         {0, -10, 120, 115}, 2, 0, 0},
        {"allowance replaces the blank", [](Options& o) { Blank(o); Allowance(o, 0, 2); },
         {0, -10, 120, 115}, 1, 0, 0},
        {"allowance on edge A empties the blank on edge B",
         [](Options& o) { Blank(o); Allowance(o, 1, 0); }, {0, -10, 120, 100}, 1, 0, 0},
        {"unknown allowance type still empties the named edge",
         [](Options& o) { Blank(o); Allowance(o, 5, 1); }, {-5, 0, 125, 109}, 1, 0, 0},
    };
    for (const EdgeCase& c : cases) {
        Options o;
        c.set(o);
        o.Value(kBridgeDashLength, 10).Value(kBridgeLength, 5);
        Results res;
        AddRectangleSheet(res.plane, 13, 10, 100);
        RunPlaneTechnology(kRef, &o.in, &res.plane, &res.tech);
        ASSERT_EQ(res.tech.sheets.count, 1) << c.what;
        const fw::TechSheet& s = res.tech.sheets.items[0];
        EXPECT_TRUE(Closed(s.outline)) << c.what;
        EXPECT_EQ(s.kind, 1) << c.what;
        EXPECT_EQ(s.goodSide, 2) << c.what;
        const Box b = BoxOf(s.outline);
        EXPECT_NEAR(b.minX, c.outline.minX, 1e-6) << c.what;
        EXPECT_NEAR(b.minY, c.outline.minY, 1e-6) << c.what;
        EXPECT_NEAR(b.maxX, c.outline.maxX, 1e-6) << c.what;
        EXPECT_NEAR(b.maxY, c.outline.maxY, 1e-6) << c.what;
        EXPECT_EQ(s.contours.count, c.contours) << c.what;
        EXPECT_EQ(s.annotationGroups.count, c.groups) << c.what;
        EXPECT_EQ(s.parts.count, c.parts) << c.what;
        for (int i = 0; i < s.contours.count; ++i)
            EXPECT_EQ(s.contours.items[i].elementClass, 2) << c.what;
        for (int i = 0; i < s.annotationGroups.count; ++i) {
            EXPECT_EQ(s.annotationGroups.items[i].elementClass, 2) << c.what;
            EXPECT_EQ(s.annotationGroups.items[i].goodSide, 1) << c.what;
        }
    }
}

TEST_F(RectanglePass, LineKindsOfEdgeAndSeamLines) {
    // Contours of one kind that meet end to end are chained: edge lines and
    // blank seam lines of one kind make one ring, of two kinds four pieces.
    struct Case {
        const char* what;
        void (*set)(Options&);
        int kind3, kind2;  // sheet contours of kinds 3 and 2
    } cases[] = {
        {"blank kind 0", [](Options& o) { Blank(o); }, 1, 0},
        {"blank kind 1", [](Options& o) { Blank(o); o.Choice(kBlankEdgeLineKind, 1); }, 0, 1},
        {"allowance kind 1",
         [](Options& o) { Allowance(o, 1, 2); o.Choice(kEdgeAllowanceLineKind, 1); }, 0, 2},
        {"allowance kind overrides blank kind on the edge lines",
         [](Options& o) { Blank(o); Allowance(o, 1, 2); o.Choice(kEdgeAllowanceLineKind, 1); }, 2, 2},
    };
    for (const auto& c : cases) {
        Options o;
        c.set(o);
        Results res;
        AddRectangleSheet(res.plane, 13, 10, 100);
        RunPlaneTechnology(kRef, &o.in, &res.plane, &res.tech);
        const fw::TechSheet& s = res.tech.sheets.items[0];
        EXPECT_EQ(CountKind(s.contours, 3), c.kind3) << c.what;
        EXPECT_EQ(CountKind(s.contours, 2), c.kind2) << c.what;
        EXPECT_EQ(s.contours.count, c.kind3 + c.kind2) << c.what;
        for (int i = 0; i < s.contours.count; ++i) {
            EXPECT_EQ(s.contours.items[i].elementClass, 2) << c.what;
            EXPECT_EQ(s.contours.items[i].goodSide, 1) << c.what;
        }
    }
}

TEST_F(RectanglePass, SeamLinesAreShortenedByTheirGapsAtTheEdgeEnds) {
    Flanges(opt, 0);
    opt.Value(kSeamLineGapA, 5).Value(kSeamLineGapB, 10);
    Run();
    const fw::TechSheet& s = Sheet();
    ASSERT_EQ(s.annotationGroups.count, 2);
    for (int g = 0; g < 2; ++g) {
        const fw::AnnotationGroup& group = s.annotationGroups.items[g];
        EXPECT_EQ(group.kind, 3);
        ASSERT_EQ(group.lines.count, 1);
        const fw::LineRecord& l = group.lines.items[0];
        // Edge A lies at y = 0, edge B at y = 100, whichever way the line runs.
        EXPECT_NEAR(std::min(l.start.y, l.end.y), 5, 1e-9);
        EXPECT_NEAR(std::max(l.start.y, l.end.y), 90, 1e-9);
    }
}

TEST_F(RectanglePass, NotchedFlangeCutsItsNotchesIntoTheOutline) {
    Flanges(opt, 3);
    Run();
    // Seam 1 along +y from (120, 0) to (120, 100), flange width 20, notch 5 along
    // the seam and 3 out from it.
    const fw::TechSheet& s = Sheet();
    const double expected[][2] = {{120, 5}, {123, 0}, {140, 0}, {140, 100}, {123, 100}, {120, 95}};
    for (const auto& e : expected) {
        bool found = false;
        for (int i = 0; i < s.outline.count; ++i)
            found |= std::hypot(s.outline.items[i].x - e[0], s.outline.items[i].y - e[1]) < 1e-9;
        EXPECT_TRUE(found) << e[0] << ", " << e[1];
    }
}

// ---- bend lines and bend points ------------------------------------------------------

TEST_F(RectanglePass, BendLineOutputModes) {
    struct Case {
        int output, style, outerSurface;
        int groups, groupKind, records, bendPoints;
    } cases[] = {
        {0, 0, 0, 1, 3, 12, 0},   // punch-marked, one record per line
        {1, 0, 0, 1, 2, 12, 0},   // powder-marked
        {0, 1, 0, 1, 3, 24, 0},   // two short lines per bend line
        {2, 0, 0, 0, 0, 0, 24},   // both ends of every line as bend points
        {3, 0, 0, 0, 0, 0, 0},    // bend points cut as notches, their flags gone
        {0, 0, 1, 0, 0, 0, 0},    // laid out from the other face: nothing
        {2, 0, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Options o;
        o.Choice(kBendLineSwitch, 1)
            .Choice(kBendLineOutput, c.output)
            .Choice(kBendLineStyle, c.style)
            .Choice(kOuterSurface, c.outerSurface)
            .Int(kBendLineCount, 1)
            .Value(kBendLineGapA, 2)
            .Value(kBendLineGapB, 3)
            .Value(kBendLineStubLength, 20)
            .Value(kNotchWidth, 2)
            .Value(kNotchDepth, 1);
        Results res;
        AddRectangleSheet(res.plane, 13, 10, 100);
        RunPlaneTechnology(kRef, &o.in, &res.plane, &res.tech);
        const fw::TechSheet& s = res.tech.sheets.items[0];
        const std::string what = "output " + std::to_string(c.output) + " style " +
                                 std::to_string(c.style) + " surface " +
                                 std::to_string(c.outerSurface);
        ASSERT_EQ(s.annotationGroups.count, c.groups) << what;
        if (c.groups) {
            const fw::AnnotationGroup& g = s.annotationGroups.items[0];
            EXPECT_EQ(g.elementClass, 4) << what;
            EXPECT_EQ(g.kind, c.groupKind) << what;
            EXPECT_EQ(g.goodSide, -1) << what;
            EXPECT_EQ(g.lines.count, c.records) << what;
        }
        EXPECT_EQ(CountFlagged(s.outline, fw::kVertexBendStop), c.bendPoints) << what;
        EXPECT_TRUE(Closed(s.outline)) << what;
    }
}

TEST_F(RectanglePass, NotchedBendPointsAddTheirVerticesToTheOutline) {
    opt.Choice(kBendLineSwitch, 1).Choice(kBendLineOutput, 3).Int(kBendLineCount, 1);
    opt.Value(kNotchWidth, 2).Value(kNotchDepth, 1);
    Run();
    // 24 notches of three vertices each on top of the 5 corners.
    EXPECT_EQ(Sheet().outline.count, 5 + 24 * 3);
    const Box b = BoxOf(Sheet().outline);
    EXPECT_NEAR(b.minY, 0, 1e-9);  // the notches point into the sheet
    EXPECT_NEAR(b.maxY, 100, 1e-9);
}

TEST_F(RectanglePass, BendLinesReachTheBlankAndBendPointsLieOnIt) {
    Blank(opt);
    opt.Choice(kBendLineSwitch, 1).Int(kBendLineCount, 1);
    Run();
    const fw::AnnotationGroup& g = Sheet().annotationGroups.items[0];
    ASSERT_EQ(g.lines.count, 12);
    // Every line runs across the blank, from beyond edge A to beyond edge B
    // (the chaining may have turned some round).
    for (int i = 0; i < g.lines.count; ++i) {
        const fw::LineRecord& l = g.lines.items[i];
        EXPECT_NEAR(std::min(l.start.y, l.end.y), -7, 1e-9);
        EXPECT_NEAR(std::max(l.start.y, l.end.y), 109, 1e-9);
    }
    // Bend-point mode: the points go into the blank's edges.
    Options o;
    Blank(o);
    o.Choice(kBendLineSwitch, 1).Choice(kBendLineOutput, 2).Int(kBendLineCount, 1);
    Results res;
    AddRectangleSheet(res.plane, 13, 10, 100);
    RunPlaneTechnology(kRef, &o.in, &res.plane, &res.tech);
    const fw::TechSheet& s = res.tech.sheets.items[0];
    int onBlank = 0;
    for (int i = 0; i < s.outline.count; ++i)
        if (s.outline.items[i].flags & fw::kVertexBendStop)
            onBlank += std::abs(s.outline.items[i].y + 7) < 1e-9 ||
                       std::abs(s.outline.items[i].y - 109) < 1e-9;
    EXPECT_EQ(onBlank, 24);
}

TEST_F(RectanglePass, FansThatDoNotFitTheEdgesAddNothing) {
    // A sheet of 5 generators is too short for the corner fans of Divisions 1.
    opt.Choice(kBendLineSwitch, 1).Int(kBendLineCount, 1);
    AddRectangleSheet(r.plane, 5, 10, 100);
    RunPlaneTechnology(kRef, &opt.in, &r.plane, &r.tech);
    ASSERT_EQ(r.tech.sheets.count, 1);
    EXPECT_EQ(Sheet().annotationGroups.count, 0);  // the empty group is removed again
    EXPECT_TRUE(Closed(Sheet().outline));
}

// ---- division, joint marks and bridged cuts --------------------------------------------

TEST_F(RectanglePass, DivisionReplacesTheSheetByItsPieces) {
    struct Case {
        int rows, pieces;
        int sheets;
    } cases[] = {
        {1, 2, 2}, {2, 2, 5}, {1, 1, 1}, {3, 0, 1}, {0, 3, 1}, {-1, 2, 1},
    };
    for (const auto& c : cases) {
        Options o;
        Blank(o);
        o.Choice(kDivisionSwitch, 1).Int(kDivisionRows, c.rows).Int(kDivisionPieces, c.pieces);
        o.Value(kDivisionGap, 10);
        Results res;
        AddRectangleSheet(res.plane, 13, 10, 100);
        RunPlaneTechnology(kRef, &o.in, &res.plane, &res.tech);
        ASSERT_EQ(res.tech.sheets.count, c.sheets) << c.rows << " x " << c.pieces;
        for (int i = 0; i < res.tech.sheets.count; ++i) {
            EXPECT_EQ(res.tech.sheets.items[i].number, c.sheets == 1 ? 0 : i);
            EXPECT_EQ(res.tech.sheets.items[i].group, 1);
            EXPECT_EQ(res.tech.sheets.items[i].kind, 1);
        }
    }
}

// A variant's rows cap: every count of rows above it divides the sheet as
// the cap does, to the last vertex; counts up to it, and the same counts
// without a cap, keep their own rows.
TEST(DivisionRowsCap, RowsAboveTheCapDivideAsTheCap) {
    constexpr int kCap = 3;
    static constexpr TechnologyVariant kCapped = WithRowsCap(kRef, kCap);
    // Every sheet's place in the result, its outline and its contours.
    auto divide = [](const TechnologyVariant& v, int rows) {
        Options o;
        Blank(o);
        o.Choice(kDivisionSwitch, 1).Int(kDivisionRows, rows).Int(kDivisionPieces, 2);
        o.Value(kDivisionGap, 10);
        Results res;
        AddRectangleSheet(res.plane, 13, 10, 100);
        RunPlaneTechnology(v, &o.in, &res.plane, &res.tech);
        std::vector<double> out;
        auto vertices = [&out](const fw::List<fw::ContourVertex>& l) {
            out.push_back(l.count);
            for (int i = 0; i < l.count; ++i) out.insert(out.end(), {double(l.items[i].flags), l.items[i].x, l.items[i].y});
        };
        for (int s = 0; s < res.tech.sheets.count; ++s) {
            const fw::TechSheet& sheet = res.tech.sheets.items[s];
            out.insert(out.end(), {double(sheet.number), double(sheet.contours.count)});
            vertices(sheet.outline);
            for (int c = 0; c < sheet.contours.count; ++c) vertices(sheet.contours.items[c].vertices);
        }
        return std::make_pair(res.tech.sheets.count, out);
    };
    const auto atCap = divide(kCapped, kCap);
    ASSERT_EQ(atCap.first, 2 + 3 + 2);  // rows alternate 2 and 3 pieces
    EXPECT_EQ(atCap, divide(kRef, kCap));
    for (const int rows : {kCap + 1, 50, INT32_MAX}) {
        SCOPED_TRACE(rows);
        EXPECT_EQ(divide(kCapped, rows), atCap);
        if (rows <= 50) {
            EXPECT_GT(divide(kRef, rows).first, atCap.first);
        }
    }
    EXPECT_EQ(divide(kCapped, kCap - 1), divide(kRef, kCap - 1));
    EXPECT_EQ(divide(kCapped, kCap - 1).first, 2 + 3);
}

// Many sheets are divided in ranges on several threads, a few sheets of
// long rows or of many rows one after the other with their pieces cut on
// several threads: the pieces come in the order of their sheets, each
// sheet's in its own order, the same to the bit as on one thread.
TEST(DivisionOfManySheets, PiecesInTheOrderOfTheirSheetsOnAnyThreads) {
    struct Case {
        int sheets, rows, pieces;
        double apart;    // x from one sheet to the next, beyond its pieces' spread
        int edge = 13;   // points along each long edge
    } cases[] = {
        {300, 1, 2, 500},    // several ranges of sheets side by side
        {150, 2, 3, 500},    // rows of 3 and 4 pieces
        {3, 1, 130, 1e5},    // long rows: the sheets one after the other
        {1, 100, 2, 1e5},    // many short rows of one sheet, cut across the rows
        {2, 40, 3, 1e5},     // rows of 3 and 4 pieces, two sheets one after the other
        // A large source in a few pieces, its long edges 2e-5 off a line
        // at every other point (left by the chaining, thinned at the first
        // piece's clip): settled beforehand, its pieces cut beside each other.
        {1, 1, 2, 1e5, 40000},
        {1, 2, 2, 1e5, 40000},
    };
    // Every sheet's number, the lowest x of its outline and its vertices.
    auto divide = [](const Case& c, int threads) {
        fw::SetMostThreads(threads);
        Options o;
        Blank(o);
        o.Choice(kDivisionSwitch, 1).Int(kDivisionRows, c.rows).Int(kDivisionPieces, c.pieces);
        o.Value(kDivisionGap, 10);
        Results res;
        for (int s = 0; s < c.sheets; ++s) {
            AddRectangleSheet(res.plane, c.edge, 120.0 / (c.edge - 1), 100, false, c.apart * s);
            fw::List<fw::Point2>& outline = res.plane.sheets.items[s].outline;
            if (c.edge > 13)
                for (int i = 1; i + 1 < outline.count; i += 2) outline.items[i].y += 2e-5;
        }
        RunPlaneTechnology(kRef, &o.in, &res.plane, &res.tech);
        fw::SetMostThreads(0);
        std::vector<double> out, minX;
        auto vertices = [&out](const fw::List<fw::ContourVertex>& l) {
            out.push_back(l.count);
            for (int i = 0; i < l.count; ++i) out.insert(out.end(), {double(l.items[i].flags), l.items[i].x, l.items[i].y});
        };
        for (int s = 0; s < res.tech.sheets.count; ++s) {
            const fw::TechSheet& sheet = res.tech.sheets.items[s];
            out.insert(out.end(), {double(sheet.number), double(sheet.group), double(sheet.contours.count)});
            vertices(sheet.outline);
            for (int k = 0; k < sheet.contours.count; ++k) vertices(sheet.contours.items[k].vertices);
            double x = 1e30;
            for (int i = 0; i < sheet.outline.count; ++i) x = std::min(x, sheet.outline.items[i].x);
            minX.push_back(x);
        }
        return std::make_pair(out, minX);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sheets << " sheets of " << c.rows << " x " << c.pieces);
        const auto one = divide(c, 1);
        int perSheet = 0;
        for (int r = 0; r < c.rows; ++r) perSheet += c.pieces + r % 2;
        ASSERT_EQ(one.second.size(), size_t(c.sheets) * size_t(perSheet));
        // A sheet's pieces lie within its share of x.
        for (size_t i = 0; i < one.second.size(); ++i) {
            const double sheetX = c.apart * double(i / size_t(perSheet));
            ASSERT_GT(one.second[i], sheetX - c.apart / 4) << "piece " << i;
            ASSERT_LT(one.second[i], sheetX + c.apart / 2) << "piece " << i;
        }
        EXPECT_EQ(divide(c, 8), one);
    }
}

TEST_F(RectanglePass, PiecesOfOneRowGetJointMarksOnTheirSharedSide) {
    opt.Choice(kDivisionSwitch, 1).Int(kDivisionRows, 1).Int(kDivisionPieces, 2);
    opt.Choice(kJointMarkSwitch, 1).Choice(kJointMarkType, 0).Value(kJointMarkLength, 4);
    Run();
    ASSERT_EQ(r.tech.sheets.count, 2);
    for (int i = 0; i < 2; ++i) {
        const fw::TechSheet& piece = Sheet(i);
        ASSERT_EQ(piece.annotationGroups.count, 1) << i;
        const fw::AnnotationGroup& g = piece.annotationGroups.items[0];
        EXPECT_EQ(g.elementClass, 5);
        EXPECT_EQ(g.kind, 3);
        ASSERT_EQ(g.lines.count, 1);
        const fw::LineRecord& l = g.lines.items[0];
        EXPECT_NEAR(std::hypot(l.end.x - l.start.x, l.end.y - l.start.y), 4, 1e-9);
        EXPECT_EQ(CountFlagged(piece.outline, fw::kVertexAssemblyStop), 0);
    }
    // Type 3: notches in the outline instead of marks.
    Options o;
    o.Choice(kDivisionSwitch, 1).Int(kDivisionRows, 1).Int(kDivisionPieces, 2);
    o.Choice(kJointMarkSwitch, 1).Choice(kJointMarkType, 3).Value(kNotchWidth, 4).Value(kNotchDepth, 2);
    Results res;
    AddRectangleSheet(res.plane, 13, 10, 100);
    RunPlaneTechnology(kRef, &o.in, &res.plane, &res.tech);
    ASSERT_EQ(res.tech.sheets.count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(res.tech.sheets.items[i].annotationGroups.count, 0);
        EXPECT_EQ(CountFlagged(res.tech.sheets.items[i].outline, fw::kVertexAssemblyStop), 0);
    }
}

TEST_F(RectanglePass, DashedSeamsBecomeBridgedCutsWithLeadsWhenLeadsAreOn) {
    struct Case {
        int leadSwitch;
        int dashVertices;  // lead-in, dash start, dash end, lead-out
    } cases[] = {{0, 2}, {1, 4}};
    for (const auto& c : cases) {
        Options o;
        Flanges(o, 2);
        o.Value(kBridgeDashLength, 10).Value(kBridgeLength, 5);
        o.Choice(kLeadSwitch, c.leadSwitch).Value(kLeadInLength, 3).Value(kLeadOutLength, 2);
        Results res;
        AddRectangleSheet(res.plane, 13, 10, 100);
        RunPlaneTechnology(kRef, &o.in, &res.plane, &res.tech);
        const fw::TechSheet& s = res.tech.sheets.items[0];
        EXPECT_EQ(CountKind(s.contours, 8), 0);
        ASSERT_EQ(s.parts.count, 2);
        for (int p = 0; p < 2; ++p) {
            const fw::TechPart& part = s.parts.items[p];
            EXPECT_EQ(part.kind, 1);
            EXPECT_EQ(part.elementClass, 2);
            EXPECT_EQ(part.goodSide, 1);
            // Seam length 100: dashes 7.5, five of 10, 7.5.
            ASSERT_EQ(part.contours.count, 7) << c.leadSwitch;
            for (int d = 0; d < part.contours.count; ++d) {
                const fw::Contour& dash = part.contours.items[d];
                EXPECT_EQ(dash.kind, 1);
                EXPECT_EQ(dash.goodSide, 1);
                ASSERT_EQ(dash.vertices.count, c.dashVertices);
                if (c.leadSwitch) {
                    // Lead-in 3 before the dash's first point, lead-out 2 after its last.
                    const fw::ContourVertex* v = dash.vertices.items;
                    EXPECT_NEAR(std::hypot(v[1].x - v[0].x, v[1].y - v[0].y), 3, 1e-9);
                    EXPECT_NEAR(std::hypot(v[3].x - v[2].x, v[3].y - v[2].y), 2, 1e-9);
                }
                EXPECT_EQ(CountFlagged(dash.vertices, fw::kVertexLeadIn), 1);
                EXPECT_EQ(CountFlagged(dash.vertices, fw::kVertexLeadOut), 1);
            }
        }
    }
}

TEST_F(RectanglePass, BridgedCutWithoutBridgesLeavesAnEmptyPart) {
    Flanges(opt, 2);
    opt.Value(kBridgeDashLength, 10).Value(kBridgeLength, 0);
    Run();
    ASSERT_EQ(Sheet().parts.count, 2);
    EXPECT_EQ(Sheet().parts.items[0].contours.count, 0);
    EXPECT_EQ(Sheet().parts.items[0].kind, 1);
    EXPECT_EQ(CountKind(Sheet().contours, 8), 0);
}

}  // namespace
}  // namespace tech::test

namespace tech::test {
namespace {

// The round pass with each rule of the outer edges the fans reach.
constexpr TechnologyVariant kRoundPlainFans = build::WithFanOuterEdges(kRoundPass, FanOuterEdges::kNever);
constexpr TechnologyVariant kRoundAllowanceFans =
    build::WithFanOuterEdges(kRoundPass, FanOuterEdges::kWithAllowance);
constexpr TechnologyVariant kRoundShapedAllowanceFans =
    build::WithFanOuterEdges(kRoundPass, FanOuterEdges::kWithShapedAllowance);

// Which outer edges the fans reach: the rule of the variant.
TEST(FanOuterEdgeRule, BendLinesEndOnTheOuterEdgesOnlyWhereTheVariantSaysSo) {
    enum Setup { kWithBlank, kAllowanceShaped, kAllowanceOffset };
    struct Case {
        const TechnologyVariant& variant;
        Setup setup;
        bool reachOuter;
    } cases[] = {
        {kRoundPass, kWithBlank, true},
        {kRoundPass, kAllowanceOffset, true},
        {kRoundPlainFans, kWithBlank, false},
        {kRoundPlainFans, kAllowanceShaped, false},
        {kRoundAllowanceFans, kWithBlank, false},
        {kRoundAllowanceFans, kAllowanceShaped, true},
        {kRoundAllowanceFans, kAllowanceOffset, true},
        {kRoundShapedAllowanceFans, kWithBlank, false},
        {kRoundShapedAllowanceFans, kAllowanceShaped, true},
        {kRoundShapedAllowanceFans, kAllowanceOffset, false},
    };
    for (const Case& c : cases) {
        Options o;
        o.Choice(kBendLineSwitch, 1).Int(kBendLineCount, 3);
        if (c.setup == kWithBlank)
            o.Choice(kBlankSwitch, 1).Value(kBlankMarginA, 10).Value(kBlankMarginB, 10);
        else
            o.Choice(kEdgeAllowanceSwitch, 1)
                .Choice(kEdgeAllowanceType, c.setup == kAllowanceShaped ? 0 : 1)
                .Choice(kEdgeAllowanceEdges, 2)
                .Value(kEdgeAllowanceA, 10)
                .Value(kEdgeAllowanceB, 10);
        Results res;
        AddRectangleSheet(res.plane, 5, 30, 100);  // Divisions 1: k = 5
        RunPlaneTechnology(c.variant, &o.in, &res.plane, &res.tech);
        const fw::TechSheet& s = res.tech.sheets.items[0];
        ASSERT_EQ(s.annotationGroups.count, 1);
        const fw::AnnotationGroup& g = s.annotationGroups.items[0];
        ASSERT_EQ(g.lines.count, 3);
        const double low = c.reachOuter ? -10 : 0, high = c.reachOuter ? 110 : 100;
        for (int i = 0; i < g.lines.count; ++i) {
            const fw::LineRecord& l = g.lines.items[i];
            EXPECT_NEAR(std::min(l.start.y, l.end.y), low, 1e-9) << int(c.setup);
            EXPECT_NEAR(std::max(l.start.y, l.end.y), high, 1e-9) << int(c.setup);
        }
    }
}

}  // namespace
}  // namespace tech::test

namespace tech::test {
namespace {

// The callback of a figure of several pieces builds the piece of the sheet
// it is told: sheet 0 a flat strip, the others a right-angled fold.
void PieceCurves(int32_t sheet, const fw::CalcInput*, fw::Point3** p, fw::Point3** q, int lines) {
    for (int j = 0; j < lines + 2; ++j) {
        const double x = sheet == 0 ? j : std::min(j, 1), z = sheet == 0 ? 0 : std::max(j - 1, 0);
        (*p)[j] = {x, 0, z};
        (*q)[j] = {x, 1, z};
    }
}

TEST(SheetCallbacks, EverySheetTakesItsBendValuesFromItsOwnPiece) {
    TechnologyVariant v = kRoundPass;
    v.sheetCallback = &PieceCurves;
    v.sheetGroup = SheetGroup::kPosition;
    Options o;
    o.Choice(kBendLineSwitch, 1).Int(kBendLineCount, 1);
    Results res;
    AddRectangleSheet(res.plane, 5, 10, 100);
    AddRectangleSheet(res.plane, 5, 10, 100, false, 100);
    RunPlaneTechnology(v, &o.in, &res.plane, &res.tech);
    ASSERT_EQ(res.tech.sheets.count, 2);
    const double expected[] = {180, 90};
    for (int s = 0; s < 2; ++s) {
        const fw::TechSheet& sheet = res.tech.sheets.items[s];
        EXPECT_EQ(sheet.group, s + 1);
        ASSERT_EQ(sheet.annotationGroups.count, 1);
        ASSERT_EQ(sheet.annotationGroups.items[0].lines.count, 1);
        EXPECT_NEAR(sheet.annotationGroups.items[0].lines.items[0].value, expected[s], 1e-9);
    }
}

// Sheets that will hold many bend lines are worked on side by side: a few
// beside each other, more in ranges.  Every sheet's lines and bend values
// are those one thread gives, in the sheets' order.
TEST(SheetsWithManyBendLines, TheSameOnAnyThreads) {
    TechnologyVariant v = kRoundPass;
    v.sheetCallback = &PieceCurves;
    v.sheetGroup = SheetGroup::kPosition;
    const auto lines = [&](int sheets, int threads) {
        fw::SetMostThreads(threads);
        Options o;
        o.Choice(kBendLineSwitch, 1).Int(kBendLineCount, 3000);
        Results res;
        for (int s = 0; s < sheets; ++s) AddRectangleSheet(res.plane, 5, 10, 100, false, 100 * s);
        RunPlaneTechnology(v, &o.in, &res.plane, &res.tech);
        fw::SetMostThreads(0);
        std::vector<double> out;
        for (int s = 0; s < res.tech.sheets.count; ++s) {
            const fw::TechSheet& sheet = res.tech.sheets.items[s];
            out.push_back(sheet.annotationGroups.count);
            for (int g = 0; g < sheet.annotationGroups.count; ++g) {
                const fw::List<fw::LineRecord>& l = sheet.annotationGroups.items[g].lines;
                out.push_back(l.count);
                for (int i = 0; i < l.count; ++i)
                    out.insert(out.end(), {l.items[i].value, l.items[i].start.x, l.items[i].start.y,
                                           l.items[i].end.x, l.items[i].end.y});
            }
        }
        return std::make_pair(res.tech.sheets.count, out);
    };
    for (const int sheets : {3, 9}) {
        SCOPED_TRACE(sheets);
        const auto one = lines(sheets, 1);
        ASSERT_EQ(one.first, sheets);
        ASSERT_GT(one.second.size(), size_t(sheets) * 3000 * 5);
        EXPECT_EQ(lines(sheets, 8), one);
    }
}

}  // namespace
}  // namespace tech::test

namespace tech::test {
namespace {

// A figure that reads its options one place higher from the bend-line style on.
constexpr OptionMap kShifted = [] {
    OptionMap m = ShiftOptionMap(kOptionMapA, 53, 1);
    m.index[kBendLineCount] = -1;
    return m;
}();
static_assert(kShifted.index[kBendLineOutput] == 49 && kShifted.index[kBendLineStyle] == 54);
static_assert(kShifted.index[kBlankSwitch] == 64 && kShifted.index[kDivisionSwitch] == 94);
static_assert(kShifted.index[kJointMarkLength] == 102 && kShifted.index[kHoleDivisions] == -1);

TEST(ShiftedOptionMap, SlotsAreReadFromTheShiftedOptions) {
    TechnologyVariant v = kRectangleCornerPass;
    v.options = kShifted;
    Options o(kShifted);
    o.Choice(kBlankSwitch, 1).Value(kBlankMarginA, 7);
    EXPECT_EQ(o.records[64].choiceIndex, 1);
    o.records[55].intValue = 3;  // the unshifted count is not read: no interior lines
    o.Choice(kBendLineSwitch, 1);
    Results res;
    AddRectangleSheet(res.plane, 13, 10, 100);
    RunPlaneTechnology(v, &o.in, &res.plane, &res.tech);
    const fw::TechSheet& s = res.tech.sheets.items[0];
    EXPECT_NEAR(BoxOf(s.outline).minY, -7, 1e-9);
    ASSERT_EQ(s.annotationGroups.count, 1);
    EXPECT_EQ(s.annotationGroups.items[0].lines.count, 8);
}

// Side lines: single-vertex fans that draw one line when the figure's
// side-line parameter is on, with their bend values from a sheet callback
// that leaves exactly one generator before and after each line.
void SideLineCurves(int32_t, const fw::CalcInput*, fw::Point3** p, fw::Point3** q, int) {
    // Longer arrays than were allocated: generators 0, 1, 2 with a fold of 60
    // degrees at generator 1.
    fw::ReleaseArray(*p);
    fw::ReleaseArray(*q);
    *p = static_cast<fw::Point3*>(fw::AllocArray(5, sizeof(fw::Point3)));
    *q = static_cast<fw::Point3*>(fw::AllocArray(5, sizeof(fw::Point3)));
    const double c = std::cos(3.141592653589793 / 3), s = std::sin(3.141592653589793 / 3);
    const fw::Point3 at[3] = {{0, 0, 0}, {1, 0, 0}, {1 + c, 0, s}};
    for (int j = 0; j < 3; ++j) {
        (*p)[j] = at[j];
        (*q)[j] = {at[j].x, 1, at[j].z};
    }
}

TEST(SideLines, DrawnOnlyWhenTheirParameterIsOnInLineMode) {
    TechnologyVariant v = kRectangleCornerPass;
    v.fanCount = 1;
    v.fans[0] = {{0, 6}, {0, 1}, 0x10, {0, 6}, {0, 1}, 0x11, {0, 0}, true};
    v.sideLineParameter = 2;
    v.sheetCallback = &SideLineCurves;
    v.callbackAllocated = {0, 3};
    v.callbackLeft = {0, 0};
    struct Case {
        int parameter, output;
        int lines;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 1}, {1, 2, 0}};
    for (const Case& c : cases) {
        Options o;
        std::vector<fw::ParameterRecord> params(3);
        params[2].choiceIndex = c.parameter;
        o.in.parameters = params.data();
        o.in.parameterCount = 3;
        o.Choice(kBendLineSwitch, 1).Choice(kBendLineOutput, c.output).Int(kBendLineCount, 4);
        Results res;
        AddRectangleSheet(res.plane, 13, 10, 100);
        RunPlaneTechnology(v, &o.in, &res.plane, &res.tech);
        const fw::TechSheet& s = res.tech.sheets.items[0];
        ASSERT_EQ(s.annotationGroups.count, c.lines ? 1 : 0) << c.parameter << " " << c.output;
        if (!c.lines) continue;
        const fw::LineRecord& l = s.annotationGroups.items[0].lines.items[0];
        // The line joins edge-A vertex 6 and edge-B vertex 6 (x = 60 and 60).
        EXPECT_NEAR(l.start.x, 60, 1e-9);
        EXPECT_NEAR(l.end.x, 60, 1e-9);
        EXPECT_NEAR(l.value, 120, 1e-9);
    }
}

}  // namespace
}  // namespace tech::test

namespace tech::test {
namespace {

TEST(BendLineStyle, GapsAndStubsOfA100mmLine) {
    // Bend lines run from edge B (y = 100) to edge A (y = 0): gap B 5 at the
    // start, gap A 10 at the end; the y ranges of the records of one line.
    struct Case {
        int style;
        double stub;
        std::vector<std::pair<double, double>> ranges;
    } cases[] = {
        {0, 20, {{10, 95}}},
        {1, 20, {{10, 30}, {75, 95}}},
        {1, 50, {{10, 95}}},  // 2 x 50 + 5 + 10 >= 100: one long line
    };
    for (const Case& c : cases) {
        Options o;
        o.Choice(kBendLineSwitch, 1).Int(kBendLineCount, 0).Choice(kBendLineStyle, c.style);
        o.Value(kBendLineGapB, 5).Value(kBendLineGapA, 10).Value(kBendLineStubLength, c.stub);
        Results res;
        AddRectangleSheet(res.plane, 13, 10, 100);
        RunPlaneTechnology(kRectangleCornerPass, &o.in, &res.plane, &res.tech);
        const fw::AnnotationGroup& g = res.tech.sheets.items[0].annotationGroups.items[0];
        // Records of the first fan's start line, at x = 10.
        std::vector<std::pair<double, double>> got;
        for (int i = 0; i < g.lines.count; ++i) {
            const fw::LineRecord& l = g.lines.items[i];
            if (std::abs(l.start.x - 10) > 1e-9) continue;
            got.emplace_back(std::min(l.start.y, l.end.y), std::max(l.start.y, l.end.y));
        }
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), c.ranges.size()) << c.style << " " << c.stub;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.ranges[i].first, 1e-9);
            EXPECT_NEAR(got[i].second, c.ranges[i].second, 1e-9);
        }
    }
}

TEST(BlankShape, RectangleAlignedWithTheSeamsAtItsMargins) {
    Options o;
    o.Choice(kBlankSwitch, 1).Value(kBlankSideMargin, 5).Value(kBlankMarginA, 7).Value(kBlankMarginB, 9);
    Results res;
    AddRectangleSheet(res.plane, 13, 10, 100);
    RunPlaneTechnology(kRectangleCornerPass, &o.in, &res.plane, &res.tech);
    const fw::TechSheet& s = res.tech.sheets.items[0];
    // The cut contour is the blank's rectangle: four corners and the closing one.
    ASSERT_EQ(s.outline.count, 5);
    const double corners[][2] = {{-5, -7}, {125, -7}, {125, 109}, {-5, 109}};
    for (const auto& c : corners) {
        bool found = false;
        for (int i = 0; i < 4; ++i)
            found |= std::hypot(s.outline.items[i].x - c[0], s.outline.items[i].y - c[1]) < 1e-9;
        EXPECT_TRUE(found) << c[0] << ", " << c[1];
    }
    // The development's own edges and seams are drawn inside it as one ring.
    ASSERT_EQ(s.contours.count, 1);
    EXPECT_TRUE(Closed(s.contours.items[0].vertices));
    const Box b = BoxOf(s.contours.items[0].vertices);
    EXPECT_NEAR(b.minX, 0, 1e-9);
    EXPECT_NEAR(b.maxY, 100, 1e-9);
}

// A development whose seams are neither parallel nor about one apex gets
// the box blank; a seam flange reaching out of the box widens the blank's
// cut outline by the flange's part outside it, and the outline runs along
// the box's border and that part only, never through the box to the seam.
TEST(BlankShape, BoxWithAFlangeOutsideIsTheBorderOfBoth) {
    Options o;
    o.Choice(kBlankSwitch, 1).Value(kBlankSideMargin, 5).Value(kBlankMarginA, 7).Value(kBlankMarginB, 9);
    o.Choice(kSeamFlangeSwitch, 1).Choice(kSeamFlangeType, 0);
    o.Value(kSeamFlangeWidth1, 20).Value(kSeamFlangeWidth2, 3);
    Results res;
    // Edge A from (0, 0) to (120, 0), edge B back from (150, 100) to (10, 80)
    // with a fold that rays from the seams' apex meet three times.
    fw::PlaneSheet* sheet = fw::AppendPlaneSheet(&res.plane);
    for (int i = 0; i <= 12; ++i) fw::AppendPoint2XY(sheet->outline, 10.0 * i, 0);
    const double edgeB[13][2] = {{150, 100}, {130, 100}, {110, 100}, {90, 100}, {70, 100}, {50, 100}, {75, 120},
                                 {100, 140}, {70, 140}, {40, 140}, {10, 140}, {10, 110}, {10, 80}};
    for (const auto& p : edgeB) fw::AppendPoint2XY(sheet->outline, p[0], p[1]);
    fw::AppendPoint2XY(sheet->outline, 0, 0);
    RunPlaneTechnology(kRectangleCornerPass, &o.in, &res.plane, &res.tech);
    ASSERT_EQ(res.tech.sheets.count, 1);
    const fw::TechSheet& s = res.tech.sheets.items[0];
    ASSERT_TRUE(Closed(s.outline));
    EXPECT_EQ(s.kind, 1);
    // The box -5 .. 155 by -7 .. 149; flange 1 on the seam (120, 0) to
    // (150, 100) stands 20 to its right, its outer corner at (150, 100) + 20 n
    // beyond the box's right side; flange 2 (3 wide) stays inside.
    const double len = std::hypot(30.0, 100.0), nx = 100 / len, ny = -30 / len;
    const double cx = 120 + 20 * nx, cy = 20 * ny, dx = 150 + 20 * nx, dy = 100 + 20 * ny;
    const Box b = BoxOf(s.outline);
    EXPECT_NEAR(b.minX, -5, 1e-9);
    EXPECT_NEAR(b.minY, -7, 1e-9);
    EXPECT_NEAR(b.maxX, dx, 1e-9);
    EXPECT_NEAR(b.maxY, 149, 1e-9);
    std::vector<fig::test::Ring> rings(1);
    for (int i = 0; i < s.outline.count; ++i) {
        const fw::ContourVertex& v = s.outline.items[i];
        rings[0].points.push_back({v.x, v.y});
        const bool inside = v.x > -5 + 1e-9 && v.x < 155 - 1e-9 && v.y > -7 + 1e-9 && v.y < 149 - 1e-9;
        EXPECT_FALSE(inside) << i << ": " << v.x << ", " << v.y;
    }
    EXPECT_TRUE(fig::test::RingCrossings(rings).empty());
    // Its area: the box and the triangle of the flange beyond x = 155.
    const double y1 = cy + (155 - cx) / (dx - cx) * (dy - cy);
    const double y2 = dy + (155 - dx) / (150 - dx) * (100 - dy);
    const double outside = 0.5 * (dx - 155) * (y2 - y1);
    EXPECT_NEAR(std::fabs(fw::SignedArea(s.outline.items, s.outline.count, 0)), 160.0 * 156.0 + outside, 1e-6);
}

}  // namespace
}  // namespace tech::test

namespace tech::test {
namespace {

TEST(DivisionLayout, PiecesOfParallelSeamsOpenByTheGap) {
    // One row of two pieces: each moved by the row vector, the first also by
    // minus the column vector, so the cut between them opens by the gap.
    for (double gap : {0.0, 10.0}) {
        Options o;
        o.Choice(kDivisionSwitch, 1).Int(kDivisionRows, 1).Int(kDivisionPieces, 2);
        o.Value(kDivisionGap, gap);
        Results res;
        AddRectangleSheet(res.plane, 13, 10, 100);
        RunPlaneTechnology(kRectangleCornerPass, &o.in, &res.plane, &res.tech);
        ASSERT_EQ(res.tech.sheets.count, 2);
        Box left = BoxOf(res.tech.sheets.items[0].outline);
        Box right = BoxOf(res.tech.sheets.items[1].outline);
        if (left.minX > right.minX) std::swap(left, right);
        EXPECT_NEAR(right.minX - left.maxX, gap, 1e-6) << gap;
        EXPECT_NEAR(left.maxX - left.minX, 60, 1e-6);
        EXPECT_NEAR(right.maxX - right.minX, 60, 1e-6);
        // Both moved the same way across the row by the row vector.
        EXPECT_NEAR(left.minY, right.minY, 1e-6);
        EXPECT_NEAR(std::abs(left.minY), gap, 1e-6);
    }
}

// The sheet groups side by side along x, a gap of 0.04 of the whole width
// between them, each centred on y = 0, in the order of their runs of sheets:
// a group whose sheets stand in two runs is moved again at its second run.
TEST(LayOutSheetGroups, GroupsSideBySideInTheOrderOfTheirRuns) {
    const struct {
        const char* why;
        std::vector<int32_t> groups;
        std::map<int32_t, double> minX;  // the whole width is 41, the gap 1.64
    } cases[] = {{"each group one run", {1, 1, 2, 3, 3}, {{1, 0}, {2, 12.64}, {3, 15.28}}},
                 {"a group in two runs", {1, 2, 1, 3, 3}, {{1, 25.28}, {2, 22.64}, {3, 47.92}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        fw::TechResult r{};
        // Sheet s: a unit square at (10 s, 5 s).
        for (size_t s = 0; s < c.groups.size(); ++s) {
            fw::TechSheet* sheet = fw::AppendTechSheet(&r);
            sheet->group = c.groups[s];
            for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {0.0, 0.0}})
                fw::AppendVertexXY(sheet->outline, 10.0 * double(s) + x, 5.0 * double(s) + y);
        }
        LayOutSheetGroups(&r, FinalLayout::kCenterOnY);
        // Each group's box: min x, max x, min y, max y.
        std::map<int32_t, std::array<double, 4>> box;
        for (int32_t s = 0; s < r.sheets.count; ++s) {
            const fw::TechSheet& sheet = r.sheets.items[s];
            auto it = box.try_emplace(sheet.group, std::array<double, 4>{1e30, -1e30, 1e30, -1e30}).first;
            for (int32_t i = 0; i < sheet.outline.count; ++i) {
                const fw::ContourVertex& v = sheet.outline.items[i];
                it->second = {std::min(it->second[0], v.x), std::max(it->second[1], v.x),
                              std::min(it->second[2], v.y), std::max(it->second[3], v.y)};
            }
        }
        for (const auto& [g, x] : c.minX) {
            EXPECT_NEAR(box[g][0], x, 1e-9) << g;
            EXPECT_NEAR(box[g][2] + box[g][3], 0, 1e-9) << g;
        }
        fw::FreeTechResult(&r);
    }
}

}  // namespace
}  // namespace tech::test
