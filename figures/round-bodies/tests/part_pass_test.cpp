// The one-sheet passes of the branch-on-body figures on hand-made sheets:
// the hole of the body, the quarter marks of the branch, the division cap,
// and what they leave for the figure's export.
#include <gtest/gtest.h>

#include "orient.h"
#include "part_variants.h"
#include "figures/technology/tests/tech_fixture.h"

namespace tech::test {
namespace {

// A development of k generators (120 wide, 100 high) with, optionally, a
// counter-clockwise octagon hole of radius 20 about (60, 50) as its group.
struct PartSheet {
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    PartSheet(int k, int holes) {
        AddRectangleSheet(plane, k, 120.0 / (k - 1), 100);
        fw::PlaneSheet* s = &plane.sheets.items[0];
        for (int h = 0; h < holes; ++h) {
            fw::PlaneGroup* g = fw::AppendPlaneGroup(s);
            // Two holes: the octagon's two halves, open.
            const int from = holes == 2 ? 4 * h : 0, to = holes == 2 ? 4 * h + 4 : 8;
            for (int i = from; i <= to; ++i)
                fw::AppendPoint2XY(g->points, 60 + 20 * std::cos(i * 3.141592653589793 / 4),
                                   50 + 20 * std::sin(i * 3.141592653589793 / 4));
        }
    }
    PartSheet(const PartSheet&) = delete;
    ~PartSheet() {
        fw::FreePlaneResult(&plane);
        fw::FreeTechResult(&tech);
    }
    void Run(const TechnologyVariant& v, Options& o) {
        EXPECT_EQ(RunPartTechnology(v, &o.in, &plane.sheets.items[0], &tech), 0);
    }
    fw::TechSheet& Sheet(int i = 0) { return tech.sheets.items[i]; }
};

TEST(BodyPass, TheHoleRunsAgainstTheOutlineWithTheKindOfItsListing) {
    struct Case {
        const TechnologyVariant& variant;
        int listing;
        int kind;
    } cases[] = {
        {kBodyRound, 0, 1},   {kBodyRound, 1, 3}, {kBodyRound, 2, 2}, {kBodyRound, 3, 108},
        {kBodyRound, 7, 0},   {kBodySpecial, 0, 101}, {kBodySpecial, 3, 108},
    };
    for (const Case& c : cases) {
        Options o(kBodyOptionMap);
        o.Choice(kHoleContourKind, c.listing);
        PartSheet ps(5, 1);
        ps.Run(c.variant, o);
        ASSERT_EQ(ps.tech.sheets.count, 1);
        const fw::TechSheet& s = ps.Sheet();
        EXPECT_EQ(s.group, 1);
        EXPECT_TRUE(Closed(s.outline));
        ASSERT_EQ(s.parts.count, 1) << c.listing;
        const fw::TechPart& hole = s.parts.items[0];
        EXPECT_EQ(hole.kind, c.kind) << c.listing;
        EXPECT_EQ(hole.elementClass, 2);
        // A cut stays the part's outline; the chaining turns a hole of any
        // other kind into a contour of the part.
        const bool cut = c.kind == 1 || c.kind == 0;
        ASSERT_EQ(hole.contours.count, cut ? 0 : 1) << c.listing;
        const fw::List<fw::ContourVertex>& chain = cut ? hole.outline : hole.contours.items[0].vertices;
        EXPECT_LT(fw::SignedArea(chain.items, chain.count, 0), 0) << c.listing;
        EXPECT_TRUE(Closed(chain)) << c.listing;
    }
}

TEST(BodyPass, HoleSplitAtTheSeamKeepsItsTwoOpenHalves) {
    Options o(kBodyOptionMap);
    o.Choice(kHoleContourKind, 1).Choice(kJointMarkSwitch, 1).Value(kJointMarkLength, 5);
    PartSheet ps(5, 2);
    ps.Run(kBodyRound, o);
    const fw::TechSheet& s = ps.Sheet();
    ASSERT_EQ(s.parts.count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.parts.items[i].kind, 3);
        EXPECT_EQ(s.parts.items[i].elementClass, 2);
        EXPECT_EQ(CountFlagged(s.parts.items[i].outline, fw::kVertexAssemblyStop), 0);
    }
    EXPECT_EQ(s.annotationGroups.count, 0);  // no quarter marks on a split hole
}

TEST(BodyPass, QuarterMarksOfTheHole) {
    // After the reversal hole vertex i is octagon point (8 - i) mod 8.
    struct Case {
        const TechnologyVariant& variant;
        int holeDivisions;
        int listing;
        int marks;
        int first, second;  // octagon points that carry the marks
    } cases[] = {
        {kBodyRound, 1, 0, 2, 7, 5},   // h = 4: hole vertices 1 and 3
        {kBodyRound, 2, 0, 2, 6, 2},   // h = 8: vertices 2 and 6
        {kBodySaddle, 1, 0, 2, 6, 2},  // h = 4p + 4 = 8
        {kBodyRound, 1, 3, 0, 0, 0},   // a bridged hole gets none
        {kBodySpecial, 1, 0, 0, 0, 0}, // nor the special saddle's
    };
    for (const Case& c : cases) {
        Options o(c.variant.options);
        o.Choice(kHoleContourKind, c.listing).Int(kHoleDivisions, c.holeDivisions);
        o.Choice(kJointMarkSwitch, 1).Choice(kJointMarkType, 0).Value(kJointMarkLength, 5);
        PartSheet ps(5, 1);
        ps.Run(c.variant, o);
        const fw::TechSheet& s = ps.Sheet();
        int lines = 0;
        for (int g = 0; g < s.annotationGroups.count; ++g) {
            const fw::AnnotationGroup& group = s.annotationGroups.items[g];
            EXPECT_EQ(group.elementClass, 5);
            EXPECT_EQ(group.kind, 3);
            for (int i = 0; i < group.lines.count; ++i) {
                const int at = i == 0 ? c.first : c.second;
                const double x = 60 + 20 * std::cos(at * 3.141592653589793 / 4);
                const double y = 50 + 20 * std::sin(at * 3.141592653589793 / 4);
                // The chaining may have turned the mark round.
                const fw::LineRecord& l = group.lines.items[i];
                const double d = std::min(std::hypot(l.start.x - x, l.start.y - y),
                                          std::hypot(l.end.x - x, l.end.y - y));
                EXPECT_NEAR(d, 0, 1e-9) << c.holeDivisions;
                ++lines;
            }
        }
        EXPECT_EQ(lines, c.marks) << c.holeDivisions << " " << c.listing;
    }
    // Type 3: two V notches cut into the hole itself.
    Options o(kBodyOptionMap);
    o.Choice(kJointMarkSwitch, 1).Choice(kJointMarkType, 3).Value(kNotchWidth, 4).Value(kNotchDepth, 2);
    PartSheet ps(5, 1);
    ps.Run(kBodyRound, o);
    EXPECT_EQ(ps.Sheet().annotationGroups.count, 0);
    EXPECT_EQ(ps.Sheet().parts.items[0].outline.count, 9 + 2 * 2);
}

TEST(BranchPass, QuarterMarksOfEdgeB) {
    // k = 5: marks at edge-B vertices 1 and 3 (x = 90 and 30 on y = 100).
    Options o(kBranchOptionMap);
    o.Choice(kJointMarkSwitch, 1).Choice(kJointMarkType, 0).Value(kJointMarkLength, 5);
    PartSheet ps(5, 0);
    ps.Run(kBranchRound, o);
    const fw::TechSheet& s = ps.Sheet();
    EXPECT_EQ(s.group, 2);
    ASSERT_EQ(s.annotationGroups.count, 1);
    const fw::AnnotationGroup& g = s.annotationGroups.items[0];
    EXPECT_EQ(g.elementClass, 5);
    ASSERT_EQ(g.lines.count, 2);
    std::vector<double> xs{g.lines.items[0].start.x, g.lines.items[1].start.x};
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 30, 1e-9);
    EXPECT_NEAR(xs[1], 90, 1e-9);
    // Marks of length 5 into the sheet, from the edge (either way round).
    for (int i = 0; i < 2; ++i) {
        const fw::LineRecord& l = g.lines.items[i];
        EXPECT_NEAR(std::max(l.start.y, l.end.y), 100, 1e-9);
        EXPECT_NEAR(std::min(l.start.y, l.end.y), 95, 1e-9);
    }

    // Type 3 notches the edge-B contour, unless a blank stands in its place.
    for (bool blank : {false, true}) {
        Options n(kBranchOptionMap);
        n.Choice(kJointMarkSwitch, 1).Choice(kJointMarkType, 3).Value(kNotchWidth, 4).Value(kNotchDepth, 2);
        if (blank) n.Choice(kBlankSwitch, 1).Value(kBlankMarginA, 5).Value(kBlankMarginB, 5);
        PartSheet p2(5, 0);
        p2.Run(kBranchRound, n);
        EXPECT_EQ(p2.Sheet().annotationGroups.count, 0);
        EXPECT_EQ(p2.Sheet().outline.count, blank ? 5 : 5 + 2 * 3) << blank;
    }
}

TEST(PartPasses, WhatTheyLeaveForTheFiguresExport) {
    struct Case {
        const TechnologyVariant& variant;
        const OptionMap& map;
        int group;
        int surface;
    } cases[] = {
        {kBodyRound, kBodyOptionMap, 1, 1},
        {kBranchRound, kBranchOptionMap, 2, 0},
        {kBranchSpecialSecond, kBranchOptionMap, 3, 0},
    };
    for (const Case& c : cases) {
        Options o(c.map);
        o.Choice(kOuterSurface, 1).Value(kLeadInLength, 3).Value(kLeadOutLength, 2);
        o.Choice(kSeamFlangeSwitch, 1).Choice(kSeamFlangeType, 2).Value(kSeamFlangeWidth1, 10);
        o.Value(kSeamFlangeWidth2, 10).Value(kBridgeDashLength, 10).Value(kBridgeLength, 5);
        PartSheet ps(int(c.variant.edgeCount.At(1)), 0);  // Divisions 1
        ps.Run(c.variant, o);
        EXPECT_EQ(ps.tech.surface, c.surface);
        EXPECT_EQ(ps.Sheet().group, c.group);
        EXPECT_EQ(CountKind(ps.Sheet().contours, 8), 2);  // dashed seams stay dashed
        EXPECT_EQ(ps.Sheet().parts.count, 0);
        EXPECT_EQ(o.At(kLeadInLength).value, 0.0);  // leads off: lengths cleared
        EXPECT_EQ(o.At(kLeadOutLength).value, 0.0);
        EXPECT_EQ(o.records[51].value, 0.0);
        EXPECT_EQ(o.records[44].value, 0.0);
    }
}

// The part maps have no option behind the slots of the special forms: a
// slot without one reads as absent, never as option 0 (the unit system).
TEST(PartPasses, MapsLeaveTheSpecialFormsSlotsAbsent) {
    for (const TechnologyVariant* v : {&kBodyRound, &kBodySpecial, &kBranchRound, &kBranchSpecialFirst})
        for (Slot s : {kKnuckleDivisions, kKnuckleBendLineCount, kSideFlangeSwitch, kSideFlangeLineKind,
                       kSideFlangeWidth})
            EXPECT_EQ(v->options.index[s], -1) << "slot " << int(s);
}

TEST(PartPasses, DivisionIsCappedAt180) {
    // 200 divisions count as 180: edges of 4 * 180 + 1 = 721 vertices.
    Options o(kBranchOptionMap);
    o.Int(kDivisions, 200);
    PartSheet ps(721, 0);
    ps.Run(kBranchRound, o);
    const fw::TechSheet& s = ps.Sheet();
    EXPECT_TRUE(Closed(s.outline));
    EXPECT_EQ(s.outline.count, 5);
    const Box b = BoxOf(s.outline);
    EXPECT_NEAR(b.maxX, 120, 1e-9);
    EXPECT_NEAR(b.maxY, 100, 1e-9);
}

TEST(PartPasses, PiecesOfADividedBranchKeepItsGroup) {
    Options o(kBranchOptionMap);
    o.Choice(kDivisionSwitch, 1).Int(kDivisionRows, 1).Int(kDivisionPieces, 2);
    PartSheet ps(5, 0);
    ps.Run(kBranchRound, o);
    ASSERT_EQ(ps.tech.sheets.count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ps.Sheet(i).group, 2);
        EXPECT_EQ(ps.Sheet(i).number, i);
    }
}

}  // namespace
}  // namespace tech::test

namespace tech::test {
namespace {

TEST(BranchPass, BendPointsOfTheBoxAndTheVerticalSaddle) {
    struct Case {
        const char* what;
        const TechnologyVariant& variant;
        int k;
        int onA, onB;  // flagged outline vertices on edge A (y = 0) and edge B (y = 100)
        std::vector<double> apexX;
    } cases[] = {
        // Box, n = 1, k = 15: four apex fans of three lines; the apexes are
        // edge-B vertices 1, 6, 8 and 13.
        {"box", kBranchBox, 15, 12, 4, {120 * 1.0 / 14, 120 * 6.0 / 14, 120 * 8.0 / 14, 120 * 13.0 / 14}},
        // Vertical saddle, n = 1, k = 9: two fans of 2m + 2 lines.
        {"vertical saddle", kBranchVerticalSaddle, 9, 8, 8, {}},
    };
    for (const Case& c : cases) {
        Options o(kBranchOptionMap);
        o.Choice(kBendLineSwitch, 1).Choice(kBendLineOutput, 2).Int(kBendLineCount, 1);
        PartSheet ps(c.k, 0);
        ps.Run(c.variant, o);
        const fw::TechSheet& s = ps.Sheet();
        int onA = 0;
        std::vector<double> onB;
        for (int i = 0; i + 1 < s.outline.count; ++i) {
            const fw::ContourVertex& v = s.outline.items[i];
            if (!(v.flags & fw::kVertexBendStop)) continue;
            if (std::abs(v.y) < 1e-9) ++onA;
            if (std::abs(v.y - 100) < 1e-9) onB.push_back(120 - v.x);  // edge B runs back
        }
        EXPECT_EQ(onA, c.onA) << c.what;
        EXPECT_EQ(int(onB.size()), c.onB) << c.what;
        if (c.apexX.empty()) continue;
        std::sort(onB.begin(), onB.end());
        for (size_t i = 0; i < c.apexX.size() && i < onB.size(); ++i)
            EXPECT_NEAR(onB[i], c.apexX[i], 1e-9) << c.what;
    }
}

}  // namespace
}  // namespace tech::test
