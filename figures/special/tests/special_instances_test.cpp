// The technology passes of the special forms, on the figures' own
// developments: the dished head's gores, the three-part form's side pieces
// and band, the helical flight's ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "extents.h"
#include "model_fixtures.h"
#include "parallel.h"
#include "special_fixture.h"
#include "special_variants.h"
#include "variants.h"
#include "figures/technology/tests/tech_fixture.h"

namespace tech::test {

using namespace fig::special;
namespace {

using fig::test::Input;

constexpr TechnologyVariant kHead = WithCallback(kDishedHeadPass, &fig::special::Plugin<fig::special::k090000>::BendLineContours);
using Part = fig::special::Plugin<fig::special::k091100>;
constexpr TechnologyVariant kPart = WithCallback(kThreePartPass, &Part::BendLineContours);
using Flight = fig::special::Plugin<fig::special::k092000>;
constexpr TechnologyVariant kFlight = WithCallback(kFlightPass, &Flight::BendLineContours);

// Sets a slot of the variant's map in the figure's option list.
struct Slots {
    Input& input;
    const OptionMap& map;
    fw::OptionRecord& At(Slot s) { return input.options[size_t(map.index[s])]; }
    Slots& Choice(Slot s, int c) { return At(s).choiceIndex = c, *this; }
    Slots& Int(Slot s, int v) { return At(s).intValue = v, *this; }
    Slots& Value(Slot s, double v) { return At(s).value = v, *this; }
};

// Runs the plane geometry and the pass.
struct Calc {
    Results r;
    Calc(Input& input, int (*plane)(fw::CalcInput*, fw::PlaneResult*), const TechnologyVariant& v) {
        plane(&input.in, &r.plane);
        RunPlaneTechnology(v, &input.in, &r.plane, &r.tech);
    }
    const fw::TechSheet& sheet(int i) const { return r.tech.sheets.items[i]; }
};

// The closed cut contour of a sheet, which the chaining makes its outline;
// null when the sheet has any other cut contour.
const fw::List<fw::ContourVertex>* Cut(const fw::TechSheet& s) {
    if (CountKind(s.contours, 1) != 0 || s.kind != 1 || !Closed(s.outline)) return nullptr;
    return &s.outline;
}

const fw::AnnotationGroup* GroupOfClass(const fw::TechSheet& s, int cls) {
    for (int i = 0; i < s.annotationGroups.count; ++i)
        if (s.annotationGroups.items[i].elementClass == cls) return &s.annotationGroups.items[i];
    return nullptr;
}

// ---- dished head -----------------------------------------------------------------

Input HeadInput() {
    fig::test::HeadValues v;
    v.n = 6;
    Input input = fig::test::MakeHeadInput(v);  // crown 5, knuckle 3 divisions
    Slots{input, kHead.options}.Value(kTolerance, 0.01).Value(kLeadInLength, 3).Value(kLeadOutLength, 4);
    return input;
}

TEST(DishedHeadPass, OneCutContourPerGoreInItsOwnGroupAndLeadsKept) {
    Input input = HeadInput();
    input.OuterSurface(1);
    Calc run(input, &fig::special::Plugin<fig::special::k090000>::Plane, kHead);
    ASSERT_EQ(run.r.tech.sheets.count, 6);
    EXPECT_EQ(run.r.tech.surface, 1);
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE(s);
        const fw::TechSheet& sheet = run.sheet(s);
        EXPECT_EQ(sheet.group, s + 1);
        EXPECT_EQ(sheet.elementClass, 1);
        ASSERT_NE(Cut(sheet), nullptr);
        // The cut spans the developed gore, laid out where the geometry put it.
        const Box cut = BoxOf(*Cut(sheet));
        const fw::PlaneSheet& gore = run.r.plane.sheets.items[s];
        EXPECT_NEAR(cut.minX, fw::GetPlaneSheetMinX(&gore), 1e-6);
        EXPECT_NEAR(cut.maxY, fw::GetPlaneSheetMaxY(&gore), 1e-6);
        EXPECT_EQ(sheet.annotationGroups.count, 0);
    }
    // No lead switch in this map: the lengths are used as entered.
    EXPECT_EQ(input.options[28].value, 3);
    EXPECT_EQ(input.options[30].value, 4);
}

// The knuckle fan gives its m2 interior lines and both end lines, the crown
// fan its m interior ones; the values come from the gore callback, the
// lines end on the developed edges even with allowances.
TEST(DishedHeadPass, TwoFansWithCountsOfTheirOwn) {
    struct Case {
        int crown, knuckle;
    } cases[] = {{3, 1}, {0, 0}, {4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("crown " + std::to_string(c.crown) + " knuckle " + std::to_string(c.knuckle));
        double lengths[2][16] = {};
        for (int allowance : {0, 1}) {
            Input input = HeadInput();
            Slots{input, kHead.options}
                .Choice(kBendLineSwitch, 1)
                .Int(kBendLineCount, c.crown)
                .Int(kKnuckleBendLineCount, c.knuckle)
                .Value(kBendLineGapA, 0)
                .Choice(kEdgeAllowanceSwitch, allowance)
                .Value(kEdgeAllowanceA, 10);
            Calc run(input, &fig::special::Plugin<fig::special::k090000>::Plane, kHead);
            const fw::AnnotationGroup* lines = GroupOfClass(run.sheet(0), fw::kClassBendLines);
            ASSERT_NE(lines, nullptr);
            const int count = c.knuckle + 2 + c.crown;
            ASSERT_EQ(lines->lines.count, count);
            EXPECT_EQ(lines->kind, 3);
            for (int i = 0; i < count; ++i) {
                const fw::LineRecord& l = lines->lines.items[i];
                EXPECT_GT(l.value, 0) << i;
                EXPECT_LT(l.value, 180) << i;
                lengths[allowance][i] = std::hypot(l.end.x - l.start.x, l.end.y - l.start.y);
                if (allowance) {
                    EXPECT_NEAR(lengths[1][i], lengths[0][i], 1e-9) << i;
                }
            }
            // Knuckle lines first: longest at the rim, shortening towards the apex.
            for (int i = 1; i < count; ++i) EXPECT_LT(lengths[allowance][i], lengths[allowance][i - 1]) << i;
        }
    }
}

// Bend points go into the cut edges: the allowance edges when there are.
TEST(DishedHeadPass, BendPointsOnTheCutEdges) {
    for (int allowance : {0, 1}) {
        SCOPED_TRACE(allowance);
        Input input = HeadInput();
        Slots{input, kHead.options}
            .Choice(kBendLineSwitch, 1)
            .Choice(kBendLineOutput, 2)
            .Int(kBendLineCount, 3)
            .Int(kKnuckleBendLineCount, 1)
            .Choice(kEdgeAllowanceSwitch, allowance)
            .Value(kEdgeAllowanceA, 10);
        Calc run(input, &fig::special::Plugin<fig::special::k090000>::Plane, kHead);
        const fw::List<fw::ContourVertex>* cut = Cut(run.sheet(0));
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(CountFlagged(*cut, fw::kVertexBendStop), 2 * (3 + 1 + 2));
    }
}

// A flange on seam 2 (the rim end) only, with its seam line; nothing with
// the switch off, whatever the type.
TEST(DishedHeadPass, FlangeOnTheRimSeamOnly) {
    struct Case {
        int on, type;
        int seamLines, dashedParts;
    } cases[] = {{1, 0, 1, 0}, {1, 2, 0, 1}, {0, 2, 0, 0}, {1, 3, 0, 0}};
    Input plain = HeadInput();
    Calc base(plain, &fig::special::Plugin<fig::special::k090000>::Plane, kHead);
    const Box gore = BoxOf(*Cut(base.sheet(0)));
    for (const Case& c : cases) {
        SCOPED_TRACE("on " + std::to_string(c.on) + " type " + std::to_string(c.type));
        Input input = HeadInput();
        Slots{input, kHead.options}
            .Choice(kSeamFlangeSwitch, c.on)
            .Choice(kSeamFlangeType, c.type)
            .Value(kSeamFlangeWidth2, 12)
            .Value(kSeamLineGapA, 0)
            .Value(kBridgeDashLength, 20)
            .Value(kBridgeLength, 2);
        Calc run(input, &fig::special::Plugin<fig::special::k090000>::Plane, kHead);
        const fw::TechSheet& sheet = run.sheet(0);
        const fw::List<fw::ContourVertex>* cut = Cut(sheet);
        ASSERT_NE(cut, nullptr);
        const Box box = BoxOf(*cut);
        // Gore 0 is not turned: its rim end is its lowest cross-line.
        EXPECT_NEAR(box.maxY, gore.maxY, 1e-6) << "nothing at the apex";
        EXPECT_NEAR(box.minY, gore.minY - (c.on ? 12 : 0), 1e-6);
        const fw::AnnotationGroup* seam = GroupOfClass(sheet, 2);
        EXPECT_EQ(seam ? seam->lines.count : 0, c.seamLines);
        EXPECT_EQ(sheet.parts.count, c.dashedParts);
    }
}

// Allowances on both edges of one width; the edge lines stay for every
// kind, the dashed ones as bridged cuts with the leads as entered.
TEST(DishedHeadPass, AllowancesOnBothEdgesWithTheirLines) {
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        Input input = HeadInput();
        Slots{input, kHead.options}
            .Choice(kEdgeAllowanceSwitch, 1)
            .Choice(kEdgeAllowanceLineKind, kind)
            .Value(kEdgeAllowanceA, 10)
            .Value(kBridgeDashLength, 30)
            .Value(kBridgeLength, 3);
        Calc run(input, &fig::special::Plugin<fig::special::k090000>::Plane, kHead);
        const fw::TechSheet& sheet = run.sheet(0);
        const fw::List<fw::ContourVertex>* cut = Cut(sheet);
        ASSERT_NE(cut, nullptr);
        // Both slanted edges move out by up to the width.
        const Box box = BoxOf(*cut);
        const fw::PlaneSheet& gore = run.r.plane.sheets.items[0];
        const double grown = (box.maxX - box.minX) - (fw::GetPlaneSheetMaxX(&gore) - fw::GetPlaneSheetMinX(&gore));
        EXPECT_GT(grown, 10);
        EXPECT_LE(grown, 20 + 1e-6);
        if (kind < 2) {
            // Both edges, joined at the apex.
            int vertices = 0;
            for (int i = 0; i < sheet.contours.count; ++i)
                if (sheet.contours.items[i].kind == (kind == 0 ? 3 : 2)) vertices += sheet.contours.items[i].vertices.count;
            EXPECT_EQ(vertices, 2 * (5 + 3 + 2) - 1);
            EXPECT_EQ(sheet.parts.count, 0);
        } else {
            ASSERT_EQ(sheet.parts.count, 2);
            const fw::TechPart& part = sheet.parts.items[0];
            ASSERT_GT(part.contours.count, 1);
            // Lead-in and lead-out points before and after each dash.
            const fw::Contour& dash = part.contours.items[0];
            EXPECT_EQ(dash.vertices.items[1].flags & fw::kVertexLeadIn, fw::kVertexLeadIn);
        }
    }
}

// A head of many gores is worked on by several threads at once (its sheets'
// technology steps, its bodies): with every step on, each result is the one
// a single run makes, to the last bit.
TEST(DishedHeadPass, ManyGoresOnSeveralThreadsAsInOneRun) {
    using Head = fig::special::Plugin<fig::special::k090000>;
    fig::test::HeadValues v;
    v.n = 600;  // sheets in ranges of at least 64, bodies of at least 256
    Input input = fig::test::MakeHeadInput(v);
    Slots{input, kHead.options}
        .Value(kTolerance, 0.01)
        .Choice(kBendLineSwitch, 1)
        .Int(kBendLineCount, 3)
        .Int(kKnuckleBendLineCount, 2)
        .Choice(kEdgeAllowanceSwitch, 1)
        .Choice(kEdgeAllowanceLineKind, 2)  // dashed: bridged cuts, the last step
        .Value(kEdgeAllowanceA, 10)
        .Value(kBridgeDashLength, 30)
        .Value(kBridgeLength, 3);
    struct Texts {
        std::string plane, tech, space;
    };
    auto run = [&](int threads) {
        fw::SetMostThreads(threads);
        Calc calc(input, &Head::Plane, kHead);
        fw::SpaceResult space{};
        Head::Space(&input.in, &space);
        EXPECT_EQ(calc.r.tech.sheets.count, v.n);
        EXPECT_EQ(space.bodies.count, v.n);
        Texts t{fw::testing::ExactText(calc.r.plane), fw::testing::ExactText(calc.r.tech),
                fw::testing::ExactText(space)};
        fw::FreeSpaceResult(&space);
        fw::SetMostThreads(0);
        return t;
    };
    const Texts one = run(1), several = run(8);
    EXPECT_TRUE(several.plane == one.plane);
    EXPECT_TRUE(several.tech == one.tech);
    EXPECT_TRUE(several.space == one.space);
    EXPECT_NE(one.tech.find("line"), std::string::npos);  // the bend lines are there
}

// ---- three-part form -----------------------------------------------------------------

Input PartInput() {
    Input input = fig::test::MakeThreePartInput(fig::special::k091100);  // Divisions 2
    Slots{input, kPart.options}.Value(kTolerance, 0.01);
    return input;
}

TEST(ThreePartPass, SidePiecesFirstAsOneGroupThenTheBand) {
    Input input = PartInput();
    Calc run(input, &Part::Plane, kPart);
    ASSERT_EQ(run.r.tech.sheets.count, 3);
    const int groups[] = {1, 1, 3}, numbers[] = {0, 1, 0};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(run.sheet(s).group, groups[s]);
        EXPECT_EQ(run.sheet(s).number, numbers[s]);
        const fw::List<fw::ContourVertex>* cut = Cut(run.sheet(s));
        ASSERT_NE(cut, nullptr);
        const Box box = BoxOf(*cut);
        const fw::PlaneSheet& developed = run.r.plane.sheets.items[s];
        EXPECT_NEAR(box.maxX - box.minX, fw::GetPlaneSheetMaxX(&developed) - fw::GetPlaneSheetMinX(&developed), 1e-6);
    }
    // Group 1 from x = 0, the band 4 % of the whole width after it; each
    // group centred on y = 0.
    const double width = fw::GetPlaneResultMaxX(&run.r.plane) - fw::GetPlaneResultMinX(&run.r.plane);
    EXPECT_NEAR(fw::GetSheetGroupMinY(&run.r.tech, 1) + fw::GetSheetGroupMaxY(&run.r.tech, 1), 0, 1e-6);
    EXPECT_NEAR(fw::GetSheetGroupMinY(&run.r.tech, 3) + fw::GetSheetGroupMaxY(&run.r.tech, 3), 0, 1e-6);
    EXPECT_NEAR(std::min(fw::GetTechSheetMinX(&run.sheet(0)), fw::GetTechSheetMinX(&run.sheet(1))), 0, 1e-6);
    EXPECT_NEAR(fw::GetTechSheetMinX(&run.sheet(2)), fw::GetSheetGroupMaxX(&run.r.tech, 1) + 0.04 * width, 1e-6);
    // The leads are cleared without their switch.
    EXPECT_EQ(input.options[30].value, 0);
}

// The strip along edge B of each side piece, the straight top edge: the cut
// runs round it, 2 widths longer; the edge under it is a line of the chosen
// kind, the dashed one bridged cuts.
TEST(ThreePartPass, SidePieceStrips) {
    Input plain = PartInput();
    Calc base(plain, &Part::Plane, kPart);
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        Input input = PartInput();
        Slots{input, kPart.options}
            .Choice(kSideFlangeSwitch, 1)
            .Choice(kSideFlangeLineKind, kind)
            .Value(kSideFlangeWidth, 15)
            .Value(kBridgeDashLength, 40)
            .Value(kBridgeLength, 4);
        Calc run(input, &Part::Plane, kPart);
        ASSERT_EQ(run.r.tech.sheets.count, 3);
        for (int s = 0; s < 2; ++s) {
            const fw::TechSheet& sheet = run.sheet(s);
            ASSERT_NE(Cut(sheet), nullptr) << s;
            EXPECT_NEAR(Length(*Cut(sheet)), Length(*Cut(base.sheet(s))) + 2 * 15, 1e-6) << s;
            if (kind < 2) {
                EXPECT_EQ(CountKind(sheet.contours, kind == 0 ? 3 : 2), 1) << s;
            } else {
                ASSERT_EQ(sheet.parts.count, 1) << s;
                EXPECT_GT(sheet.parts.items[0].contours.count, 1) << s;
            }
        }
        // The band has no strip.
        EXPECT_NE(Cut(run.sheet(2)), nullptr);
        EXPECT_EQ(run.sheet(2).contours.count, 0);
        EXPECT_EQ(run.sheet(2).parts.count, 0);
    }
}

// With no interior lines the band still bends at its two tangent points.
TEST(ThreePartPass, BandBendsAtTheTangentPoints) {
    for (int output : {0, 2}) {
        SCOPED_TRACE(output);
        Input input = PartInput();
        Slots{input, kPart.options}.Choice(kBendLineSwitch, 1).Choice(kBendLineOutput, output).Int(kBendLineCount, 0);
        Calc run(input, &Part::Plane, kPart);
        ASSERT_EQ(run.r.tech.sheets.count, 3);
        const fw::TechSheet& band = run.sheet(2);
        if (output == 0) {
            const fw::AnnotationGroup* lines = GroupOfClass(band, fw::kClassBendLines);
            ASSERT_NE(lines, nullptr);
            ASSERT_EQ(lines->lines.count, 2);
            // Both lines run along the band's length, as long as the band there.
            for (int i = 0; i < 2; ++i) {
                const fw::LineRecord& l = lines->lines.items[i];
                EXPECT_GT(l.value, 0);
                EXPECT_LT(l.value, 180);
            }
            EXPECT_EQ(GroupOfClass(run.sheet(0), fw::kClassBendLines), nullptr);
        } else {
            const fw::List<fw::ContourVertex>* cut = Cut(band);
            ASSERT_NE(cut, nullptr);
            EXPECT_EQ(CountFlagged(*cut, fw::kVertexBendStop), 4);
        }
    }
}

// With the division on, the band is replaced by its pieces; the side pieces
// stay, and the layout puts the pieces after them as the next group.
TEST(ThreePartPass, DivisionReplacesTheBandByItsPieces) {
    Input input = PartInput();
    Slots{input, kPart.options}.Choice(kDivisionSwitch, 1).Int(kDivisionRows, 1).Int(kDivisionPieces, 2)
        .Value(kDivisionGap, 20);
    Calc run(input, &Part::Plane, kPart);
    ASSERT_EQ(run.r.tech.sheets.count, 4);
    EXPECT_EQ(run.sheet(0).group, 1);
    EXPECT_EQ(run.sheet(1).group, 1);
    for (int s = 2; s < 4; ++s) {
        EXPECT_EQ(run.sheet(s).group, 3) << s;
        EXPECT_EQ(run.sheet(s).number, s - 2) << s;
        EXPECT_GT(fw::GetTechSheetMinX(&run.sheet(s)), fw::GetSheetGroupMaxX(&run.r.tech, 1)) << s;
    }
}

// ---- helical flight ---------------------------------------------------------------------

// One fan of m interior lines over the ring; the helicoid is the same all
// round, so every bend value is the same.
TEST(FlightPass, EqualBendValuesAllRound) {
    Input input = fig::test::MakeFlightInput(fig::special::k092000);
    Slots{input, kFlight.options}.Choice(kBendLineSwitch, 1).Int(kBendLineCount, 7);
    Calc run(input, &Flight::Plane, kFlight);
    ASSERT_EQ(run.r.tech.sheets.count, 1);
    const fw::AnnotationGroup* lines = GroupOfClass(run.sheet(0), fw::kClassBendLines);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->lines.count, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_GT(lines->lines.items[i].value, 0);
        EXPECT_NEAR(lines->lines.items[i].value, lines->lines.items[0].value, 1e-9) << i;
    }
    ASSERT_NE(Cut(run.sheet(0)), nullptr);
}

}  // namespace
}  // namespace tech::test
