// The rectangle-to-round transitions over a round base: parameter
// positions, the worked example of the ring, the points of contact of the
// flat side triangles, the sizes of each surface, the seams of every
// SeamPosition value, the conditions, and the pieces through the set-S2
// drivers with their developed lengths and areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "figure_walk.h"
#include "mesh.h"
#include "result_owners.h"
#include "tilted_base_fixture.h"

namespace fig::rectround::test {
namespace {

using recttrans::kDevelopmentSurface;
using recttrans::kInnerSurface;
using recttrans::kOuterSurface;
using recttrans::RingCount;

constexpr double kDeg = std::numbers::pi / 180;

testing::AssertionResult At(const fw::Point3& p, double x, double y, double z) {
    if (std::fabs(p.x - x) < 5e-5 && std::fabs(p.y - y) < 5e-5 && std::fabs(p.z - z) < 5e-5)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ") is not (" << x << ", "
                                       << y << ", " << z << ")";
}
#define EXPECT_AT(p, x, y, z) EXPECT_TRUE(At(p, x, y, z))

BaseOutlines Ring(const TiltedBaseFigure& f, const Input& input, int side, int n) {
    BaseOutlines o;
    o.rect.resize(size_t(RingCount(n)));
    o.round.resize(o.rect.size());
    BuildTiltedBaseRing(ReadParams(f, &input.in), side, o.rect.data(), o.round.data(), n);
    return o;
}

// ---- positions ---------------------------------------------------------------------

TEST(TiltedBaseTables, PositionsFollowTheParameterLayouts) {
    const std::map<std::string, std::string> layouts = {
        {"015000", "A H B D xc t al - Seam - Fr Fo"},
        {"015100", "A H B D xc yc t al - Seam - Fr Fo"},
    };
    for (const TiltedBaseFigure* f : FiguresOf<TiltedBaseFigure>(kFigures)) {
        SCOPED_TRACE(f->code);
        const fig::test::Layout layout = fig::test::ParseLayout(layouts.at(f->code));
        auto pos = [&](const char* s) { return layout.at.count(s) ? layout.at.at(s) : -1; };
        const RectRoundPositions& at = f->at;
        const std::pair<int, const char*> fields[] = {
            {at.D, "D"},    {at.H, "H"},         {at.B, "B"},         {at.A, "A"},
            {at.t, "t"},    {at.yc, "yc"},       {at.xc, "xc"},       {at.alpha, "al"},
            {at.beta, "be"}, {at.seam, "Seam"},  {at.fibreRect, "Fr"}, {at.fibreRound, "Fo"},
        };
        for (const auto& [position, symbol] : fields) EXPECT_EQ(position, pos(symbol)) << symbol;
        EXPECT_EQ(ParameterCount(*f), layout.count);
    }
}

// ---- the ring ----------------------------------------------------------------------

// n = 2, outer surface, the ring as built (SeamPosition 2).
TEST(TiltedBaseRing, WorkedExampleToFourDecimals) {
    const Input input = MakeInput(k015000);
    const Contacts c = ContactsOf(ReadParams(k015000, &input.in), 200, 150);
    EXPECT_NEAR(c.E, 742.8203, 5e-5);
    EXPECT_NEAR(c.thetaPlus / kDeg, 93.8251, 5e-5);
    EXPECT_NEAR(c.thetaMinus / kDeg, 93.8251, 5e-5);

    const BaseOutlines o = BuildBasePiece(k015000, input, SeamLayout::kWhole, 0, kOuterSurface, 2);
    ASSERT_EQ(o.rect.size(), 17u);
    EXPECT_AT(o.rect[0], -209.8076, 0, 550);
    EXPECT_AT(o.rect[16], -209.8076, 0, 550);
    EXPECT_AT(o.rect[1], -209.8076, 198, 550);
    EXPECT_AT(o.rect[4], 50, 200, 400);
    EXPECT_AT(o.rect[8], 309.8076, 0, 250);
    for (int i : {0, 1}) EXPECT_AT(o.round[size_t(i)], -150, 0, 0);
    EXPECT_AT(o.round[2], -109.5468, 102.4671, 0);
    for (int i : {3, 4, 5}) EXPECT_AT(o.round[size_t(i)], -10.0067, 149.6658, 0);
    EXPECT_AT(o.round[6], 102.4671, 109.5468, 0);
    for (int i : {7, 8, 9}) EXPECT_AT(o.round[size_t(i)], 150, 0, 0);
    // The fans' end points and the side middles share one round point
    // exactly, so each side's triangle meets the round end in one point.
    for (int m : {0, 4, 8, 12}) {
        const int before = (m + 15) % 16, after = m + 1;
        EXPECT_EQ(o.round[size_t(before)].x, o.round[size_t(m)].x) << m;
        EXPECT_EQ(o.round[size_t(before)].y, o.round[size_t(m)].y) << m;
        EXPECT_EQ(o.round[size_t(after)].x, o.round[size_t(m)].x) << m;
        EXPECT_EQ(o.round[size_t(after)].y, o.round[size_t(m)].y) << m;
    }
}

// The plane of each flat side triangle touches the round end: the line from
// the side's base point (where the line of the side meets the base plane,
// found from the 3D points) to its round point is square to the radius
// there; and that base point lies at x = E.
struct ContactCase {
    const char* why;
    const TiltedBaseFigure* figure;
    BaseValues values;
    int side;
};

BaseValues With(void (*change)(BaseValues&)) {
    BaseValues v;
    change(v);
    return v;
}

TEST(TiltedBaseRing, SideTrianglesTouchTheRoundEnd) {
    const ContactCase cases[] = {
        {"worked example, outer", &k015000, {}, kOuterSurface},
        {"worked example, development", &k015000, {}, kDevelopmentSurface},
        {"worked example, inner", &k015000, {}, kInnerSurface},
        {"steep tilt, offset back", &k015000, With([](BaseValues& v) { v.alpha = 70, v.xc = -80; }),
         kDevelopmentSurface},
        {"shifted towards -y", &k015100, With([](BaseValues& v) { v.yc = -90; }), kOuterSurface},
        {"shifted towards +y beyond the side", &k015100, With([](BaseValues& v) { v.yc = 260, v.D = 250; }),
         kDevelopmentSurface},
    };
    const int n = 3;
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.figure->code << ": " << c.why);
        Input input = MakeInput(*c.figure, c.values);
        ASSERT_EQ(CheckConditions(*c.figure, &input.in), 1);
        const BaseOutlines o = Ring(*c.figure, input, c.side, n);
        const fw::Point3 &high = o.rect[0], &low = o.rect[size_t(2 * n + 4)];
        const fw::Point3 along{low.x - high.x, low.y - high.y, low.z - high.z};
        const double R = std::hypot(o.round[0].x, o.round[0].y);
        const RectRoundParams p = ReadParams(*c.figure, &input.in);
        const EndSizes s = SizesFor(p, c.side);
        const Contacts k = ContactsOf(p, s.b / 2, s.R);
        for (int m : {n + 2, 3 * n + 6}) {
            const fw::Point3 &side = o.rect[size_t(m)], &q = o.round[size_t(m)];
            const double f = side.z / along.z;
            const double bx = side.x - f * along.x, by = side.y - f * along.y;
            EXPECT_NEAR(bx, k.E, 1e-9 * std::fabs(k.E));
            const double tx = bx - q.x, ty = by - q.y;
            EXPECT_NEAR((tx * q.x + ty * q.y) / (std::hypot(tx, ty) * R), 0.0, 1e-12) << "side middle " << m;
            EXPECT_NEAR(std::hypot(q.x, q.y), R, 1e-9);
        }
        // The polar angles of the two points of contact are thetaPlus and
        // -thetaMinus.
        EXPECT_NEAR(std::atan2(o.round[size_t(n + 2)].y, o.round[size_t(n + 2)].x), k.thetaPlus, 1e-12);
        EXPECT_NEAR(std::atan2(o.round[size_t(3 * n + 6)].y, o.round[size_t(3 * n + 6)].x), -k.thetaMinus, 1e-12);
    }
}

TEST(TiltedBaseRing, SymmetryAndTheLateralOffset) {
    // Without a lateral offset point i and point 4n + 8 - i are mirror
    // images in y = 0, and 015100 builds what 015000 builds.
    const int n = 3;
    BaseValues v;
    v.alpha = 40, v.xc = -60, v.seam = 2;
    const Input a = MakeInput(k015000, v), b = MakeInput(k015100, v);
    for (int side : {kInnerSurface, kDevelopmentSurface, kOuterSurface}) {
        SCOPED_TRACE(side);
        const BaseOutlines o = Ring(k015000, a, side, n), l = Ring(k015100, b, side, n);
        const int last = RingCount(n) - 1;
        for (int i = 0; i <= last; ++i) {
            const fw::Point3 &p = o.rect[size_t(i)], &pm = o.rect[size_t(last - i)];
            const fw::Point3 &q = o.round[size_t(i)], &qm = o.round[size_t(last - i)];
            EXPECT_NEAR(p.x, pm.x, 1e-9);
            EXPECT_NEAR(p.y, -pm.y, 1e-9);
            EXPECT_NEAR(p.z, pm.z, 1e-9);
            EXPECT_NEAR(q.x, qm.x, 1e-9);
            EXPECT_NEAR(q.y, -qm.y, 1e-9);
            EXPECT_EQ(p.x, l.rect[size_t(i)].x);
            EXPECT_EQ(p.y, l.rect[size_t(i)].y);
            EXPECT_EQ(p.z, l.rect[size_t(i)].z);
            EXPECT_EQ(q.x, l.round[size_t(i)].x);
            EXPECT_EQ(q.y, l.round[size_t(i)].y);
        }
    }
    // A round end as wide as the rectangle: the +-y sides touch it at +-90
    // degrees.
    v.D = 400, v.t = 2;
    const Input wide = MakeInput(k015000, v);
    const BaseOutlines w = Ring(k015000, wide, kOuterSurface, n);
    EXPECT_NEAR(w.round[size_t(n + 2)].x, 0.0, 1e-9);
    EXPECT_NEAR(w.round[size_t(n + 2)].y, 200.0, 1e-9);
    EXPECT_NEAR(w.round[size_t(3 * n + 6)].x, 0.0, 1e-9);
    EXPECT_NEAR(w.round[size_t(3 * n + 6)].y, -200.0, 1e-9);
}

// Sides a (along x) and b, corner radius r and round radius R of each
// surface and fibre, measured on the built ring: a from the high to the low
// side middle, b across, r from the first corner point to the corner, R at
// the round end's first point.
struct SizeCase {
    int side, fibreRect, fibreRound;
    double a, b, r, R;
};

TEST(TiltedBaseRing, SizesOfEachSurfaceAndFibre) {
    const SizeCase cases[] = {
        {kInnerSurface, 1, 1, 596, 396, 0, 148},
        {kOuterSurface, 0, 0, 600, 400, 2, 150},
        {kDevelopmentSurface, 0, 0, 596, 396, 0, 148},
        {kDevelopmentSurface, 1, 0, 598, 398, 1, 148},
        {kDevelopmentSurface, 2, 1, 600, 400, 2, 149},
        {kDevelopmentSurface, 3, 2, 600, 400, 0, 150},
        {kDevelopmentSurface, -1, 7, 600, 400, 0, 150},
        {5, 0, 0, 600, 400, 0, 150},  // any other surface: the entered sizes, sharp
    };
    const int n = 2;
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " fibres " << c.fibreRect << " " << c.fibreRound);
        BaseValues v;
        v.fibreRect = c.fibreRect, v.fibreRound = c.fibreRound;
        const Input input = MakeInput(k015000, v);
        const BaseOutlines o = Ring(k015000, input, c.side, n);
        EXPECT_NEAR(Dist(o.rect[0], o.rect[2 * n + 4]), c.a, 1e-9);
        EXPECT_NEAR(Dist(o.rect[n + 2], o.rect[3 * n + 6]), c.b, 1e-9);
        EXPECT_NEAR(c.b / 2 - Dist(o.rect[0], o.rect[1]), c.r, 1e-9);
        EXPECT_NEAR(std::hypot(o.round[0].x, o.round[0].y), c.R, 1e-9);
        if (c.r == 0) {  // every point of a fan in the corner
            for (int j = 2; j <= n + 1; ++j) EXPECT_LT(Dist(o.rect[1], o.rect[size_t(j)]), 1e-9) << j;
        }
    }
}

// ---- seams -------------------------------------------------------------------------

// Where each value starts each piece on the ring as built, the plan angle of
// the seam's side middle seen from the rectangle centre, and the reversal of
// the development outlines.
struct PieceCase {
    int seam;
    SeamLayout layout;
    int piece;
    int start;  // ring index of the piece's first point, in units of n + 2
};

TEST(TiltedBaseSeams, EveryValueCutsItsPieces) {
    const PieceCase cases[] = {
        {0, SeamLayout::kWhole, 0, 2},          {1, SeamLayout::kWhole, 0, 3},
        {2, SeamLayout::kWhole, 0, 0},          {3, SeamLayout::kWhole, 0, 1},
        {4, SeamLayout::kHalves, 0, 0},         {4, SeamLayout::kHalves, 1, 2},
        {4, SeamLayout::kHalves, 7, 2},  // any piece above 0 is the second half
        {5, SeamLayout::kHalves, 0, 1},         {5, SeamLayout::kHalves, 1, 3},
        {6, SeamLayout::kCornerQuarters, 0, 0}, {6, SeamLayout::kCornerQuarters, 1, 1},
        {6, SeamLayout::kCornerQuarters, 2, 2}, {6, SeamLayout::kCornerQuarters, 3, 3},
        {6, SeamLayout::kCornerQuarters, 4, 0},  // any other piece is the first quarter
    };
    const int n = 3, period = 4 * n + 8;
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "seam " << c.seam << " piece " << c.piece);
        for (const TiltedBaseFigure* f : FiguresOf<TiltedBaseFigure>(kFigures)) {
            BaseValues v;
            v.seam = c.seam, v.yc = f == &k015100 ? -40 : 0;
            Input input = MakeInput(*f, v);
            const BaseOutlines ring = Ring(*f, input, kDevelopmentSurface, n);
            const BaseOutlines o = BuildBasePiece(*f, input, c.layout, c.piece, kDevelopmentSurface, n);
            ASSERT_EQ(int(o.rect.size()), recttrans::PiecePoints(c.layout, n));
            for (size_t i = 0; i < o.rect.size(); ++i) {
                const size_t at = size_t((c.start * (n + 2) + int(i)) % period);
                EXPECT_EQ(o.rect[i].x, ring.rect[at].x) << i;
                EXPECT_EQ(o.rect[i].y, ring.rect[at].y) << i;
                EXPECT_EQ(o.round[i].x, ring.round[at].x) << i;
            }
            if (c.layout == SeamLayout::kWhole) {
                // The seam's side middle at the plan angle the value names.
                const double angle = std::atan2(o.rect[0].y - v.yc, o.rect[0].x - v.xc) / kDeg;
                const std::vector<int> named =
                    recttrans::SeamPlanAngles(recttrans::SeamTable::kSideMiddleSeams, c.seam,
                                              recttrans::RingTurn::kClockwise);
                ASSERT_EQ(named.size(), 1u);
                EXPECT_NEAR(std::fmod(angle + 360, 360), named[0], 1e-9);
            }
            // Option 7 reverses the development outlines only.
            input.OuterSurface(1);
            const BaseOutlines r = BuildBasePiece(*f, input, c.layout, c.piece, kDevelopmentSurface, n);
            const BaseOutlines outer = BuildBasePiece(*f, input, c.layout, c.piece, kOuterSurface, n);
            input.OuterSurface(0);
            const BaseOutlines outerAsBuilt = BuildBasePiece(*f, input, c.layout, c.piece, kOuterSurface, n);
            const size_t last = o.rect.size() - 1;
            for (size_t i = 0; i <= last; ++i) {
                EXPECT_EQ(r.rect[i].x, o.rect[last - i].x);
                EXPECT_EQ(r.round[i].y, o.round[last - i].y);
                EXPECT_EQ(outer.rect[i].x, outerAsBuilt.rect[i].x);
            }
        }
    }
}

// ---- conditions --------------------------------------------------------------------

struct ConditionCase {
    const char* why;
    const TiltedBaseFigure* figure;
    BaseValues values;
    std::string flags;
};

// The tilt and height that put the +-y side lines' base points 10 short of
// the round end's centre line with a tilt whose sine is below 1e-6.
BaseValues TinyTilt() {
    BaseValues v;
    v.H = 0.001, v.alpha = 5e-5, v.D = 500;
    v.xc = 10 - v.H / std::tan(v.alpha * kDeg);
    return v;
}

TEST(TiltedBaseConditions, OrderAndBounds) {
    const ConditionCase cases[] = {
        {"defaults", &k015000, {}, "1111111111111"},
        {"defaults", &k015100, {}, "11111111111111"},
        {"no tilt: the side lines and E are not defined", &k015000, With([](BaseValues& v) { v.alpha = 0; }),
         "1111111110100"},
        {"tilt 90", &k015000, With([](BaseValues& v) { v.alpha = 90; }), "1111111101111"},
        {"tilt below 0: the side lines meet the base behind it", &k015000,
         With([](BaseValues& v) { v.alpha = -30; }), "1111111110110"},
        {"thickness read from position 6", &k015100, With([](BaseValues& v) { v.t = -1; }), "10111111111111"},
        {"side along x of exactly twice the thickness", &k015000, With([](BaseValues& v) { v.A = 4; }),
         "1111101111111"},
        {"side lines' base points inside the round end", &k015000, With([](BaseValues& v) { v.D = 1600; }),
         "1111111111101"},
        {"E below 0", &k015000, With([](BaseValues& v) { v.xc = -800; }), "1111111111110"},
        // 4E^2 = 2207127.6: with D = 1520 the -y side's line (B - 2 yc =
        // 100) meets the base inside the round end, the +y side's (700) not.
        {"-y side line inside", &k015100, With([](BaseValues& v) { v.yc = 150, v.D = 1520; }),
         "11111111111011"},
        {"+y side line inside", &k015100, With([](BaseValues& v) { v.yc = -150, v.D = 1520; }),
         "11111111111101"},
        // A tilt whose sine is below 1e-6 is tested like any other: far out,
        // the side lines hold; brought back to the round end, they fail.
        {"tiny tilt, base points far out", &k015100, With([](BaseValues& v) { v.alpha = 5e-5; }),
         "11111111111111"},
        {"tiny tilt, base points inside the round end", &k015000, TinyTilt(), "1111111111101"},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.figure->code << ": " << c.why);
        Input input = MakeInput(*c.figure, c.values);
        fig::test::ExpectConditionFlags(
            input, [&](fw::CalcInput* in) { return CheckConditions(*c.figure, in); }, ConditionCount(*c.figure),
            c.flags);
    }
}

TEST(TiltedBaseConditions, TheLowSideAtTheBasePlaneFails) {
    for (const TiltedBaseFigure* f : FiguresOf<TiltedBaseFigure>(kFigures)) {
        BaseValues v;
        v.alpha = 37;
        v.H = std::fabs(std::sin(v.alpha * std::numbers::pi / 180)) * v.A / 2;
        Input input = MakeInput(*f, v);
        const std::string flags = f == &k015000 ? "1111111111011" : "11111111110111";
        fig::test::ExpectConditionFlags(
            input, [&](fw::CalcInput* in) { return CheckConditions(*f, in); }, ConditionCount(*f), flags);
        v.H = std::nextafter(v.H, 1e9);
        Input above = MakeInput(*f, v);
        EXPECT_EQ(CheckConditions(*f, &above.in), 1) << f->code;
    }
}

// The input of the tiny tilt passes every test a check stopping before the
// side lines at abs(sin) < 1e-6 would make, yet its points of contact have
// no real value (the arc cosine's argument is above 1): the check refuses
// it, and the builders still give finite outlines.
TEST(TiltedBaseConditions, InputsWithoutPointsOfContactAreRefused) {
    const BaseValues v = TinyTilt();
    ASSERT_LT(std::fabs(std::sin(v.alpha * kDeg)), 1e-6);
    Input input = MakeInput(k015000, v);
    const RectRoundParams p = ReadParams(k015000, &input.in);
    const auto checks = Conditions(k015000);
    for (size_t i = 0; i < 11; ++i) EXPECT_TRUE(checks[i].holds({&k015000, p})) << checks[i].name;
    const EndSizes s = SizesFor(p, kDevelopmentSurface);
    const double E = p.H / std::tan(p.alpha * kDeg) + p.xc;
    EXPECT_GT(s.R / std::sqrt(s.b * s.b / 4 + E * E), 1.0);
    EXPECT_EQ(CheckConditions(k015000, &input.in), 0);
    for (int side : {kInnerSurface, kDevelopmentSurface, kOuterSurface}) {
        const BaseOutlines o = Ring(k015000, input, side, 2);
        for (size_t i = 0; i < o.rect.size(); ++i)
            EXPECT_TRUE(std::isfinite(o.rect[i].x + o.rect[i].y + o.rect[i].z + o.round[i].x + o.round[i].y)) << i;
    }
}

TEST(TiltedBaseConditions, NamedInTheirOrder) {
    const std::vector<std::string> names[] = {
        {"height", "thickness", "A", "B", "D", "Awall", "Bwall", "Dwall", "alphabelow", "alphapositive",
         "lowside", "sidelines", "basefront"},
        {"height", "thickness", "A", "B", "D", "Awall", "Bwall", "Dwall", "alphabelow", "alphapositive",
         "lowside", "sideminus", "sideplus", "basefront"},
    };
    for (size_t k = 0; k < std::size(FiguresOf<TiltedBaseFigure>(kFigures)); ++k) {
        const TiltedBaseFigure& f = *FiguresOf<TiltedBaseFigure>(kFigures)[k];
        const auto checks = Conditions(f);
        ASSERT_EQ(checks.size(), names[k].size()) << f.code;
        for (size_t i = 0; i < checks.size(); ++i) EXPECT_EQ(checks[i].name, names[k][i]) << f.code;
    }
}

// ---- pieces through the drivers --------------------------------------------------------

using fig::test::Plane;
using fig::test::Space;

struct Bound {
    const TiltedBaseFigure* figure;
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*space)(fw::CalcInput*, fw::SpaceResult*);
};
// Every figure of this row type in the family's declaration.
const std::vector<Bound> kBound = fig::test::EachRowOf<TiltedBaseFigure, Bound, kFigures>(
    []<const TiltedBaseFigure& F>() { return Bound{&F, &Plugin<F>::Plane, &Plugin<F>::Space}; });

TEST(TiltedBaseDrivers, EverySeamValueGivesItsSheetsAndPoints) {
    // Set S2: the division count as entered, at least 1.
    const int sheets[] = {1, 1, 1, 1, 2, 2, 4, 0, 0};
    const int seams[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
    for (const auto& [divisions, n] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{3, 3}}) {
        for (const Bound& b : kBound) {
            for (size_t s = 0; s < std::size(seams); ++s) {
                SCOPED_TRACE(testing::Message() << b.figure->code << " seam " << seams[s] << " option 17 "
                                                << divisions);
                BaseValues v;
                v.seam = seams[s], v.divisions = divisions, v.yc = -30;
                Input input = MakeInput(*b.figure, v);
                Plane plane;
                EXPECT_EQ(b.plane(&input.in, &plane.result), 0);
                ASSERT_EQ(plane.result.sheets.count, sheets[s]);
                Space space;
                EXPECT_EQ(b.space(&input.in, &space.result), 0);
                ASSERT_EQ(space.result.bodies.count, sheets[s]);
                if (sheets[s] == 0) continue;
                const int points = recttrans::PiecePoints(recttrans::SeamChoiceOf(
                    recttrans::SeamTable::kSideMiddleSeams, seams[s])->layout, n);
                for (int k = 0; k < sheets[s]; ++k) {
                    EXPECT_EQ(plane.sheet(k).outline.count, 2 * points + 1);
                    EXPECT_EQ(space.result.bodies.items[k].surfaces.count, 4);
                }
            }
        }
    }
}

// The 3D area, as the framework measures a triangle.
double TriangleArea(const fw::Point3& a, const fw::Point3& b, const fw::Point3& c) {
    const fw::Triangle t{a, b, c};
    return fw::TriangleArea(&t);
}
double TriangleArea(const fw::Point2& a, const fw::Point2& b, const fw::Point2& c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Every piece of every layout: both developed edges as long as the ends in
// 3D, and the developed outline's area that of the strip's triangles in
// 3D.  With the rectangle developed on its inner surface (no corner arcs)
// each side face is one plane, and its developed triangle has its 3D area.
TEST(TiltedBaseDrivers, DevelopedLengthsAndAreasAreThoseIn3D) {
    const int n = 3;
    for (const Bound& b : kBound) {
        for (int seam = 0; seam <= 6; ++seam) {
            for (int fibre : {0, 1}) {
                SCOPED_TRACE(testing::Message() << b.figure->code << " seam " << seam << " fibre " << fibre);
                BaseValues v;
                v.seam = seam, v.divisions = n, v.fibreRect = fibre, v.yc = -30, v.alpha = 35;
                Input input = MakeInput(*b.figure, v);
                Plane plane;
                b.plane(&input.in, &plane.result);
                const SeamLayout layout =
                    recttrans::SeamChoiceOf(recttrans::SeamTable::kSideMiddleSeams, seam)->layout;
                ASSERT_EQ(plane.result.sheets.count, recttrans::PieceCount(layout));
                for (int k = 0; k < plane.result.sheets.count; ++k) {
                    const BaseOutlines o = BuildBasePiece(*b.figure, input, layout, k, kDevelopmentSurface, n);
                    const int g = int(o.rect.size()) - 1;
                    const fw::Point2* d = plane.sheet(k).outline.items;
                    auto P = [&](int i) { return d[i]; };
                    auto Q = [&](int i) { return d[2 * g + 1 - i]; };
                    double lp = 0, lq = 0, dp = 0, dq = 0, area3 = 0;
                    for (int i = 0; i < g; ++i) {
                        lp += Dist(o.rect[size_t(i)], o.rect[size_t(i + 1)]);
                        lq += Dist(o.round[size_t(i)], o.round[size_t(i + 1)]);
                        dp += std::hypot(P(i + 1).x - P(i).x, P(i + 1).y - P(i).y);
                        dq += std::hypot(Q(i + 1).x - Q(i).x, Q(i + 1).y - Q(i).y);
                        area3 += TriangleArea(o.rect[size_t(i)], o.round[size_t(i)], o.round[size_t(i + 1)]) +
                                 TriangleArea(o.rect[size_t(i)], o.round[size_t(i + 1)], o.rect[size_t(i + 1)]);
                    }
                    EXPECT_NEAR(dp, lp, 1e-9 * lp);
                    EXPECT_NEAR(dq, lq, 1e-9 * lq);
                    double area2 = 0;
                    for (int i = 0; i + 1 < plane.sheet(k).outline.count; ++i)
                        area2 += d[i].x * d[i + 1].y - d[i + 1].x * d[i].y;
                    EXPECT_NEAR(std::fabs(area2) / 2, area3, 1e-9 * area3);
                    if (fibre != 0) continue;
                    // The side faces inside the piece: generators m - 1, m and
                    // m + 1 around each side middle m meet in one round point.
                    for (int m = n + 2; m < g; m += n + 2) {
                        const fw::Point3 &a = o.rect[size_t(m - 1)], &c = o.rect[size_t(m + 1)],
                                         &q = o.round[size_t(m)];
                        const fw::Point3& mid = o.rect[size_t(m)];
                        // Planar: the middle point lies on the line of the side.
                        EXPECT_NEAR(2 * TriangleArea(a, mid, c) / Dist(a, c), 0.0, 1e-9) << m;
                        EXPECT_NEAR(TriangleArea(P(m - 1), P(m + 1), Q(m)), TriangleArea(a, c, q),
                                    1e-9 * TriangleArea(a, c, q))
                            << m;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace fig::rectround::test
