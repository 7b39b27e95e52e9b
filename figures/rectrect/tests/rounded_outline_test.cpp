// Outline builders of the rounded-corner rectangle-to-rectangle transitions:
// parameter positions, the worked examples of the placements, the arcs of
// every corner with its own radius, the pieces of every layout, the face
// diagonals and split points, the figures against each other where their
// placements agree, a radius of 0 against the sharp-cornered figures, and
// the reversal for the other face.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "figures/rectrect/tests/rounded_fixture.h"
#include "space.h"

namespace fig::rectrect::test {
namespace {

using recttrans::kDevelopmentSurface;
using recttrans::kInnerSurface;
using recttrans::kOuterSurface;

const std::map<std::string, std::string> kRoundedLayouts = {
    {"019000", "A1 B1 A2 B2 H t R1 R2 - Seam"},
    {"019100", "A1 B1 A2 B2 H xc yc t R1 R2 - Seam"},
    {"019200", "A1 B1 A2 B2 H t R1 R2 al - Seam - Fd"},
    {"019210", "A1 B1 A2 B2 H xc yc t R1 R2 al - Seam - Fd"},
    {"019211", "A1 B1 A2 B2 H xc yc t R1 R2 al be - Seam - Fd"},
    {"019212", "A1 B1 A2 B2 H xc yc t R1pp R1mp R1mm R1pm R2pp R2mp R2mm R2pm al be - Seam - Fd"},
};

TEST(RoundedTables, PositionsFollowTheParameterLayouts) {
    ASSERT_EQ(std::size(FiguresOf<RoundedRectFigure>(kFigures)), kRoundedLayouts.size());
    for (const RoundedRectFigure* f : FiguresOf<RoundedRectFigure>(kFigures)) {
        SCOPED_TRACE(f->code);
        const fig::test::Layout layout = fig::test::ParseLayout(kRoundedLayouts.at(f->code));
        auto pos = [&](const std::string& s) { return layout.at.count(s) ? layout.at.at(s) : -1; };
        const RoundedPositions& at = f->at;
        const std::pair<int, const char*> fields[] = {
            {at.A1, "A1"}, {at.B1, "B1"},   {at.A2, "A2"},     {at.B2, "B2"},         {at.H, "H"},  {at.xc, "xc"},
            {at.yc, "yc"}, {at.t, "t"},     {at.tilt, "al"},   {at.beta, "be"},       {at.seam, "Seam"},
            {at.faceDiagonal, "Fd"},
        };
        for (const auto& [position, symbol] : fields) EXPECT_EQ(position, pos(symbol)) << symbol;
        // Ring order of the corners: -x-y, +x-y, +x+y, -x+y.
        const char* corners[4] = {"mm", "pm", "pp", "mp"};
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(at.r1[c], RadiusPerCorner(*f) ? pos(std::string("R1") + corners[c]) : pos("R1")) << c;
            EXPECT_EQ(at.r2[c], RadiusPerCorner(*f) ? pos(std::string("R2") + corners[c]) : pos("R2")) << c;
        }
        EXPECT_EQ(ParameterCount(*f), layout.count);
        EXPECT_EQ(TiltedFrame(*f), pos("Fd") >= 0);
    }
}

// ---- worked examples ----------------------------------------------------------------

struct Expected {
    char end;  // 'P' the first end, 'Q' the second
    int index;
    double x, y, z;
};
struct ExampleCase {
    const char* why;
    const RoundedRectFigure* figure;
    RoundedValues values;
    SeamLayout layout;
    int piece, side, d;
    std::vector<Expected> points;
};

RoundedValues With(std::initializer_list<std::pair<const char*, double>> changes) {
    RoundedValues v;
    for (const auto& [key, value] : changes) {
        const std::string k = key;
        if (k == "A2") v.A2 = value;
        if (k == "B2") v.B2 = value;
        if (k == "H") v.H = value;
        if (k == "xc") v.xc = value;
        if (k == "yc") v.yc = value;
        if (k == "tilt") v.tilt = value;
        if (k == "beta") v.beta = value;
        if (k == "seam") v.seam = int(value);
        if (k == "Fd") v.faceDiagonal = int(value);
    }
    return v;
}

// The Whole piece from the -x middle (seam value 2) holds ring point i at
// i + 1 for 1 <= i <= 4n + 7: with n = 2 the side middles -y, +x, +y at 5,
// 9 and 13.
const ExampleCase kExamples[] = {
    {"shifted and tilted: the +x and -x side middles of the outer second end", &k019210,
     With({{"tilt", 30}, {"A2", 200}, {"xc", 100}, {"yc", -40}}), SeamLayout::kWhole, 0, kOuterSurface, 2,
     {{'Q', 9, 186.603, -40, 450}, {'Q', 0, 13.397, -40, 550}, {'Q', 18, 13.397, -40, 550}}},
    {"turned in its own plane: the +x and +y side middles", &k019211,
     With({{"tilt", 0}, {"beta", 30}, {"xc", 0}, {"yc", 0}, {"A2", 200}, {"B2", 100}}), SeamLayout::kWhole, 0,
     kOuterSurface, 2, {{'Q', 9, 86.603, 50, 500}, {'Q', 13, -25, 43.301, 500}}},
    {"tilted, then turned: the tilt shortens the x reach before the turn", &k019211,
     With({{"tilt", 30}, {"beta", 30}, {"xc", 0}, {"yc", 0}, {"A2", 200}}), SeamLayout::kWhole, 0, kOuterSurface, 2,
     {{'Q', 9, 75, 43.301, 450}}},
    {"halves at the -y and +y middles: piece 0 over the +x side, whatever the turn", &k019211,
     With({{"tilt", 0}, {"beta", 30}, {"xc", 0}, {"yc", 0}, {"A2", 200}, {"B2", 100}, {"seam", 5}}),
     SeamLayout::kHalves, 0, kOuterSurface, 2,
     {{'P', 0, 0, -150, 0}, {'P', 5, 200, 0, 0}, {'P', 10, 0, 150, 0},
      {'Q', 0, 25, -43.301, 500}, {'Q', 5, 86.603, 50, 500}, {'Q', 10, -25, 43.301, 500}}},
    {"tilted about y: the +x middle lowered by half a2 sin 30, the -x middle raised, the y middles level",
     &k019200, With({{"tilt", 30}}), SeamLayout::kWhole, 0, kDevelopmentSurface, 2,
     {{'Q', 9, 85.737, 0, 450.5}, {'Q', 0, -85.737, 0, 549.5}, {'Q', 5, 0, -74, 500}, {'Q', 13, 0, 74, 500}}},
    {"two tilts of zero: the second end parallel at the height, shifted", &k019212,
     With({{"tilt", 0}, {"beta", 0}}), SeamLayout::kWhole, 0, kOuterSurface, 2,
     {{'Q', 0, -90, -20, 500}, {'Q', 5, 10, -95, 500}, {'Q', 9, 110, -20, 500}, {'Q', 13, 10, 55, 500}}},
    {"seam value 0 starts at the +x middle, 1 at +y, 3 at -y", &k019212, With({{"seam", 0}}), SeamLayout::kWhole,
     0, kOuterSurface, 2, {{'P', 0, 200, 0, 0}, {'P', 18, 200, 0, 0}, {'P', 5, 0, 150, 0}}},
    {"", &k019212, With({{"seam", 1}}), SeamLayout::kWhole, 0, kOuterSurface, 2,
     {{'P', 0, 0, 150, 0}, {'P', 5, -200, 0, 0}}},
    {"", &k019212, With({{"seam", 3}}), SeamLayout::kWhole, 0, kOuterSurface, 2,
     {{'P', 0, 0, -150, 0}, {'P', 5, 200, 0, 0}}},
    // The straight figures: the ring of 4n + 9 points as built for value 2,
    // side middles at 0, n + 2, 2n + 4, 3n + 6, each arc from its tangent
    // point on the side before the corner.
    {"one division: 13 points, each arc its two tangent points", &k019000, With({{"seam", 2}}), SeamLayout::kWhole,
     0, kOuterSurface, 1,
     {{'P', 0, -200, 0, 0}, {'P', 1, -200, -128, 0}, {'P', 2, -178, -150, 0}, {'P', 3, 0, -150, 0},
      {'P', 6, 200, 0, 0}, {'P', 9, 0, 150, 0}, {'P', 12, -200, 0, 0},
      {'Q', 0, -100, 0, 500}, {'Q', 1, -100, -63, 500}, {'Q', 2, -88, -75, 500}, {'Q', 6, 100, 0, 500}}},
    {"value 0 starts at the +x middle", &k019000, With({{"seam", 0}}), SeamLayout::kWhole, 0, kOuterSurface, 2,
     {{'P', 0, 200, 0, 0}, {'P', 4, 0, 150, 0}, {'P', 16, 200, 0, 0}}},
    {"halves at the -y and +y middles: piece 0 over the +x side", &k019000, With({{"seam", 5}}),
     SeamLayout::kHalves, 0, kOuterSurface, 2,
     {{'P', 0, 0, -150, 0}, {'P', 1, 178, -150, 0}, {'P', 3, 200, -128, 0}, {'P', 4, 200, 0, 0}, {'P', 8, 0, 150, 0}}},
    {"shifted: every second-end point moved by the offsets", &k019100, With({{"seam", 2}, {"xc", 500}, {"yc", -700}}),
     SeamLayout::kCornerQuarters, 2, kInnerSurface, 2,
     {{'Q', 0, 598, -700, 500}, {'Q', 1, 598, -637, 500}, {'Q', 4, 500, -627, 500}}},
};

TEST(RoundedOutlines, WorkedExamples) {
    for (const ExampleCase& c : kExamples) {
        SCOPED_TRACE(std::string(c.figure->code) + ": " + c.why);
        const Input input = MakeInput(*c.figure, c.values);
        const Outlines o = BuildPiece(*c.figure, input, c.layout, c.piece, c.side, c.d);
        ASSERT_EQ(int(o.first.size()), PiecePointsOf(*c.figure, c.layout, c.d));
        for (const Expected& e : c.points) {
            const fw::Point3& p = (e.end == 'P' ? o.first : o.second)[size_t(e.index)];
            EXPECT_TRUE(Near(p, e.x, e.y, e.z)) << e.end << e.index;
        }
    }
}

// A turn alone keeps the second end in its plane; its z does not depend on
// the turn whatever the tilt.
TEST(RoundedOutlines, TheTurnKeepsEveryHeight) {
    for (const double tilt : {0.0, 25.0}) {
        RoundedValues level = With({{"tilt", tilt}, {"beta", 0}}), turned = With({{"tilt", tilt}, {"beta", 40}});
        const Outlines a = BuildPiece(k019211, MakeInput(k019211, level), SeamLayout::kWhole, 0, kOuterSurface, 3);
        const Outlines b = BuildPiece(k019211, MakeInput(k019211, turned), SeamLayout::kWhole, 0, kOuterSurface, 3);
        ASSERT_EQ(a.second.size(), b.second.size());
        for (size_t i = 0; i < a.second.size(); ++i) {
            EXPECT_DOUBLE_EQ(a.second[i].z, b.second[i].z) << i;
            if (tilt == 0) {
                EXPECT_DOUBLE_EQ(b.second[i].z, 500) << i;
            }
        }
    }
}

// Each corner arc of 019212 is a quarter circle of its own corner's radius
// (plus half the thickness on the development surface) about its centre,
// from the side before the corner to the side after it; parameters 8 to 11
// are the corners +x+y, -x+y, -x-y, +x-y of the first end, 12 to 15 those
// of the second.
TEST(RoundedOutlines, EveryCornerHasItsOwnRadius) {
    RoundedValues v = With({{"tilt", 0}, {"beta", 0}, {"xc", 0}, {"yc", 0}});
    Input input = MakeInput(k019212, v);
    const double first[4] = {11, 12, 13, 14}, second[4] = {5, 6, 7, 8};  // by parameter
    for (int k = 0; k < 4; ++k) input.Param(8 + k, first[k]).Param(12 + k, second[k]);
    // Ring corner c is parameter corner kParam[c].
    const int kParam[4] = {2, 3, 0, 1};
    const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    const int n = 4;
    const Outlines o = BuildPiece(k019212, input, SeamLayout::kWhole, 0, kDevelopmentSurface, n);
    for (int c = 0; c < 4; ++c)
        for (const char end : {'P', 'Q'}) {
            SCOPED_TRACE(testing::Message() << "corner " << c << " end " << end);
            const double r = (end == 'P' ? first : second)[kParam[c]] + 1;
            const double ha = (end == 'P' ? 398.0 : 198.0) / 2, hb = (end == 'P' ? 298.0 : 148.0) / 2;
            const double cx = sx[c] * (ha - r), cy = sy[c] * (hb - r);
            const std::vector<fw::Point3>& p = end == 'P' ? o.first : o.second;
            for (int j = 0; j <= n; ++j) {
                const fw::Point3& q = p[size_t(c * (n + 2) + 2 + j)];
                EXPECT_NEAR(std::hypot(q.x - cx, q.y - cy), r, 1e-9) << j;
            }
            // The arc starts on the side before the corner and ends on the one after it.
            const fw::Point3 &start = p[size_t(c * (n + 2) + 2)], &stop = p[size_t(c * (n + 2) + 2 + n)];
            const double along[2] = {c % 2 == 0 ? start.x : start.y, c % 2 == 0 ? stop.y : stop.x};
            EXPECT_NEAR(along[0], c % 2 == 0 ? sx[c] * ha : sy[c] * hb, 1e-12);
            EXPECT_NEAR(along[1], c % 2 == 0 ? sy[c] * hb : sx[c] * ha, 1e-12);
        }
}

// A radius of 0: on the inner surface the n + 1 points of every arc
// coincide in the corner; the development surface rounds with t / 2, the
// outer one with t.
TEST(RoundedOutlines, ARadiusOfZeroMakesASharpInnerCorner) {
    RoundedValues v;
    v.Radii(0, 0);
    const int n = 3;
    for (const RoundedRectFigure* f : FiguresOf<RoundedRectFigure>(kFigures)) {
        SCOPED_TRACE(f->code);
        const Input input = MakeInput(*f, v);
        const Outlines inner = BuildPiece(*f, input, SeamLayout::kWhole, 0, kInnerSurface, n);
        const size_t first = TiltedFrame(*f) ? 2 : 1;  // the first arc's first point
        for (int c = 0; c < 4; ++c)
            for (int j = 1; j <= n; ++j) {
                const size_t at = size_t(c * (n + 2)) + first;
                EXPECT_EQ(Distance(inner.first[at + size_t(j)], inner.first[at]), 0.0) << c << " " << j;
                EXPECT_EQ(Distance(inner.second[at + size_t(j)], inner.second[at]), 0.0) << c << " " << j;
            }
        const Outlines dev = BuildPiece(*f, input, SeamLayout::kWhole, 0, kDevelopmentSurface, n);
        EXPECT_NEAR(dev.first[first].y - dev.first[first + size_t(n)].y, 1.0, 1e-12);  // t / 2 down the -x side
        const Outlines outer = BuildPiece(*f, input, SeamLayout::kWhole, 0, kOuterSurface, n);
        EXPECT_NEAR(outer.first[first].y - outer.first[first + size_t(n)].y, 2.0, 1e-12);
    }
}

// With every radius 0 each rounded figure builds the outlines of its
// sharp-cornered sibling (developed on the middle fibre), on every surface,
// in every layout, with every face diagonal.
TEST(RoundedOutlines, RadiusZeroGivesTheSharpFiguresOutline) {
    const std::pair<const RoundedRectFigure*, const RectRectFigure*> pairs[] = {
        {&k019000, &k022000}, {&k019100, &k022100}, {&k019200, &k022200},
        {&k019210, &k022210}, {&k019211, &k022211}, {&k019212, &k022212}};
    const SeamLayout layouts[] = {SeamLayout::kWhole, SeamLayout::kHalves, SeamLayout::kCornerQuarters};
    const int seams[] = {0, 5, 6};
    for (const auto& [rounded, sharp] : pairs)
        for (int l = 0; l < 3; ++l)
            for (const int diagonal : {0, 1, 2})
                for (const int side : {kInnerSurface, kDevelopmentSurface, kOuterSurface}) {
                    SCOPED_TRACE(testing::Message() << rounded->code << " layout " << l << " diagonal " << diagonal
                                                    << " side " << side);
                    RoundedValues rv;
                    rv.Radii(0, 0);
                    rv.seam = seams[l], rv.faceDiagonal = diagonal;
                    Values sv;
                    sv.seam = seams[l], sv.faceDiagonal = diagonal;
                    const Input ri = MakeInput(*rounded, rv), si = MakeInput(*sharp, sv);
                    for (int piece = 0; piece < recttrans::PieceCount(layouts[l]); ++piece) {
                        const Outlines a = BuildPiece(*rounded, ri, layouts[l], piece, side, 3);
                        const Outlines b = BuildPiece(*sharp, si, layouts[l], piece, side, 3);
                        ASSERT_EQ(a.first.size(), b.first.size());
                        for (size_t i = 0; i < a.first.size(); ++i) {
                            EXPECT_LT(Distance(a.first[i], b.first[i]), 1e-9) << piece << " " << i;
                            EXPECT_LT(Distance(a.second[i], b.second[i]), 1e-9) << piece << " " << i;
                        }
                    }
                }
}

// Where two figures place their second ends alike they build the same
// outlines: 019211 untturned is 019210, 019210 unshifted is 019200, and
// 019212 with one radius per end and no second tilt is 019211 untilted
// about the vertical.
TEST(RoundedOutlines, FiguresAgreeWhereTheirPlacementsDo) {
    struct Pair {
        const RoundedRectFigure *a, *b;
        RoundedValues v;
    };
    const Pair pairs[] = {
        {&k019211, &k019210, With({{"beta", 0}})},
        {&k019210, &k019200, With({{"xc", 0}, {"yc", 0}})},
        {&k019212, &k019211, With({{"beta", 0}})},
        {&k019100, &k019000, With({{"xc", 0}, {"yc", 0}})},
    };
    const SeamLayout layouts[] = {SeamLayout::kWhole, SeamLayout::kHalves, SeamLayout::kCornerQuarters};
    for (const Pair& p : pairs)
        for (const int seam : {0, 1, 3, 4, 5, 6})
            for (const int diagonal : {0, 2}) {
                SCOPED_TRACE(testing::Message() << p.a->code << " and " << p.b->code << " seam " << seam
                                                << " diagonal " << diagonal);
                RoundedValues v = p.v;
                v.seam = seam, v.faceDiagonal = diagonal, v.outer = 1;
                const Input ia = MakeInput(*p.a, v), ib = MakeInput(*p.b, v);
                const SeamLayout layout = layouts[seam < 4 ? 0 : seam < 6 ? 1 : 2];
                for (int piece = 0; piece < recttrans::PieceCount(layout); ++piece)
                    for (const int side : {kInnerSurface, kDevelopmentSurface}) {
                        const Outlines a = BuildPiece(*p.a, ia, layout, piece, side, 2);
                        const Outlines b = BuildPiece(*p.b, ib, layout, piece, side, 2);
                        ASSERT_EQ(a.first.size(), b.first.size());
                        for (size_t i = 0; i < a.first.size(); ++i) {
                            EXPECT_LT(Distance(a.first[i], b.first[i]), 1e-9) << i;
                            EXPECT_LT(Distance(a.second[i], b.second[i]), 1e-9) << i;
                        }
                    }
            }
}

// Untilted, 019200 builds the pieces of 019000 with a split point beside
// each seam: without those two points every outline is the same, on every
// surface, in every layout.
TEST(RoundedOutlines, ZeroTiltIsTheStraightFigureWithSplitPoints) {
    const SeamLayout layouts[] = {SeamLayout::kWhole, SeamLayout::kHalves, SeamLayout::kCornerQuarters};
    for (int seam = 0; seam < 7; ++seam)
        for (const int outer : {0, 1}) {
            const SeamLayout layout = layouts[seam < 4 ? 0 : seam < 6 ? 1 : 2];
            RoundedValues v;
            v.tilt = 0, v.seam = seam, v.outer = outer;
            v.r1[0] = v.r1[3] = 35, v.r2[0] = v.r2[3] = 4;  // read: the last of each end's radii
            const Input straight = MakeInput(k019000, v), tilted = MakeInput(k019200, v);
            for (int piece = 0; piece < recttrans::PieceCount(layout); ++piece)
                for (const int side : {kInnerSurface, kDevelopmentSurface, kOuterSurface}) {
                    SCOPED_TRACE(testing::Message() << "seam " << seam << " option 7 " << outer << " piece " << piece
                                                    << " side " << side);
                    const Outlines a = BuildPiece(k019000, straight, layout, piece, side, 3);
                    const Outlines b = BuildPiece(k019200, tilted, layout, piece, side, 3);
                    ASSERT_EQ(b.first.size(), a.first.size() + 2);
                    const size_t last = b.first.size() - 1;
                    std::vector<size_t> kept;
                    for (size_t i = 0; i <= last; ++i)
                        if (i != 1 && i != last - 1) kept.push_back(i);
                    for (size_t i = 0; i < a.first.size(); ++i) {
                        EXPECT_LT(Distance(a.first[i], b.first[kept[i]]), 1e-12) << i;
                        EXPECT_LT(Distance(a.second[i], b.second[kept[i]]), 1e-12) << i;
                    }
                }
        }
}

// ---- pieces, split points, face diagonals ------------------------------------------

// Points per piece and the generators beside the seams: with no diagonal
// the split points halve the straight parts from the seams to the first and
// last tangent points on both ends; with diagonal 1 the first generator
// joins the first end's seam point to the second end's first tangent
// point (2 the other way round), and so does every inner side middle.
TEST(RoundedPieces, SplitPointsAndDiagonalsOfEveryLayout) {
    struct Case {
        SeamLayout layout;
        int seam, d, count;
        std::vector<int> middles;  // inner side middles of the finished piece
    };
    const Case cases[] = {
        {SeamLayout::kWhole, 2, 1, 15, {4, 7, 10}},
        {SeamLayout::kWhole, 0, 3, 23, {6, 11, 16}},
        {SeamLayout::kHalves, 4, 1, 9, {4}},
        {SeamLayout::kHalves, 5, 2, 11, {5}},
        {SeamLayout::kCornerQuarters, 6, 1, 6, {}},
        {SeamLayout::kCornerQuarters, 6, 3, 8, {}},
    };
    for (const Case& c : cases)
        for (int piece = 0; piece < recttrans::PieceCount(c.layout); ++piece) {
            SCOPED_TRACE(testing::Message() << "seam " << c.seam << " d " << c.d << " piece " << piece);
            RoundedValues v;
            v.seam = c.seam;
            const int last = c.count - 1;
            for (const RoundedRectFigure* f : kTiltedRounded) {
                v.faceDiagonal = 0;
                const Outlines o = BuildPiece(*f, MakeInput(*f, v), c.layout, piece, kDevelopmentSurface, c.d);
                ASSERT_EQ(int(o.first.size()), c.count) << f->code;
                for (const auto* e : {&o.first, &o.second}) {
                    const std::vector<fw::Point3>& p = *e;
                    EXPECT_LT(Distance(p[1], fw::Scale3(fw::Add3(p[0], p[2]), 0.5)), 1e-12) << f->code;
                    EXPECT_LT(Distance(p[size_t(last - 1)], fw::Scale3(fw::Add3(p[size_t(last)], p[size_t(last - 2)]), 0.5)),
                              1e-12)
                        << f->code;
                }
                for (const int diagonal : {1, 2}) {
                    v.faceDiagonal = diagonal;
                    const Outlines d = BuildPiece(*f, MakeInput(*f, v), c.layout, piece, kDevelopmentSurface, c.d);
                    // Diagonal 1: first end's earlier point, second end's later one.
                    const int e = diagonal == 1 ? -1 : 1;
                    std::vector<int> faces = c.middles;
                    faces.insert(faces.begin(), 1);
                    faces.push_back(last - 1);
                    for (const int i : faces) {
                        EXPECT_EQ(Distance(d.first[size_t(i)], d.first[size_t(i + e)]), 0.0) << f->code << " " << i;
                        EXPECT_EQ(Distance(d.second[size_t(i)], d.second[size_t(i - e)]), 0.0) << f->code << " " << i;
                    }
                    // Bend points ask for no fold along the sides: diagonals ignored.
                    RoundedValues points = v;
                    points.bendForm = 2 + diagonal % 2;
                    const Outlines u = BuildPiece(*f, MakeInput(*f, points), c.layout, piece,
                                                         kDevelopmentSurface, c.d);
                    for (size_t i = 0; i < u.first.size(); ++i) {
                        EXPECT_EQ(Distance(u.first[i], o.first[i]), 0.0) << f->code << " " << i;
                        EXPECT_EQ(Distance(u.second[i], o.second[i]), 0.0) << f->code << " " << i;
                    }
                }
            }
        }
}

// Option 7 at 1 reverses the development outlines over the piece's points;
// the inner and outer surfaces of the 3D model keep the ring order.
TEST(RoundedPieces, TheOtherFaceReversesOnlyTheDevelopment) {
    for (const RoundedRectFigure* f : FiguresOf<RoundedRectFigure>(kFigures))
        for (const int seam : {1, 4, 6}) {
            SCOPED_TRACE(testing::Message() << f->code << " seam " << seam);
            const SeamLayout layout = seam < 4 ? SeamLayout::kWhole : seam < 6 ? SeamLayout::kHalves
                                                                              : SeamLayout::kCornerQuarters;
            RoundedValues v;
            v.seam = seam, v.faceDiagonal = 1;
            RoundedValues other = v;
            other.outer = 1;
            const Input a = MakeInput(*f, v), b = MakeInput(*f, other);
            for (const int side : {kInnerSurface, kDevelopmentSurface, kOuterSurface}) {
                const Outlines p = BuildPiece(*f, a, layout, 1, side, 2), q = BuildPiece(*f, b, layout, 1, side, 2);
                ASSERT_EQ(p.first.size(), q.first.size());
                const size_t k = p.first.size();
                for (size_t i = 0; i < k; ++i) {
                    const size_t j = side == kDevelopmentSurface ? k - 1 - i : i;
                    EXPECT_EQ(Distance(p.first[i], q.first[j]), 0.0) << side << " " << i;
                    EXPECT_EQ(Distance(p.second[i], q.second[j]), 0.0) << side << " " << i;
                }
            }
        }
}

}  // namespace
}  // namespace fig::rectrect::test
