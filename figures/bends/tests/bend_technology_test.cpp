// The technology passes of the bends and offsets: the bend values by
// formula, the reducing bend's bend-line contours, and the two layouts'
// passes through a plug-in's binding (cut curves of the one sheet, joint
// marks on the single pieces' edges, the layout again only when enlarged).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bend_fixture.h"
#include "bends.h"
#include "extents.h"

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

// ---- the passes through the offsets' binding ---------------------------------------------

using Offset = Plugin<k080000>;

// An offset's calculation input with technology options set by slot.
struct PassInput {
    Input input = MakeInput(k080000);
    PassInput& Set(tech::Slot slot, double v) {
        fw::OptionRecord& o = input.options[size_t(kBendOptionMap.index[slot])];
        o.value = v, o.intValue = int(v), o.choiceIndex = int(v);
        return *this;
    }
    PassInput& CutLine(int choice) {
        input.options[kOptionCutCurveLineKind].choiceIndex = choice;
        return *this;
    }
    PassInput& OneSheet() {
        input.Choice(k080000.at.layout, 1);
        return *this;
    }
};

struct PassRun {
    fig::test::Results r;
    int result = -1;
    explicit PassRun(PassInput p) {
        p.input.Divisions(4);
        EXPECT_EQ(Offset::Plane(&p.input.in, &r.plane), 0);
        result = Offset::Technology(&p.input.in, &r.plane, &r.tech);
    }
    const fw::TechSheet& sheet(int i) const { return r.tech.sheets.items[i]; }
    int sheets() const { return r.tech.sheets.count; }
    // Mark lines (class 5) of a sheet, and their kind (0 for none).
    int Marks(int s, int32_t* kind = nullptr) const {
        int n = 0;
        const fw::TechSheet& t = sheet(s);
        for (int g = 0; g < t.annotationGroups.count; ++g)
            if (t.annotationGroups.items[g].elementClass == fw::kClassMarks) {
                n += t.annotationGroups.items[g].lines.count;
                if (kind) *kind = t.annotationGroups.items[g].kind;
            }
        return n;
    }
    int AllMarks() const {
        int n = 0;
        for (int s = 0; s < sheets(); ++s) n += Marks(s);
        return n;
    }
};

TEST(PipePiecePasses, SinglePiecesKeepTheirPlacesUnlessEnlarged) {
    struct Case {
        const char* why;
        tech::Slot slot;  // switched on; kOuterSurface stands for none
        int result;
    };
    for (const Case c : {Case{"nothing enlarges them", tech::kOuterSurface, 1}, Case{"blank", tech::kBlankSwitch, 0},
                         Case{"edge allowance", tech::kEdgeAllowanceSwitch, 0},
                         Case{"division", tech::kDivisionSwitch, 0}}) {
        SCOPED_TRACE(c.why);
        PassInput p;
        if (c.slot != tech::kOuterSurface) p.Set(c.slot, 1);
        PassRun run(p);
        EXPECT_EQ(run.result, c.result);
        ASSERT_GE(run.sheets(), 3);
        // Each piece is a group of its own, the groups in piece order.
        for (int s = 0; s < 3; ++s) EXPECT_EQ(run.sheet(s).group, s + 1);
        // Unmoved, the middle piece keeps its developed outline's places;
        // laid out again, every group has its lowest point on y = 0.
        const fw::TechSheet& middle = run.sheet(1);
        const fw::List<fw::Point2>& developed = run.r.plane.sheets.items[1].outline;
        double lowTech = 1e30, lowPlane = 1e30;
        for (int i = 0; i < middle.outline.count; ++i) lowTech = std::min(lowTech, middle.outline.items[i].y);
        for (int i = 0; i < developed.count; ++i) lowPlane = std::min(lowPlane, developed.items[i].y);
        if (c.result == 1) {
            EXPECT_NEAR(lowTech, lowPlane, 1e-9);
        }
        for (int s = 0; s < 3 && c.result == 0; ++s) {
            double low = 1e30;
            for (int i = 0; i < run.sheet(s).outline.count; ++i) low = std::min(low, run.sheet(s).outline.items[i].y);
            EXPECT_NEAR(low, 0, 1e-9) << s;
        }
    }
}

TEST(PipePiecePasses, JointMarksOnTheSinglePiecesEdges) {
    struct Case {
        const char* why;
        int type;
        bool blank;
        bool marks;
        int32_t kind;
    };
    for (const Case c : {Case{"punch-marked", 0, false, true, 3}, Case{"powder-marked", 1, false, true, 2},
                         Case{"flags only", 2, false, false, 0}, Case{"notches", 3, false, false, 0},
                         Case{"a blank leaves them out", 0, true, false, 0}}) {
        SCOPED_TRACE(c.why);
        PassInput p;
        p.Set(tech::kJointMarkSwitch, 1).Set(tech::kJointMarkType, c.type).Set(tech::kJointMarkLength, 5);
        if (c.blank) p.Set(tech::kBlankSwitch, 1);
        PassRun run(p), plain{PassInput{}};
        EXPECT_EQ(run.AllMarks() > 0, c.marks);
        EXPECT_EQ(plain.AllMarks(), 0);
        if (!c.marks) continue;
        // The first piece is marked at its joint with the next only, the
        // middle one at both joints, the last at its joint with the previous,
        // at the x-extremes of each mitre's image that are not the edge's
        // ends: the seam lies at one extreme of every mitre.
        int32_t kind = 0;
        EXPECT_EQ(run.Marks(0, &kind), 1);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(run.Marks(1), 2);
        EXPECT_EQ(run.Marks(2), 1);
        // A seam away from the extremes leaves both inside the edge.
        p.input.SeamAngle(30);
        PassRun turned(p);
        EXPECT_EQ(turned.Marks(0), 2);
        EXPECT_EQ(turned.Marks(1), 4);
        EXPECT_EQ(turned.Marks(2), 2);
    }
    // Type 3 notches the cut outline at the joint marks.
    PassInput notched;
    notched.Set(tech::kJointMarkSwitch, 1).Set(tech::kJointMarkType, 3);
    notched.Set(tech::kNotchDepth, 3).Set(tech::kNotchWidth, 4);
    PassRun a(notched), b{PassInput{}};
    EXPECT_EQ(a.sheet(1).outline.count, b.sheet(1).outline.count + 4);  // two V notches
}

TEST(PipePiecePasses, OneSheetCutCurvesTakeTheirLineKind) {
    struct Case {
        int choice;
        int32_t kind;  // 0: turned into bridged cuts
    };
    for (const Case c : {Case{0, 1}, Case{1, 3}, Case{2, 2}, Case{3, 0}, Case{7, 0}}) {
        SCOPED_TRACE("choice " + std::to_string(c.choice));
        PassInput p;
        p.OneSheet().CutLine(c.choice).Set(tech::kBridgeDashLength, 20).Set(tech::kBridgeLength, 2);
        PassRun run(p);
        EXPECT_EQ(run.result, 0);
        ASSERT_EQ(run.sheets(), 1);
        EXPECT_EQ(run.sheet(0).group, 1);
        int curves = 0;
        for (int i = 0; i < run.sheet(0).contours.count; ++i) {
            const fw::Contour& k = run.sheet(0).contours.items[i];
            if (k.elementClass != 2) continue;
            ++curves;
            EXPECT_EQ(k.kind, c.kind == 0 ? 0 : c.kind);
            EXPECT_EQ(k.goodSide, fw::kGoodSideFree);
        }
        if (c.choice == 3) {
            EXPECT_EQ(curves, 0);  // the dashes are a part's contours now
            EXPECT_GT(run.sheet(0).parts.count, 0);
        } else {
            EXPECT_EQ(curves, 2);  // the two mitres
        }
    }
}

TEST(PipePiecePasses, OneSheetJointMarksCrossTheCutCurves) {
    PassInput p;
    p.OneSheet().Set(tech::kJointMarkSwitch, 1).Set(tech::kJointMarkType, 1).Set(tech::kJointMarkLength, 6);
    PassRun run(p);
    int32_t kind = 0;
    // One mark at the interior x-extreme of each mitre line (the seam lies
    // at its other one, an end of the line).
    EXPECT_EQ(run.Marks(0, &kind), 2);
    EXPECT_EQ(kind, 2);
    for (int g = 0; g < run.sheet(0).annotationGroups.count; ++g) {
        const fw::AnnotationGroup& group = run.sheet(0).annotationGroups.items[g];
        if (group.elementClass != fw::kClassMarks) continue;
        for (int i = 0; i < group.lines.count; ++i)
            EXPECT_NEAR(std::hypot(group.lines.items[i].end.x - group.lines.items[i].start.x,
                                   group.lines.items[i].end.y - group.lines.items[i].start.y),
                        12, 1e-9);
    }
}

TEST(PipePiecePasses, BendLinesOfEveryPieceByFormula) {
    for (bool oneSheet : {false, true}) {
        PassInput p;
        if (oneSheet) p.OneSheet();
        p.Set(tech::kBendLineSwitch, 1).Set(tech::kBendLineCount, 7);
        PassRun run(p);
        for (int s = 0; s < run.sheets(); ++s) {
            int lines = 0;
            for (int g = 0; g < run.sheet(s).annotationGroups.count; ++g) {
                const fw::AnnotationGroup& group = run.sheet(s).annotationGroups.items[g];
                if (group.elementClass != 4) continue;
                for (int i = 0; i < group.lines.count; ++i, ++lines)
                    EXPECT_DOUBLE_EQ(group.lines.items[i].value, 135);
            }
            EXPECT_EQ(lines, 7) << "sheet " << s << (oneSheet ? " one sheet" : "");
        }
    }
}

// ---- the segmented and the reducing bend's passes ------------------------------------------

// A bend's pass through its binding, options set by slot of its own map.
template <const BendFigure& F>
struct BendPass {
    Input input;
    fig::test::Results r;
    explicit BendPass(const BendValues& v) : input(MakeInput(F, v)) { input.Divisions(3); }
    BendPass& Set(tech::Slot slot, double value) {
        fw::OptionRecord& o = input.options[size_t(F.variant.options.index[slot])];
        o.value = value, o.intValue = int(value), o.choiceIndex = int(value);
        return *this;
    }
    int Run() {
        EXPECT_EQ(Plugin<F>::Plane(&input.in, &r.plane), 0);
        return Plugin<F>::Technology(&input.in, &r.plane, &r.tech);
    }
    const fw::TechSheet& sheet(int i) const { return r.tech.sheets.items[i]; }
    // The records of a sheet's groups of one class.
    std::vector<fw::LineRecord> Lines(int s, int32_t cls) const {
        std::vector<fw::LineRecord> out;
        for (int g = 0; g < sheet(s).annotationGroups.count; ++g)
            if (sheet(s).annotationGroups.items[g].elementClass == cls)
                for (int i = 0; i < sheet(s).annotationGroups.items[g].lines.count; ++i)
                    out.push_back(sheet(s).annotationGroups.items[g].lines.items[i]);
        return out;
    }
};

// One sheet of a segmented bend holds n + 1 cut curves, one per joint.
TEST(PipePiecePasses, SegmentedBendInOneSheetMarksEveryJoint) {
    for (int n : {0, 1, 3}) {
        BendValues v;
        v.n = n, v.layout = 1;
        BendPass<k072100> pass(v);
        EXPECT_EQ(pass.Run(), 0);
        ASSERT_EQ(pass.r.tech.sheets.count, 1);
        int curves = 0;
        for (int i = 0; i < pass.sheet(0).contours.count; ++i) curves += pass.sheet(0).contours.items[i].elementClass == 2;
        EXPECT_EQ(curves, n + 1) << "n " << n;
    }
}

// The bend with joint allowances reads its own map: joint marks at 102 on.
TEST(PipePiecePasses, AllowanceBendReadsItsOwnMap) {
    BendValues v;
    v.n = 1;
    BendPass<k073000> pass(v);
    pass.input.SeamAngle(30);
    pass.Set(tech::kJointMarkSwitch, 1).Set(tech::kJointMarkType, 0).Set(tech::kJointMarkLength, 4);
    EXPECT_EQ(kAllowancePiecesPass.options.index[tech::kJointMarkSwitch], 102);
    EXPECT_EQ(pass.Run(), 1);
    ASSERT_EQ(pass.r.tech.sheets.count, 3);
    EXPECT_EQ(pass.Lines(0, fw::kClassMarks).size(), 2u);
    EXPECT_EQ(pass.Lines(1, fw::kClassMarks).size(), 4u);
    EXPECT_EQ(pass.Lines(2, fw::kClassMarks).size(), 2u);
}

// The reducing bend: bend values from each piece's own generators, the
// lines on the development's edges even under a blank, joint marks at the
// middles of the edges, the groups centred on y = 0 when laid out again.
TEST(PipePiecePasses, ReducingBendPass) {
    BendValues v;
    v.R = 500, v.D = 200, v.D2 = 300, v.n = 3;
    {
        BendPass<k074000> pass(v);
        pass.Set(tech::kBendLineSwitch, 1).Set(tech::kBendLineCount, 5);
        pass.Set(tech::kJointMarkSwitch, 1).Set(tech::kJointMarkType, 1).Set(tech::kJointMarkLength, 4);
        EXPECT_EQ(pass.Run(), 1);
        ASSERT_EQ(pass.r.tech.sheets.count, 5);
        for (int s = 0; s < 5; ++s) {
            SCOPED_TRACE("sheet " + std::to_string(s));
            const std::vector<fw::LineRecord> lines = pass.Lines(s, 4);
            ASSERT_EQ(lines.size(), 5u);
            // Near the cylinder's 180 - 360 / 6, but taken from the tapered
            // piece's own generators: not one value for every line.
            double low = 180, high = 0;
            for (const fw::LineRecord& l : lines) {
                EXPECT_NEAR(l.value, 120, 1);
                low = std::min(low, l.value), high = std::max(high, l.value);
            }
            EXPECT_GT(high - low, 1e-3);
            // The first and the last sheet meet one neighbour, the others two.
            EXPECT_EQ(pass.Lines(s, fw::kClassMarks).size(), s == 0 || s == 4 ? 1u : 2u);
        }
    }
    {
        BendPass<k074000> blank(v), plain(v);
        for (auto* p : {&blank, &plain}) p->Set(tech::kBendLineSwitch, 1).Set(tech::kBendLineCount, 3);
        blank.Set(tech::kBlankSwitch, 1).Set(tech::kBlankMarginA, 30).Set(tech::kBlankMarginB, 30);
        blank.Set(tech::kBlankSideMargin, 30);
        EXPECT_EQ(blank.Run(), 0);
        EXPECT_EQ(plain.Run(), 1);
        for (int s = 0; s < 5; ++s) {
            // Laid out again: centred on y = 0.
            double low = 1e30, high = -1e30;
            const fw::TechSheet& t = blank.sheet(s);
            for (int i = 0; i < t.outline.count; ++i)
                low = std::min(low, t.outline.items[i].y), high = std::max(high, t.outline.items[i].y);
            EXPECT_NEAR(low + high, 0, 1e-6) << s;
            // The lines keep their length: they end on the development's edges.
            const std::vector<fw::LineRecord> a = blank.Lines(s, 4), b = plain.Lines(s, 4);
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i)
                EXPECT_NEAR(std::hypot(a[i].end.x - a[i].start.x, a[i].end.y - a[i].start.y),
                            std::hypot(b[i].end.x - b[i].start.x, b[i].end.y - b[i].start.y), 1e-6);
        }
    }
}

}  // namespace
}  // namespace fig::bends::test
