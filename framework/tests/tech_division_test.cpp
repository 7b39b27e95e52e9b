#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lists.h"
#include "orient.h"
#include "results.h"
#include "tech_test_util.h"
#include "technology.h"

namespace fw {
namespace {

using testing::Chain;
using testing::XY;

constexpr double kDeg = 3.14159265358979323846 / 180;

XY Polar(double r, double degrees) {
    return {r * std::cos(degrees * kDeg), r * std::sin(degrees * kDeg)};
}

TEST(PieceOffsets, ParallelSeamsStepAlongAndAcrossThem) {
    Chain edge1{{0, 0}, {10, 0}, {20, 0}};
    Chain edge2{{20, 100}, {10, 100}, {0, 100}};
    Point2 row{}, column{};
    EXPECT_EQ(ComputePieceOffsets(edge1.items, 3, 0, edge2.items, 3, 1, &row, &column, 5), -1);
    EXPECT_NEAR(row.x, 0, 1e-12);
    EXPECT_NEAR(row.y, 5, 1e-12);
    EXPECT_NEAR(column.x, -5, 1e-12);
    EXPECT_NEAR(column.y, 0, 1e-12);
    EXPECT_EQ(edge2[0].x, 20);  // put back
}

TEST(PieceOffsets, SeamsMeetingAtAnApex) {
    // Seams along 75 and 105 degrees from the origin: 30 degrees apart.
    Chain edge1{Polar(10, 75), Polar(10, 90), Polar(10, 105)};
    Chain edge2{Polar(20, 75), Polar(20, 90), Polar(20, 105)};
    Point2 row{}, column{};
    EXPECT_EQ(ComputePieceOffsets(edge1.items, 3, 0, edge2.items, 3, 0, &row, &column, 4), 1);
    // Half the gap over cos(15 degrees) along the middle direction (+y),
    // plus the gap in x.
    EXPECT_NEAR(row.x, 4, 1e-9);
    EXPECT_NEAR(row.y, 2 / std::cos(15 * kDeg), 1e-9);
    EXPECT_EQ(column.x, 0);
    EXPECT_EQ(column.y, 4);
}

// A straight development 100 long and 20 wide, as the outline holds its
// edges (edge 2 runs back).
struct Development {
    Development() {
        for (const XY& p : {XY{0, 0}, {50, 0}, {100, 0}, {100, 20}, {50, 20}, {0, 20}, {0, 0}})
            AppendVertexXY(sheet.outline, p.x, p.y);
        sheet.kind = kKindCut;
        sheet.elementClass = kClassOuterCut;
        sheet.goodSide = kGoodSideRight;
    }
    ~Development() { FreeTechSheet(&sheet); }
    Chain edge1{{0, 0}, {50, 0}, {100, 0}};
    Chain edge2{{100, 20}, {50, 20}, {0, 20}};
    TechSheet sheet{};
};

TEST(PieceJointPoints, OnlySidesMadeByTheDivisionGetOne) {
    Development d;
    // The left half of the development as a piece.
    Chain piece1{{0, 0}, {25, 0}, {50, 0}};
    Chain piece2{{50, 20}, {25, 20}, {0, 20}};
    EXPECT_EQ(FlagPieceJointPoints(d.edge1.items, 3, 0, d.edge2.items, 3, 0, &piece1.items,
                                   &piece1.count, &piece2.items, &piece2.count, 0.5),
              1);
    ASSERT_EQ(piece1.count, 4);
    EXPECT_EQ(piece1[3].x, 50);
    EXPECT_EQ(piece1[3].y, 10);
    EXPECT_EQ(piece1[3].flags, kVertexAssemblyStop);
    EXPECT_EQ(piece2.count, 3);  // its short side lies on the development's seam

    // A side whose middle lies within t of a seam line gets none.
    Chain near1{{0, 0}, {100.3, 0}};
    Chain near2{{100.3, 20}, {0, 20}};
    EXPECT_EQ(FlagPieceJointPoints(d.edge1.items, 3, 0, d.edge2.items, 3, 0, &near1.items,
                                   &near1.count, &near2.items, &near2.count, 0.5),
              1);
    EXPECT_EQ(near1.count, 2);
    EXPECT_EQ(near2.count, 2);
}

struct Piece {
    ~Piece() {
        FreeTechSheet(&sheet);
        ReleaseArray(edge1);
        ReleaseArray(edge2);
    }
    TechSheet sheet{};
    ContourVertex* edge1 = nullptr;
    int32_t count1 = 0;
    ContourVertex* edge2 = nullptr;
    int32_t count2 = 0;
};

// Cuts the development into rows x columns pieces the way a technology pass
// does: piece edges, joint points, clip.
std::vector<Piece> Divide(Development& d, int rows, int columns, double t) {
    std::vector<Piece> pieces(rows * columns);
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < columns; ++k) {
            Piece& p = pieces[r * columns + k];
            EXPECT_EQ(BuildBlankPieceEdges(d.edge1.items, 3, 0, d.edge2.items, 3, 1, &p.edge1,
                                           &p.count1, &p.edge2, &p.count2, r, rows, k, columns),
                      1);
            FlagPieceJointPoints(d.edge1.items, 3, 0, d.edge2.items, 3, 0, &p.edge1, &p.count1,
                                 &p.edge2, &p.count2, t / 2);
            ClipSheetToPiece(p.edge1, p.count1, 0, p.edge2, p.count2, 0, &d.sheet, &p.sheet, t);
        }
    }
    return pieces;
}

TEST(ClipSheetToPiece, PiecesTileTheBlankWithJointPointsOnTheCuts) {
    Development d;
    std::vector<Piece> pieces = Divide(d, 2, 2, 1);
    double area = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        const TechSheet& s = pieces[i].sheet;
        ASSERT_GT(s.outline.count, 3);
        // The piece outline is a closed cut contour of the source's kind.
        EXPECT_EQ(s.kind, kKindCut);
        EXPECT_EQ(s.elementClass, kClassOuterCut);
        EXPECT_EQ(s.goodSide, kGoodSideRight);
        const ContourVertex& first = s.outline.items[0];
        const ContourVertex& last = s.outline.items[s.outline.count - 1];
        EXPECT_NEAR(first.x, last.x, 1e-9);
        EXPECT_NEAR(first.y, last.y, 1e-9);
        area += std::fabs(SignedArea(s.outline.items, s.outline.count, 0));
        // One joint point per piece, on the cut at x = 50 between the columns.
        int joints = 0;
        for (int32_t v = 0; v + 1 < s.outline.count; ++v) {
            if (!(s.outline.items[v].flags & kVertexAssemblyStop)) continue;
            ++joints;
            EXPECT_NEAR(s.outline.items[v].x, 50, 1e-6);
            EXPECT_EQ(s.outline.items[v].aux1, 0);
            EXPECT_EQ(s.outline.items[v].aux2, 0);
        }
        EXPECT_EQ(joints, 1);
    }
    EXPECT_NEAR(area, 2000, 1e-6);
}

TEST(ClipSheetToPiece, ContoursAndLinesGoToThePiecesThatHoldThem) {
    Development d;
    Contour* mark = AppendContour(&d.sheet);
    mark->kind = kKindPowder;
    mark->elementClass = kClassEdgeSeamLines;
    mark->goodSide = kGoodSideLeft;
    for (const XY& p : {XY{10, 2}, {20, 2}, {20, 5}}) AppendVertexXY(mark->vertices, p.x, p.y);
    AnnotationGroup* bends = AppendAnnotationGroup(&d.sheet);
    bends->elementClass = kClassBendLines;
    LineRecord line{};
    line.start.x = 75;
    line.end.x = 75;
    line.end.y = 20;
    line.value = 12;
    AppendLineRecord(bends, &line);

    std::vector<Piece> pieces = Divide(d, 2, 2, 1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        const TechSheet& s = pieces[i].sheet;
        int marks = 0;
        for (int32_t c = 0; c < s.contours.count; ++c)
            if (s.contours.items[c].kind == kKindPowder) {
                ++marks;
                EXPECT_EQ(s.contours.items[c].elementClass, kClassEdgeSeamLines);
                EXPECT_EQ(s.contours.items[c].goodSide, kGoodSideLeft);
            }
        // Columns count from the seam-2 end: piece 1 is row 0, column 1, the
        // lower left quarter; the even pieces make the right half.
        EXPECT_EQ(marks, i == 1 ? 1 : 0);
        const bool right = i % 2 == 0;
        ASSERT_EQ(s.annotationGroups.count, right ? 1 : 0);
        if (right) {
            const AnnotationGroup& g = s.annotationGroups.items[0];
            EXPECT_EQ(g.elementClass, kClassBendLines);
            ASSERT_EQ(g.lines.count, 1);
            EXPECT_EQ(g.lines.items[0].value, 12);
            EXPECT_NEAR(std::fabs(g.lines.items[0].end.y - g.lines.items[0].start.y), 10, 1e-6);
        }
    }
}

TEST(ClipSheetToPiece, PartsAreCutAtThePieceToo) {
    Development d;
    // A hole across the boundary between the two rows of the right column.
    TechPart* hole = AppendPart(&d.sheet);
    hole->kind = kKindCut;
    hole->elementClass = kClassUnclassified;
    hole->goodSide = kGoodSideLeft;
    for (const XY& p : {XY{60, 5}, {70, 5}, {70, 15}, {60, 15}, {60, 5}})
        AppendVertexXY(hole->outline, p.x, p.y);

    std::vector<Piece> pieces = Divide(d, 2, 2, 1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        const TechSheet& s = pieces[i].sheet;
        // Every piece receives a part with the source part's kind fields.
        ASSERT_EQ(s.parts.count, 1);
        const TechPart& part = s.parts.items[0];
        EXPECT_EQ(part.kind, kKindCut);
        EXPECT_EQ(part.goodSide, kGoodSideLeft);
        if (i % 2 == 0) {
            // Half of the hole, closed along the cut between the rows.
            ASSERT_GT(part.outline.count, 3);
            EXPECT_NEAR(std::fabs(SignedArea(part.outline.items, part.outline.count, 0)), 50,
                        1e-6);
        } else {
            EXPECT_EQ(part.outline.count, 0);
        }
    }
}

// Every coordinate and flag of a sheet's outlines, contours and lines.
std::vector<double> Contents(const TechSheet& s) {
    std::vector<double> out;
    auto chain = [&](const List<ContourVertex>& c) {
        out.push_back(c.count);
        for (int32_t i = 0; i < c.count; ++i)
            out.insert(out.end(), {double(c.items[i].flags), c.items[i].aux1, c.items[i].aux2, c.items[i].x, c.items[i].y});
    };
    chain(s.outline);
    for (int32_t i = 0; i < s.contours.count; ++i) chain(s.contours.items[i].vertices);
    for (int32_t i = 0; i < s.annotationGroups.count; ++i)
        for (int32_t k = 0; k < s.annotationGroups.items[i].lines.count; ++k) {
            const LineRecord& l = s.annotationGroups.items[i].lines.items[k];
            out.insert(out.end(), {l.start.x, l.start.y, l.end.x, l.end.y});
        }
    for (int32_t i = 0; i < s.parts.count; ++i) chain(s.parts.items[i].outline);
    return out;
}

// An outline whose bottom side zigzags so that each simplification with
// t = 0.1 / 2 thins it further (and whose top zigzags too, so that it has
// edges enough for slabs), a part with the same outline, and a bend line.
void ZigzagSource(TechSheet& s) {
    const XY zigzag[] = {{0.0019, 0.0095}, {0.1405, 0.0666}, {0.2034, 0.0103}, {0.3229, 0.0474},
                         {0.4108, 0.0424}, {0.5166, 0.0011}, {0.6038, 0.0606}, {0.7415, 0.1094},
                         {10, 0},          {10, 5},          {9, 5.3},         {8, 5},
                         {7, 5.3},         {6, 5},           {5, 5.3},         {4, 5},
                         {3, 5.3},         {2, 5},           {1, 5.3},         {0.0019, 5},
                         {0.0019, 0.0095}};
    for (const XY& p : zigzag) AppendVertexXY(s.outline, p.x, p.y);
    s.kind = kKindCut;
    TechPart* part = AppendPart(&s);
    for (const XY& p : zigzag) AppendVertexXY(part->outline, p.x, p.y);
    part->kind = kKindCut;
    AnnotationGroup* bends = AppendAnnotationGroup(&s);
    LineRecord line{};
    line.start.x = 0.3, line.start.y = 0.5, line.end.x = 9.5, line.end.y = 4;
    AppendLineRecord(bends, &line);
}

// Piece k of `columns` in one row of the zigzag source's frame, cut from
// `source` (with what is known of it, where given).
void CutZigzagPiece(Piece& p, TechSheet& source, int k, int columns, double t, DivisionSource* known) {
    Chain edge1{{0.0019, 0}, {5, 0}, {10, 0}};
    Chain edge2{{10, 5}, {5, 5}, {0.0019, 5}};
    ASSERT_EQ(BuildBlankPieceEdges(edge1.items, 3, 0, edge2.items, 3, 1, &p.edge1, &p.count1, &p.edge2, &p.count2,
                                   0, 1, k, columns),
              1);
    EXPECT_EQ(ClipSheetToPiece(p.edge1, p.count1, 0, p.edge2, p.count2, 0, &source, &p.sheet, t, known), 1);
}

TEST(ClipSheetToPiece, WhatThePiecesLearnOfTheSourceLeavesThemAsTheyWere) {
    // The pieces clipped one after another with what they learn of the
    // source must come out as those clipped without it.
    const double t = 0.1;
    auto source = ZigzagSource;
    {
        TechSheet once{};
        source(once);
        List<ContourVertex>& o = once.outline;
        SimplifyContour(&o.items, &o.count, 0, t / 2);
        const int32_t first = o.count;
        SimplifyContour(&o.items, &o.count, 0, t / 2);
        EXPECT_LT(o.count, first) << "the outline takes more than one simplification to settle";
        FreeTechSheet(&once);
    }
    TechSheet plain{}, learnt{};
    source(plain);
    source(learnt);
    DivisionSource known;
    const int columns = 6;
    for (int k = 0; k < columns; ++k) {
        SCOPED_TRACE(k);
        Piece a, b;
        CutZigzagPiece(a, plain, k, columns, t, nullptr);
        CutZigzagPiece(b, learnt, k, columns, t, &known);
        EXPECT_GT(b.sheet.outline.count, 3);
        EXPECT_EQ(Contents(b.sheet), Contents(a.sheet));
        EXPECT_EQ(Contents(learnt), Contents(plain));
    }
    FreeTechSheet(&plain);
    FreeTechSheet(&learnt);
}

// A source settled beforehand: where one simplification leaves every
// outline settled, that one is made and every outline marked, and the
// pieces, cut in any order, are those cut one after another without it;
// where an outline would still change, the source stays as it was.
TEST(ClipSheetToPiece, ASourceSettledBeforehandGivesThePiecesOfOneAfterAnother) {
    const double t = 0.1;
    {
        TechSheet s{};
        ZigzagSource(s);
        const std::vector<double> before = Contents(s);
        DivisionSource known;
        EXPECT_FALSE(SettleDivisionSource(&s, t, &known));
        EXPECT_EQ(Contents(s), before);
        EXPECT_TRUE(known.settled.empty());
        FreeTechSheet(&s);
    }
    // The zigzag thinned until one more simplification settles it.
    const auto nearlySettled = [&](TechSheet& s) {
        ZigzagSource(s);
        for (List<ContourVertex>* o : {&s.outline, &s.parts.items[0].outline})
            for (;;) {
                TechSheet trial{};
                for (int32_t i = 0; i < o->count; ++i) AppendVertexXY(trial.outline, o->items[i].x, o->items[i].y);
                List<ContourVertex>& c = trial.outline;
                SimplifyContour(&c.items, &c.count, 0, t / 2);
                const int32_t once = c.count;
                SimplifyContour(&c.items, &c.count, 0, t / 2);
                const bool settles = c.count == once;
                FreeTechSheet(&trial);
                if (settles) break;
                SimplifyContour(&o->items, &o->count, 0, t / 2);
            }
    };
    TechSheet plain{}, settled{};
    nearlySettled(plain);
    nearlySettled(settled);
    DivisionSource known;
    ASSERT_TRUE(SettleDivisionSource(&settled, t, &known));
    EXPECT_EQ(known.settled, std::vector<char>(2, 1));
    DivisionSource again;
    again.settled.push_back(0);
    EXPECT_FALSE(SettleDivisionSource(&settled, t, &again));  // only a source not yet cut
    const int columns = 6;
    std::vector<Piece> inOrder(columns), backwards(columns);
    for (int j = 0; j < columns; ++j) {
        const int k = columns - 1 - j;
        CutZigzagPiece(inOrder[size_t(j)], plain, j, columns, t, nullptr);
        CutZigzagPiece(backwards[size_t(k)], settled, k, columns, t, &known);
    }
    for (int k = 0; k < columns; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(inOrder[size_t(k)].sheet.outline.count, 3);
        EXPECT_EQ(Contents(backwards[size_t(k)].sheet), Contents(inOrder[size_t(k)].sheet));
    }
    EXPECT_EQ(Contents(settled), Contents(plain));
    FreeTechSheet(&plain);
    FreeTechSheet(&settled);
}

// A development whose top edge ends just across the cut at x = 50, in the
// left piece, and whose right side is the right piece's side too: the
// right piece keeps its whole outline at every tolerance, for the sheet and
// for a part of the same shape.
TEST(ClipSheetToPiece, AnOutlineJustAcrossTheCutOrAlongThePieceStaysClosed) {
    for (double across : {1e-4, 2e-3, 8e-3}) {
        for (double t : {1e-4, 1e-3, 5e-3}) {
            SCOPED_TRACE("across " + std::to_string(across) + " t " + std::to_string(t));
            TechSheet source{};
            source.kind = kKindCut;
            source.elementClass = kClassOuterCut;
            source.goodSide = kGoodSideRight;
            TechPart* part = AppendPart(&source);
            ASSERT_NE(part, nullptr);
            part->kind = kKindCut;
            part->elementClass = kClassOuterCut;
            const XY outline[] = {{0, 0}, {100, 0}, {100, 20}, {50 - across, 19}, {0, 20}, {0, 0}};
            for (const XY& p : outline) {
                AppendVertexXY(source.outline, p.x, p.y);
                AppendVertexXY(source.parts.items[0].outline, p.x, p.y);
            }
            // Bend lines: one inside the piece, one across the cut, one
            // outside it.
            {
                AnnotationGroup* bends = AppendAnnotationGroup(&source);
                ASSERT_NE(bends, nullptr);
                bends->elementClass = kClassBendLines;
                for (const auto& [a, b] : {std::pair<XY, XY>{{75, 2}, {75, 18}}, {{40, 10}, {60, 10}}, {{10, 2}, {10, 18}}}) {
                    LineRecord line{};
                    line.start.x = a.x, line.start.y = a.y, line.end.x = b.x, line.end.y = b.y;
                    line.value = 30;
                    AppendLineRecord(bends, &line);
                }
            }
            Chain edge1{{50, -1}, {100, -1}};
            Chain edge2{{100, 21}, {50, 21}};
            TechSheet piece{};
            ClipSheetToPiece(edge1.items, 2, 0, edge2.items, 2, 0, &source, &piece, t);
            // From x = 50 to 100, under the top edge.
            const double top = 19 + across / (50 + across);
            const double area = 50 * (20 + top) / 2;
            EXPECT_NEAR(std::fabs(SignedArea(piece.outline.items, piece.outline.count, 0)), area, 1e-6);
            ASSERT_EQ(piece.parts.count, 1);
            const List<ContourVertex>& partOutline = piece.parts.items[0].outline;
            EXPECT_NEAR(std::fabs(SignedArea(partOutline.items, partOutline.count, 0)), area, 1e-6);
            EXPECT_EQ(piece.contours.count, 0);
            // The piece keeps the line inside it and the part of the one
            // across the cut within it, whichever clip made the piece.
            {
                const List<AnnotationGroup>& groups = piece.annotationGroups;
                ASSERT_EQ(groups.count, 1);
                const List<LineRecord>& lines = groups.items[0].lines;
                ASSERT_EQ(lines.count, 2);
                double length = 0;
                for (int32_t i = 0; i < lines.count; ++i)
                    length += std::hypot(lines.items[i].end.x - lines.items[i].start.x,
                                         lines.items[i].end.y - lines.items[i].start.y);
                EXPECT_NEAR(length, 16 + 10, 1e-6);
            }
            FreeTechSheet(&piece);
            FreeTechSheet(&source);
        }
    }
}

TEST(ClipSheetToPiece, EmptyOrNullPieceEdges) {
    Development d;
    TechSheet piece{};
    Chain edge{{0, 0}, {50, 0}};
    EXPECT_EQ(ClipSheetToPiece(edge.items, 0, 0, edge.items, 2, 0, &d.sheet, &piece, 1), 1);
    EXPECT_EQ(piece.outline.count, 0);
    EXPECT_EQ(piece.contours.count, 0);
    EXPECT_EQ(ClipSheetToPiece(nullptr, 2, 0, edge.items, 2, 0, &d.sheet, &piece, 1), -1);
    TechPart part{};
    EXPECT_EQ(ClipPartToPiece(nullptr, 2, 0, edge.items, 2, 0, &part, &part, 1), -1);
}

}  // namespace
}  // namespace fw
