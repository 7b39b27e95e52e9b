// The technology results of the twenty pipe plug-ins, loaded with their
// generated description files: for each pipe and each combination of
// technology options, the sheets, outlines, bend lines and bend points,
// edge and seam lines the pass gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "pipes_fixture.h"

namespace fig::test {

using namespace fig::pipes;
namespace {

enum class Field { kChoice, kInt, kValue };
struct Setting {
    int option;
    Field field;
    double value;
};

enum class Expect {
    kPlain,      // the cut outline only
    kPunch,      // a punch-marked bend-line group
    kPowder,     // a powder-marked bend-line group of short lines
    kPoints,     // bend points in the outline
    kNotches,    // V notches at the bend points
    kBlank,      // a blank with the development's lines in it
    kFlanges,    // seam flanges with their seam lines
    kAllowances, // each edge offset outward, the edges marked inside
};

struct TechCase {
    const char* name;
    std::vector<Setting> settings;
    Expect expect;
    int m;  // BendLineCount set by the case
};

const TechCase kCases[] = {
    {"Defaults", {}, Expect::kPlain, 0},
    {"PunchedBendLines", {{kBendSwitch, Field::kChoice, 1}, {kBendCount, Field::kInt, 3}}, Expect::kPunch, 3},
    {"PowderedShortBendLines",
     {{kBendSwitch, Field::kChoice, 1}, {kBendOutput, Field::kChoice, 1}, {kBendStyle, Field::kChoice, 1},
      {kBendCount, Field::kInt, 3}},
     Expect::kPowder, 3},
    {"BendPoints", {{kBendSwitch, Field::kChoice, 1}, {kBendOutput, Field::kChoice, 2}, {kBendCount, Field::kInt, 3}},
     Expect::kPoints, 3},
    {"BendPointNotches",
     {{kBendSwitch, Field::kChoice, 1}, {kBendOutput, Field::kChoice, 3}, {kBendCount, Field::kInt, 3}},
     Expect::kNotches, 3},
    // Only the end lines of each fan; the round pipe then has none.
    {"NoInteriorBendLines", {{kBendSwitch, Field::kChoice, 1}, {kBendCount, Field::kInt, 0}}, Expect::kPunch, 0},
    // The folded corners keep one line per corner whatever the count.
    {"ManyBendLines", {{kBendSwitch, Field::kChoice, 1}, {kBendCount, Field::kInt, 7}}, Expect::kPunch, 7},
    // Laid out from the outer face: no bend lines and no bend points.
    {"OuterFace", {{kOuterSurface, Field::kChoice, 1}, {kBendSwitch, Field::kChoice, 1}, {kBendCount, Field::kInt, 3}},
     Expect::kPlain, 3},
    {"Blank",
     {{kBlankSwitch, Field::kChoice, 1}, {kBlankSide, Field::kValue, 5}, {kBlankMarginA, Field::kValue, 10},
      {kBlankMarginB, Field::kValue, 20}},
     Expect::kBlank, 0},
    {"SeamFlanges",
     {{kFlangeSwitch, Field::kChoice, 1}, {kFlangeWidth1, Field::kValue, 10}, {kFlangeWidth2, Field::kValue, 15}},
     Expect::kFlanges, 0},
    {"EdgeAllowances",
     {{kAllowanceSwitch, Field::kChoice, 1}, {kAllowanceType, Field::kChoice, 1}, {kAllowanceA, Field::kValue, 10},
      {kAllowanceB, Field::kValue, 20}},
     Expect::kAllowances, 0},
};

void PrintTo(const TechCase& c, std::ostream* os) { *os << c.name; }

constexpr double kTol = 1e-6;

// The bend values of a pipe whose generators run along its axis (all but
// the offset ends) and whose section turns in equal steps: each corner or
// half circle is divided into m + 1 equal angles, a line on a tangent point
// between a flat side and an arc turns half a step.  Empty where the section
// has no such law (folded corners, ellipses, offset ends).
std::vector<double> AxialBendValues(const PipeFigure& f, int m) {
    std::vector<double> v;
    if (f.ends == Ends::kOffset) return v;
    const double step = f.section == Section::kOblong ? 180.0 / (m + 1) : 90.0 / (m + 1);
    const int fans = f.section == Section::kOblong ? 2 : 4;
    switch (f.section) {
    case Section::kRound:
        v.assign(size_t(m), 180 - 360.0 / (m + 1));
        break;
    case Section::kRectRadius:
    case Section::kOblong:
        for (int fan = 0; fan < fans; ++fan) {
            v.push_back(180 - step / 2);
            for (int i = 0; i < m; ++i) v.push_back(180 - step);
            v.push_back(180 - step / 2);
        }
        break;
    default:
        break;
    }
    std::sort(v.begin(), v.end());
    return v;
}

int CountFlagged(const fw::List<fw::ContourVertex>& chain, int flag) {
    int n = 0;
    for (int i = 0; i + 1 < chain.count; ++i) n += (chain.items[i].flags & flag) != 0;
    return n;
}

bool Closed(const fw::List<fw::ContourVertex>& chain) {
    if (chain.count < 4) return false;
    const fw::ContourVertex &a = chain.items[0], &b = chain.items[chain.count - 1];
    return std::hypot(a.x - b.x, a.y - b.y) < kTol;
}

void ExpectBox(const Box& got, const Box& want, double tol) {
    EXPECT_NEAR(got.minX, want.minX, tol);
    EXPECT_NEAR(got.minY, want.minY, tol);
    EXPECT_NEAR(got.maxX, want.maxX, tol);
    EXPECT_NEAR(got.maxY, want.maxY, tol);
}

class PipeTechnology : public ::testing::TestWithParam<std::tuple<const PipeFigure*, TechCase>> {};

TEST_P(PipeTechnology, YieldsTheElementsOfItsVariant) {
    const PipeFigure& f = *std::get<0>(GetParam());
    const TechCase& c = std::get<1>(GetParam());
    const PipeVariant variant = VariantOf(f);
    PipeCalculation calc(f);
    ASSERT_NO_FATAL_FAILURE(calc.Load());
    for (const Setting& s : c.settings) {
        fw::OptionRecord& o = calc.Option(s.option);
        if (s.field == Field::kChoice) o.choiceIndex = int(s.value);
        if (s.field == Field::kInt) o.intValue = int(s.value);
        if (s.field == Field::kValue) o.value = s.value;
    }
    ASSERT_NO_FATAL_FAILURE(calc.Calculate());

    const fw::TechResult& tech = calc.tech;
    EXPECT_EQ(tech.surface, calc.Option(kOuterSurface).choiceIndex);
    ASSERT_EQ(tech.sheets.count, 1);
    const fw::TechSheet& sheet = tech.sheets.items[0];
    EXPECT_EQ(sheet.elementClass, fw::kClassOuterCut);
    EXPECT_EQ(sheet.kind, fw::kKindCut);
    EXPECT_EQ(sheet.goodSide, fw::kGoodSideRight);  // a closed outer cut runs clockwise
    EXPECT_EQ(sheet.group, 1);
    EXPECT_EQ(sheet.parts.count, 0);
    ASSERT_TRUE(Closed(sheet.outline)) << sheet.outline.count << " vertices";

    // The cut contour is simplified within the contour tolerance, so its
    // extents match the developed outline's within that tolerance.
    const double t = std::max(calc.Option(kTolerance).value, 1e-4);
    const Box developed = calc.DevelopedBox();
    const Box outline = BoxOf(sheet.outline);
    const int lines = BendLineTotal(variant, c.m);
    const bool bendGroup = (c.expect == Expect::kPunch || c.expect == Expect::kPowder) && lines > 0;

    // Bend points only where asked for; notches leave no flag behind.
    EXPECT_EQ(CountFlagged(sheet.outline, fw::kVertexBendStop), c.expect == Expect::kPoints ? 2 * lines : 0);
    // Each bend point carries its line's direction, except on the tight arcs
    // of folded corners, where the simplification merges arc vertices into
    // one and drops their directions.
    if (c.expect == Expect::kPoints && variant != PipeVariant::kRectFolded) {
        for (int i = 0; i + 1 < sheet.outline.count; ++i) {
            const fw::ContourVertex& v = sheet.outline.items[i];
            if (v.flags & fw::kVertexBendStop) {
                EXPECT_GT(std::hypot(v.aux1, v.aux2), 1.0) << "bend point " << i << " at (" << v.x << ", " << v.y << ") has no direction";
            }
        }
    }

    switch (c.expect) {
    case Expect::kBlank: {
        // The blank is aligned with the seams, which run along x: edge B
        // (the first end) lies at the small x.
        ExpectBox(outline, {developed.minX - 20, developed.minY - 5, developed.maxX + 10, developed.maxY + 5}, t);
        // The development's own outline is marked inside it.
        Box marked;
        int markedContours = 0;
        for (int i = 0; i < sheet.contours.count; ++i) {
            const fw::Contour& k = sheet.contours.items[i];
            if (k.elementClass != fw::kClassEdgeSeamLines) continue;
            EXPECT_EQ(k.kind, fw::kKindPunch);
            ++markedContours;
            for (int j = 0; j < k.vertices.count; ++j) marked.Add(k.vertices.items[j].x, k.vertices.items[j].y);
        }
        EXPECT_GE(markedContours, 1);
        ExpectBox(marked, developed, t);
        EXPECT_EQ(sheet.annotationGroups.count, 0);
        break;
    }
    case Expect::kFlanges: {
        // One flange on each seam, across the seams' direction.
        EXPECT_NEAR(outline.minX, developed.minX, t);
        EXPECT_NEAR(outline.maxX, developed.maxX, t);
        EXPECT_NEAR(outline.maxY - outline.minY, developed.maxY - developed.minY + 25, 2 * t);
        ASSERT_EQ(sheet.annotationGroups.count, 2);
        for (int i = 0; i < 2; ++i) {
            const fw::AnnotationGroup& g = sheet.annotationGroups.items[i];
            EXPECT_EQ(g.elementClass, fw::kClassEdgeSeamLines);
            EXPECT_EQ(g.kind, fw::kKindPunch);
            EXPECT_EQ(g.lines.count, 1);
        }
        EXPECT_EQ(sheet.contours.count, 0);
        break;
    }
    case Expect::kAllowances: {
        // Square ends: the allowances widen the development across its
        // edges only, edge B (the first end) lying at the small x.
        if (f.ends == Ends::kSquare) {
            ExpectBox(outline, {developed.minX - 20, developed.minY, developed.maxX + 10, developed.maxY}, t);
        } else {
            EXPECT_LE(outline.minX, developed.minX - 20 + t);
            EXPECT_GE(outline.maxX, developed.maxX + 10 - t);
        }
        // Both developed edges are marked inside the allowances.
        ASSERT_EQ(sheet.contours.count, 2);
        Box marked;
        for (int i = 0; i < 2; ++i) {
            const fw::Contour& k = sheet.contours.items[i];
            EXPECT_EQ(k.elementClass, fw::kClassEdgeSeamLines);
            EXPECT_EQ(k.kind, fw::kKindPunch);
            for (int j = 0; j < k.vertices.count; ++j) marked.Add(k.vertices.items[j].x, k.vertices.items[j].y);
        }
        ExpectBox(marked, developed, t);
        EXPECT_EQ(sheet.annotationGroups.count, 0);
        break;
    }
    case Expect::kNotches:
        // The notches cut into the outline, also at its extremes.
        EXPECT_GE(outline.minX, developed.minX - t);
        EXPECT_GE(outline.minY, developed.minY - t);
        EXPECT_LE(outline.maxX, developed.maxX + t);
        EXPECT_LE(outline.maxY, developed.maxY + t);
        EXPECT_EQ(sheet.contours.count, 0);
        EXPECT_EQ(sheet.annotationGroups.count, 0);
        break;
    default:
        ExpectBox(outline, developed, t);
        EXPECT_EQ(sheet.contours.count, 0);
        ASSERT_EQ(sheet.annotationGroups.count, bendGroup ? 1 : 0);
        break;
    }
    if (!bendGroup) return;

    const fw::AnnotationGroup& group = sheet.annotationGroups.items[0];
    EXPECT_EQ(group.elementClass, fw::kClassBendLines);
    EXPECT_EQ(group.kind, c.expect == Expect::kPowder ? fw::kKindPowder : fw::kKindPunch);
    EXPECT_EQ(group.goodSide, fw::kGoodSideFree);
    // Short lines: two stubs per bend line, both with its value.
    const int records = c.expect == Expect::kPowder ? 2 * lines : lines;
    ASSERT_EQ(group.lines.count, records);
    std::vector<double> values;
    for (int i = 0; i < group.lines.count; ++i) {
        const fw::LineRecord& r = group.lines.items[i];
        values.push_back(r.value);
        for (const fw::ContourVertex* e : {&r.start, &r.end}) {
            EXPECT_GE(e->x, developed.minX - kTol);
            EXPECT_LE(e->x, developed.maxX + kTol);
            EXPECT_GE(e->y, developed.minY - kTol);
            EXPECT_LE(e->y, developed.maxY + kTol);
        }
    }
    std::sort(values.begin(), values.end());
    if (c.expect == Expect::kPowder) {
        std::vector<double> once;
        for (size_t i = 0; i < values.size(); i += 2) {
            EXPECT_NEAR(values[i], values[i + 1], kTol);
            once.push_back(values[i]);
        }
        values = once;
    }
    for (double v : values) {
        EXPECT_GT(v, 0);
        EXPECT_LT(v, 180);
    }
    const std::vector<double> axial = AxialBendValues(f, c.m);
    if (!axial.empty()) {
        ASSERT_EQ(values.size(), axial.size());
        for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], axial[i], 1e-6) << i;
    }
    // Where every turn of the section lies on a bend line, the turns add up
    // to a full turn: flat sides between the corners or half circles.
    const double turn = std::accumulate(values.begin(), values.end(), 0.0,
                                        [](double sum, double v) { return sum + (180 - v); });
    if (variant == PipeVariant::kRectCorner || variant == PipeVariant::kOblong) {
        EXPECT_NEAR(turn, 360, 1e-6);
    } else if (variant == PipeVariant::kRectFolded) {
        EXPECT_NEAR(turn, 360, 1.0);  // the seam's side middle is a little off the corner line
    } else {
        EXPECT_LT(turn, 360);  // the seam generator carries no line
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<const PipeFigure*, TechCase>>& info) {
    return std::string("calc") + std::get<0>(info.param)->code + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Pipes, PipeTechnology,
                         ::testing::Combine(::testing::ValuesIn(kFigures), ::testing::ValuesIn(kCases)),
                         CaseName);

// A division value of 0 or below counts as 1: the same edges, fans and
// bend lines as with 1.
class PipeOptions : public ::testing::TestWithParam<const PipeFigure*> {};

TEST_P(PipeOptions, ValuesBelowOneCountAsOne) {
    auto result = [&](int divisions) {
        PipeCalculation calc(*GetParam());
        calc.Load();
        calc.Option(kDivisions).intValue = divisions;
        calc.Option(kBendSwitch).choiceIndex = 1;
        calc.Option(kBendCount).intValue = 2;
        calc.Calculate();
        std::vector<double> coords;
        for (int s = 0; s < calc.tech.sheets.count; ++s) {
            const fw::TechSheet& sheet = calc.tech.sheets.items[s];
            for (int i = 0; i < sheet.outline.count; ++i)
                coords.insert(coords.end(), {sheet.outline.items[i].x, sheet.outline.items[i].y});
            for (int g = 0; g < sheet.annotationGroups.count; ++g) {
                const fw::AnnotationGroup& group = sheet.annotationGroups.items[g];
                for (int i = 0; i < group.lines.count; ++i) {
                    const fw::LineRecord& r = group.lines.items[i];
                    coords.insert(coords.end(), {r.value, r.start.x, r.start.y, r.end.x, r.end.y});
                }
            }
        }
        return coords;
    };
    const std::vector<double> one = result(1);
    EXPECT_GT(one.size(), 8u);
    for (int divisions : {0, -3}) {
        const std::vector<double> other = result(divisions);
        ASSERT_EQ(other.size(), one.size()) << divisions;
        for (size_t i = 0; i < one.size(); ++i) EXPECT_NEAR(other[i], one[i], 1e-9) << divisions;
    }
}

// Notches replace bend points by V notches of three vertices; a notch may
// take in a neighbouring bend point closer than the notch width.
TEST_P(PipeOptions, NotchesReplaceBendPoints) {
    auto outlineCount = [&](int output) {
        PipeCalculation calc(*GetParam());
        calc.Load();
        calc.Option(kBendSwitch).choiceIndex = 1;
        calc.Option(kBendCount).intValue = 3;
        calc.Option(kBendOutput).choiceIndex = output;
        calc.Calculate();
        return calc.tech.sheets.count == 1 ? calc.tech.sheets.items[0].outline.count : -1;
    };
    const int points = outlineCount(2), notched = outlineCount(3);
    const int lines = BendLineTotal(VariantOf(*GetParam()), 3);
    EXPECT_GT(notched, points + 2 * lines);
    EXPECT_LE(notched, points + 2 * 2 * lines);
}

double Area(const fw::List<fw::ContourVertex>& chain) {
    double a = 0;
    for (int i = 0; i + 1 < chain.count; ++i)
        a += chain.items[i].x * chain.items[i + 1].y - chain.items[i + 1].x * chain.items[i].y;
    return std::fabs(a) / 2;
}

// One row of two pieces replaces the sheet: two closed sheets numbered from
// the source's number, which between them hold the whole development.
TEST_P(PipeOptions, DivisionReplacesTheSheetByItsPieces) {
    PipeCalculation calc(*GetParam());
    ASSERT_NO_FATAL_FAILURE(calc.Load());
    calc.Option(kDivisionSwitch).choiceIndex = 1;
    calc.Option(kDivisionRows).intValue = 1;
    calc.Option(kDivisionPieces).intValue = 2;
    ASSERT_NO_FATAL_FAILURE(calc.Calculate());
    ASSERT_EQ(calc.tech.sheets.count, 2);
    double area = 0;
    for (int s = 0; s < 2; ++s) {
        const fw::TechSheet& piece = calc.tech.sheets.items[s];
        EXPECT_EQ(piece.number, s);
        EXPECT_EQ(piece.group, 1);
        EXPECT_EQ(piece.kind, fw::kKindCut);
        EXPECT_TRUE(Closed(piece.outline));
        area += Area(piece.outline);
    }
    std::vector<fw::ContourVertex> developed;
    const fw::PlaneSheet& sheet = calc.plane.sheets.items[0];
    for (int i = 0; i < sheet.outline.count; ++i) {
        fw::ContourVertex v{};
        v.x = sheet.outline.items[i].x;
        v.y = sheet.outline.items[i].y;
        developed.push_back(v);
    }
    const double whole = Area({int32_t(developed.size()), developed.data()});
    EXPECT_NEAR(area, whole, 1e-3 * whole);
}

INSTANTIATE_TEST_SUITE_P(Pipes, PipeOptions, ::testing::ValuesIn(kFigures), PipeName);

// A value the check refuses is not calculated: a length of 1e41 over many
// divisions once ran the technology pass for most of a minute before its
// result was found not finite.  Plane, technology and space deliver the
// empty result at once; a watchdog far above that ends the test.
TEST(PipeRefusedValues, AreNotCalculated) {
    PipeCalculation calc(k001000);
    ASSERT_NO_FATAL_FAILURE(calc.Load());
    int length = -1;
    for (int k = 0; k < calc.input.parameterCount; ++k)
        if (Utf8(calc.input.parameters[k].name) == "Length") length = k;
    ASSERT_GE(length, 0);
    calc.input.parameters[length].value = 1e41;
    calc.Option(kDivisions).intValue = 44975;
    std::unique_ptr<Plugin> plugin;
    PluginExports ex;
    ASSERT_NO_FATAL_FAILURE(LoadPlugin(calc.input, plugin, ex));
    EXPECT_EQ(ex.check(&calc.input), 0);
    fw::PlaneResult plane{};
    fw::TechResult tech{};
    fw::SpaceResult space{};
    auto run = std::async(std::launch::async, [&] {
        ex.plane(&calc.input, &plane);
        ex.tech(&calc.input, &plane, &tech);
        ex.space(&calc.input, &space);
    });
    if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        std::fprintf(stderr, "the refused values are still being calculated after 20 s\n");
        std::_Exit(1);
    }
    EXPECT_EQ(plane.sheets.count, 0);
    EXPECT_EQ(tech.sheets.count, 0);
    EXPECT_EQ(space.bodies.count, 0);
    ex.release(&space, nullptr, &plane, &tech);
}

}  // namespace
}  // namespace fig::test
