// The cut curves of the bend and offset pieces: the worked examples, the
// elbows' own formulas, the mitres in their bisecting planes, and the
// figures that are special cases of others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <cmath>
#include <vector>

#include "bend_fixture.h"
#include "bends.h"

namespace fig::bends::test {
namespace {

constexpr double kTol = 5e-5;  // the examples' four decimals

struct Expected {
    int piece;
    bool last;
    double p[3][3];  // the first three points
};

template <typename Pieces>
void ExpectFirstPoints(const Pieces& pieces, const std::vector<Expected>& cases) {
    for (const Expected& e : cases) {
        SCOPED_TRACE("piece " + std::to_string(e.piece) + (e.last ? " last" : " first"));
        const std::vector<fw::Point3>& c = e.last ? pieces[size_t(e.piece)].last : pieces[size_t(e.piece)].first;
        for (int i = 0; i < 3; ++i) ExpectPoint(c[size_t(i)], e.p[i][0], e.p[i][1], e.p[i][2], kTol);
    }
}

TEST(BendCurves, SegmentedBendExample) {
    // R 300, D 100, S 100, E 80, 90 degrees in two middle segments, k = 4.
    for (const BendFigure* f : {&k072100, &k072110, &k072111, &k073000}) {
        SCOPED_TRACE(Name(f->code));
        Input input = MakeInput(*f);
        const auto pieces = PiecesOf(*f, input, kOuterSurface);
        ASSERT_EQ(pieces.size(), 4u);
        ExpectFirstPoints(pieces, {{0, false, {{100, 250, 0}, {100, 300, 50}, {100, 350, 0}}},
                                   {0, true, {{-66.9873, 250, 0}, {-80.3848, 300, 50}, {-93.7822, 350, 0}}},
                                   {1, false, {{-93.7822, 350, 0}, {-80.3848, 300, -50}, {-66.9873, 250, 0}}},
                                   {3, true, {{-350, -80, 0}, {-300, -80, -50}, {-250, -80, 0}}}});
        // Five points a quarter turn apart, the fifth the first again.
        EXPECT_EQ(pieces[0].first.size(), 5u);
        ExpectPoint(pieces[0].first[4], 100, 250, 0, 1e-9);
    }
}

TEST(BendCurves, InclinedElbowExample) {
    // R 400, D 100, phi 90: pieces in layout order piece 2, piece 1.
    BendValues v;
    v.R = 400;
    v.angle = 90;
    Input input = MakeInput(k071000, v);
    const auto pieces = PiecesOf(k071000, input, kOuterSurface);
    ASSERT_EQ(pieces.size(), 2u);
    ExpectFirstPoints(pieces, {{1, false, {{-38.2683, 38.2683, 0}, {0, 0, -50}, {38.2683, -38.2683, 0}}},
                               {1, true, {{-180.9297, -306.1467, 0}, {-126.8101, -306.1467, -50}, {-72.6905, -306.1467, 0}}},
                               {0, false, {{306.1467, 72.6905, 0}, {306.1467, 126.8101, 50}, {306.1467, 180.9297, 0}}},
                               {0, true, {{38.2683, -38.2683, 0}, {0, 0, 50}, {-38.2683, 38.2683, 0}}}});
}

TEST(BendCurves, ReducingBendExample) {
    // R 500, D2 300 at the start, D1 200 at the end, 90 degrees, n = 2.
    BendValues v;
    v.R = 500;
    v.D = 200;
    v.D2 = 300;
    Input input = MakeInput(k074000, v);
    const BendGeometry g = GeometryOf(ReadView(k074000, &input.in));
    std::vector<PieceCurves> pieces(4);
    for (int a = 0; a < 4; ++a) {
        pieces[size_t(a)].first.resize(5);
        pieces[size_t(a)].last.resize(5);
        BendPieceCurves(g, a, kOuterSurface, pieces[size_t(a)].first.data(), pieces[size_t(a)].last.data(), 4);
    }
    ExpectFirstPoints(pieces, {{0, false, {{0, 0, 350}, {0, 150, 500}, {0, 0, 650}}},
                               {0, true, {{96.0151, 0, 358.3333}, {133.9746, 141.6667, 500}, {171.9341, 0, 641.6667}}},
                               {3, false, {{608.3333, 0, 163.0024}, {500, -108.3333, 133.9746}, {391.6667, 0, 104.9468}}},
                               {3, true, {{600, 0, 0}, {500, -100, 0}, {400, 0, 0}}}});
}

TEST(OffsetCurves, PlainOffsetExample) {
    // L 1000, S 200, E 200, H 300, D 100: T = tan(atan2(300, 600) / 2).
    const std::vector<Expected> example = {
        {0, false, {{0, -50, 0}, {0, 0, 50}, {0, 50, 0}}},
        {0, true, {{211.8034, -50, 0}, {200, 0, 50}, {188.1966, 50, 0}}},
        {1, false, {{188.1966, 50, 0}, {200, 0, -50}, {211.8034, -50, 0}}},
        {1, true, {{788.1966, 350, 0}, {800, 300, -50}, {811.8034, 250, 0}}},
        {2, false, {{811.8034, 250, 0}, {800, 300, 50}, {788.1966, 350, 0}}},
        {2, true, {{1000, 250, 0}, {1000, 300, 50}, {1000, 350, 0}}}};
    // The offsets of two components with none in the second reproduce it.
    for (const OffsetFigure* f : FiguresOf<OffsetFigure>(kFigures)) {
        SCOPED_TRACE(Name(f->code));
        Input input = MakeInput(*f);
        ExpectFirstPoints(PiecesOf(*f, input, kOuterSurface), example);
    }
}

TEST(OffsetCurves, SecondComponentFollowsTheFormula) {
    // e2 lengthens the middle piece along the axis: Lm = |(L0 - S - E, e2)|,
    // and the displacement |(e1, e2)| turned about x by atan2(e2, e1).
    OffsetValues v;
    v.e2 = 400;
    Input input = MakeInput(k080100, v);
    const auto pieces = PiecesOf(k080100, input, kOuterSurface);
    const double lm = std::hypot(600.0, 400.0), y = std::hypot(300.0, 400.0), psi = std::atan2(400.0, 300.0);
    const double hx = lm + 400;
    // The axis points: the mean of each curve.
    auto centre = [](const std::vector<fw::Point3>& c) {
        fw::Point3 m{0, 0, 0};
        for (size_t i = 0; i + 1 < c.size(); ++i) m = {m.x + c[i].x, m.y + c[i].y, m.z + c[i].z};
        const double n = double(c.size() - 1);
        return fw::Point3{m.x / n, m.y / n, m.z / n};
    };
    ExpectPoint(centre(pieces[1].first), 200, 0, 0, 1e-9);
    ExpectPoint(centre(pieces[1].last), hx - 200, y * std::cos(psi), y * std::sin(psi), 1e-9);
    ExpectPoint(centre(pieces[2].last), hx, y * std::cos(psi), y * std::sin(psi), 1e-9);
    EXPECT_NEAR(ShapeOf(GeometryOf(ReadView(k080100, &input.in))).incline, std::atan2(y, lm), 1e-15);
}

// The right elbows as their own table gives them: piece 1 (the bend's end
// piece) along -y, piece 2 (the start piece) along +x, the joint x + y = 0.
TEST(BendCurves, RightElbowsFollowTheirFormulas) {
    const double tau1 = 20, tau2 = -15, psi1 = 30, psi2 = 70;
    for (const BendFigure* f : {&k070000, &k070100, &k070110}) {
        SCOPED_TRACE(Name(f->code));
        BendValues v;
        v.E = 400;  // L1
        v.S = 350;  // L2
        v.endTilt = tau1, v.startTilt = tau2, v.endTurn = psi1, v.startTurn = psi2;
        Input input = MakeInput(*f, v);
        input.Divisions(3).SeamAngle(25);
        const bool tilted = f != &k070000, turned = f == &k070110;
        for (int side : {-1, 0, 1}) {
            const auto pieces = PiecesOf(*f, input, side);
            const double r = WallRadius(100, 2, side);
            const int k = 12;
            for (int i = 0; i <= k; ++i) {
                const double w1 = i * 2 * kPi / k + kPi / 2 + 25 * kDegree;
                const double w2 = i * 2 * kPi / k - kPi / 2 + 25 * kDegree;
                const double t1 = tilted ? std::tan(tau1 * kDegree) : 0, t2 = tilted ? std::tan(tau2 * kDegree) : 0;
                const double s1 = turned ? std::sin(w1 + psi1 * kDegree) : std::sin(w1);
                const double s2 = turned ? std::sin(w2 + psi2 * kDegree) : std::sin(w2);
                const PieceCurves& p1 = pieces[1];
                const PieceCurves& p2 = pieces[0];
                ExpectPoint(p1.first[size_t(i)], -r * std::sin(w1), r * std::sin(w1), r * std::cos(w1), 1e-9);
                ExpectPoint(p1.last[size_t(i)], -r * std::sin(w1), t1 * r * s1 - 400, r * std::cos(w1), 1e-9);
                ExpectPoint(p2.first[size_t(i)], 350 + t2 * r * s2, r * std::sin(w2), r * std::cos(w2), 1e-9);
                ExpectPoint(p2.last[size_t(i)], -r * std::sin(w2), r * std::sin(w2), r * std::cos(w2), 1e-9);
            }
        }
    }
}

// Each joint curve is the same ellipse for both pieces, entered half a turn
// later by the second, and lies in the plane that bisects their axes.
void ExpectMitresBisect(const std::vector<PieceCurves>& pieces) {
    const int k = int(pieces[0].first.size()) - 1;
    auto direction = [](const PieceCurves& p) {
        fw::Point3 d = {p.last[0].x - p.first[0].x, p.last[0].y - p.first[0].y, p.last[0].z - p.first[0].z};
        const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        return fw::Point3{d.x / l, d.y / l, d.z / l};
    };
    for (size_t a = 0; a + 1 < pieces.size(); ++a) {
        SCOPED_TRACE("joint " + std::to_string(a));
        const fw::Point3 d1 = direction(pieces[a]), d2 = direction(pieces[a + 1]);
        const fw::Point3 n = {d1.x + d2.x, d1.y + d2.y, d1.z + d2.z};
        const std::vector<fw::Point3>& joint = pieces[a].last;
        for (int i = 0; i <= k; ++i) {
            const fw::Point3& p = joint[size_t(i)];
            const fw::Point3& q = pieces[a + 1].first[size_t((i + k / 2) % k)];
            EXPECT_NEAR(Distance(p, q), 0, 1e-9);
            EXPECT_NEAR((p.x - joint[0].x) * n.x + (p.y - joint[0].y) * n.y + (p.z - joint[0].z) * n.z, 0, 1e-9);
        }
        // The generators of each piece are parallel: a straight cylinder.
        for (int i = 0; i <= k; ++i) {
            const fw::Point3 e = direction(PieceCurves{{pieces[a].first[size_t(i)]}, {pieces[a].last[size_t(i)]}});
            EXPECT_NEAR(Distance(e, d1), 0, 1e-9);
        }
    }
}

TEST(BendCurves, MitresLieInTheBisectingPlanes) {
    BendValues v;
    v.n = 3;
    v.angle = 110;
    v.startTilt = 10, v.endTilt = -12, v.startTurn = 40, v.endTurn = 15;
    for (const BendFigure* f : {&k070110, &k071000, &k072000, &k072110, &k072111}) {
        SCOPED_TRACE(Name(f->code));
        Input input = MakeInput(*f, v);
        input.Divisions(3).SeamAngle(10);
        ExpectMitresBisect(PiecesOf(*f, input, kOuterSurface));
    }
    for (const OffsetFigure* f : {&k080000, &k080111}) {
        SCOPED_TRACE(Name(f->code));
        OffsetValues o;
        o.e2 = -150, o.startTilt = 20, o.endTilt = 10, o.startTurn = 30, o.endTurn = 50;
        Input input = MakeInput(*f, o);
        input.Divisions(2);
        ExpectMitresBisect(PiecesOf(*f, input, kOuterSurface));
    }
}

TEST(BendCurves, ReducingJointsLieInTheirPlanes) {
    // Joint j in the plane through the y axis at (2j + 1) beta from z; the
    // pieces share its points, the second entering half a turn later.
    BendValues v;
    v.R = 500, v.D = 200, v.D2 = 300, v.n = 3;
    Input input = MakeInput(k074000, v);
    input.Divisions(2);
    const BendGeometry g = GeometryOf(ReadView(k074000, &input.in));
    const int k = 8;
    const double beta = kPi / 2 / 8;
    std::vector<fw::Point3> f0(k + 1), l0(k + 1), f1(k + 1), l1(k + 1);
    for (int j = 0; j <= 3; ++j) {
        BendPieceCurves(g, j, kOuterSurface, f0.data(), l0.data(), k);
        BendPieceCurves(g, j + 1, kOuterSurface, f1.data(), l1.data(), k);
        const double theta = (2 * j + 1) * beta;
        for (int i = 0; i <= k; ++i) {
            EXPECT_NEAR(l0[size_t(i)].x * std::cos(theta) - l0[size_t(i)].z * std::sin(theta), 0, 1e-9);
            EXPECT_NEAR(Distance(l0[size_t(i)], f1[size_t((i + k / 2) % k)]), 0, 1e-9);
        }
        // Across the bend plane the joint ellipse has the joint's radius.
        const double rho = 150 - (j + 0.5) * 50.0 / 4;
        EXPECT_NEAR(std::fabs(l0[2].y), rho, 1e-9);
    }
}

TEST(BendCurves, SeamsAlternateBetweenThroatAndBack) {
    Input input = MakeInput(k072000);
    const auto pieces = PiecesOf(k072000, input, kOuterSurface);
    // Piece 0 starts on the throat (y = R - r), piece 1 on the back.
    ExpectPoint(pieces[0].first[0], 0, 250, 0, 1e-9);
    EXPECT_NEAR(std::hypot(pieces[1].first[0].x, pieces[1].first[0].y), 350 / std::cos(kPi / 12), 1e-9);
    EXPECT_NEAR(std::hypot(pieces[2].first[0].x, pieces[2].first[0].y), 250 / std::cos(kPi / 12), 1e-9);
}

TEST(BendCurves, OuterSurfaceOptionReversesOnlyTheDevelopmentCurves) {
    BendValues v;
    v.startTilt = 10, v.endTilt = 5;
    Input plain = MakeInput(k072110, v);
    Input other(plain);
    other.OuterSurface(1);
    for (int side : {-1, 0, 1}) {
        const auto a = PiecesOf(k072110, plain, side), b = PiecesOf(k072110, other, side);
        for (size_t p = 0; p < a.size(); ++p)
            for (size_t i = 0; i < a[p].first.size(); ++i) {
                const size_t j = side == 0 ? a[p].first.size() - 1 - i : i;
                EXPECT_EQ(Distance(a[p].first[i], b[p].first[j]), 0);
                EXPECT_EQ(Distance(a[p].last[i], b[p].last[j]), 0);
            }
    }
}

TEST(BendCurves, PieceOutsideTheBendLeavesTheArrays) {
    Input input = MakeInput(k072100);
    const BendGeometry g = GeometryOf(ReadView(k072100, &input.in));
    for (int a : {-1, 4}) {
        std::vector<fw::Point3> first(5, {7, 7, 7}), last(5, {7, 7, 7});
        BendPieceCurves(g, a, kOuterSurface, first.data(), last.data(), 4);
        for (const auto& p : first) ExpectPoint(p, 7, 7, 7, 0);
        for (const auto& p : last) ExpectPoint(p, 7, 7, 7, 0);
    }
}

// Figures that are special cases of others build the same curves.
TEST(BendCurves, SpecialCasesBuildTheSameCurves) {
    struct Case {
        const char* why;
        const BendFigure* general;
        BendValues values;
        const BendFigure* special;
    };
    BendValues zeroTurns;
    zeroTurns.startTilt = 12, zeroTurns.endTilt = -7;
    BendValues squareEnds;
    BendValues noLengths;
    noLengths.S = noLengths.E = 0;
    const Case cases[] = {
        {"zero tilts are the square ends", &k072110, squareEnds, &k072100},
        {"zero turns are the plain tilts", &k072111, zeroTurns, &k072110},
        {"no straight lengths are the plain segmented bend", &k072100, noLengths, &k072000},
        {"zero turns of the elbow are its tilts", &k070110, zeroTurns, &k070100},
        {"zero tilts of the elbow are its square ends", &k070100, squareEnds, &k070000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Input a = MakeInput(*c.general, c.values), b = MakeInput(*c.special, c.values);
        a.Divisions(2).SeamAngle(33), b.Divisions(2).SeamAngle(33);
        ExpectSamePieces(PiecesOf(*c.general, a, kDevelopmentSurface), PiecesOf(*c.special, b, kDevelopmentSurface));
    }
}

TEST(OffsetCurves, TurnedEndsWithoutTurnsAreTheTiltedOffset) {
    OffsetValues v;
    v.e2 = 120, v.startTilt = 15, v.endTilt = -25;
    Input a = MakeInput(k080111, v), b = MakeInput(k080110, v);
    a.Divisions(3).SeamAngle(40), b.Divisions(3).SeamAngle(40);
    for (int side : {-1, 0, 1}) ExpectSamePieces(PiecesOf(k080111, a, side), PiecesOf(k080110, b, side));
    // So are the conditions, over cases near the mitres.
    for (double s : {5.0, 30.0, 60.0, 200.0})
        for (double tilt : {-40.0, 0.0, 40.0}) {
            OffsetValues w = v;
            w.S = w.E = s, w.startTilt = tilt, w.endTilt = -tilt;
            Input x = MakeInput(k080111, w), y = MakeInput(k080110, w);
            x.Divisions(45), y.Divisions(45);
            EXPECT_EQ(CheckConditions(k080111, &x.in), CheckConditions(k080110, &y.in));
            EXPECT_EQ(x.Flags(), y.Flags()) << "S " << s << " tilt " << tilt;
        }
}

// A segmented bend calculates at most its row's number of middle segments
// (more pieces would not fit the memory of one calculation); below that the
// typed number.
TEST(BendCurves, MiddleSegmentsUpToTheRowsCap) {
    for (const BendFigure* f : {&k072000, &k072100, &k072110, &k072111, &k073000, &k074000}) {
        SCOPED_TRACE(f->code);
        ASSERT_GT(f->segmentCap, 0);
        for (const int n : {0, 7, f->segmentCap, f->segmentCap + 1, 100000, INT32_MAX}) {
            BendValues v;
            v.n = n;
            Input input = MakeInput(*f, v);
            EXPECT_EQ(GeometryOf(ReadView(*f, &input.in)).segments, std::min(n, f->segmentCap)) << n;
        }
    }
}

}  // namespace
}  // namespace fig::bends::test
