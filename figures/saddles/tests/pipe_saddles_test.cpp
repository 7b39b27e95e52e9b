// The box, the vertical saddles and the special saddle on a round pipe:
// their conditions by cases, the counts of their sheets, curves, bodies and
// callbacks, their developments against the 3D curves, and the technology
// export's groups and quarter marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "calc_input_builder.h"
#include "extents.h"
#include "pipe_body.h"
#include "result_owners.h"
#include "results.h"
#include "saddles.h"

namespace fig::saddles {
namespace {

using test::Input;
constexpr double kPi = std::numbers::pi;

double Distance(const fw::Point3& a, const fw::Point3& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }
double Distance(const fw::Point2& a, const fw::Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The shared options of the inputs: 8 divisions of pipe and top, the
// technology values of the description files.
void SetOptions(Input& in) {
    in.options[17].intValue = 8;
    in.options[18].intValue = 8;
    in.options[19].value = 0.1;
    in.options[23].value = 50;
    in.options[30].value = 2;
    in.options[44].value = 3;
    in.options[51].value = 3;
}

// D 400, s 2, d 200, L 1000, p 500, v 40, l 300, w 240, H 400, t 2.
Input BoxInput(const BoxFigure& f) {
    Input in(ParameterCount(f), 187, 18);
    const BoxPositions& p = f.at;
    in.Param(p.pipeDiameter, 400).Param(p.boxWall, 2).Param(p.topDiameter, 200).Param(p.pipeLength, 1000);
    in.Param(p.position, 500).Param(p.topShift, 40).Param(p.footLength, 300).Param(p.footWidth, 240);
    in.Param(p.height, 400).Param(p.pipeWall, 2);
    SetOptions(in);
    return in;
}

// D 400, t 2, d 200, L 1000, p 500, Z 40, W 250, X 400, T 2, F 280.
Input SaddleInput(const VerticalSaddleFigure& f) {
    Input in(ParameterCount(f), 187, 20);
    const VerticalSaddlePositions& p = f.at;
    in.Param(p.pipeDiameter, 400).Param(p.saddleWall, 2).Param(p.topDiameter, 200).Param(p.pipeLength, 1000);
    in.Param(p.position, 500).Param(p.topShift, 40).Param(p.footWidth, 250).Param(p.height, 400);
    in.Param(p.pipeWall, 2).Param(p.footLength, 280);
    SetOptions(in);
    return in;
}

// D 400, t 2, d 200, L 1000, p 400, alpha 60, beta 30, H 500, l 100, T 2.
Input SpecialInput() {
    Input in(ParameterCount(k055000), 187, 19);
    const SpecialSaddlePositions& p = k055000.at;
    in.Param(p.pipeDiameter, 400).Param(p.branchWall, 2).Param(p.branchDiameter, 200).Param(p.pipeLength, 1000);
    in.Param(p.position, 400).Param(p.alpha, 60).Param(p.beta, 30).Param(p.upperLength, 500);
    in.Param(p.lowerLength, 100).Param(p.pipeWall, 2);
    SetOptions(in);
    return in;
}

// ---- conditions --------------------------------------------------------------------------

struct ConditionCase {
    const char* name;
    std::function<Input()> input;
    std::function<void(Input&)> change;
    int (*check)(fw::CalcInput*);
    const char* flags;
    int result;  // the hints leave it 1 with a flag 0
};
void PrintTo(const ConditionCase& c, std::ostream* out) { *out << c.name; }

class PipeSaddleConditions : public testing::TestWithParam<ConditionCase> {};

TEST_P(PipeSaddleConditions, FollowTheFigure) {
    const ConditionCase& c = GetParam();
    Input in = c.input();
    if (c.change) c.change(in);
    in.conditions.resize(in.conditions.size() + 1);
    in.Sync();
    for (auto& r : in.conditions) r.ok = 1;
    EXPECT_EQ(c.check(&in.in), c.result);
    EXPECT_EQ(in.Flags(), std::string(c.flags) + "1");
}

template <const auto& F>
int Check(fw::CalcInput* in) {
    return Plugin<F>::Check(in);
}
Input Box0() { return BoxInput(k052000); }
Input Box2() { return BoxInput(k052200); }
Input Saddle0() { return SaddleInput(k053000); }
Input Saddle2() { return SaddleInput(k053200); }

template <const BoxFigure& F>
std::function<void(Input&)> SetBox(int8_t BoxPositions::*at, double v, int8_t BoxPositions::*at2 = nullptr,
                                   double v2 = 0) {
    return [=](Input& in) {
        in.Param(F.at.*at, v);
        if (at2) in.Param(F.at.*at2, v2);
    };
}
template <const VerticalSaddleFigure& F>
std::function<void(Input&)> SetSaddle(int8_t VerticalSaddlePositions::*at, double v) {
    return [=](Input& in) { in.Param(F.at.*at, v); };
}
std::function<void(Input&)> SetSpecial(int8_t SpecialSaddlePositions::*at, double v,
                                       int8_t SpecialSaddlePositions::*at2 = nullptr, double v2 = 0) {
    return [=](Input& in) {
        in.Param(k055000.at.*at, v);
        if (at2) in.Param(k055000.at.*at2, v2);
    };
}

using BP = BoxPositions;
using SP = VerticalSaddlePositions;
using XP = SpecialSaddlePositions;

INSTANTIATE_TEST_SUITE_P(
    PipeSaddles, PipeSaddleConditions,
    testing::Values(
        // ---- the box: rows 14 and 16 stop, 15 to 17 wait for every row before
        // 14, the last also for 15 and 16.
        ConditionCase{"boxDefaults052000", Box0, nullptr, &Check<k052000>, "111111111111111111", 1},
        ConditionCase{"boxDefaults052200", Box2, nullptr, &Check<k052200>, "111111111111111111", 1},
        ConditionCase{"footWiderThanPipeStops", Box0, SetBox<k052000>(&BP::footWidth, 410), &Check<k052000>,
                      "111111111111110000", 0},
        // As wide as the pipe outside, wider inside (a thicker pipe wall):
        // the long sides would have no place on the inner surface.
        ConditionCase{"footWiderInsideStops", Box0, SetBox<k052000>(&BP::footWidth, 400, &BP::pipeWall, 5),
                      &Check<k052000>, "111111111111110000", 0},
        // As wide as the pipe on every surface: the long sides lie on its
        // widest line, where no tangent from the top circle clears them.
        ConditionCase{"footAsWideAsPipe", Box0, SetBox<k052000>(&BP::footWidth, 400), &Check<k052000>,
                      "111111111111111110", 0},
        ConditionCase{"earlierFailureGates", Box0, SetBox<k052000>(&BP::pipeWall, 0), &Check<k052000>,
                      "110111111111111000", 0},
        ConditionCase{"startNotClear", Box0, SetBox<k052000>(&BP::position, 100), &Check<k052000>,
                      "111111111111111010", 0},
        ConditionCase{"endNotClearStops", Box2, SetBox<k052200>(&BP::position, 900), &Check<k052200>,
                      "111111111111111100", 0},
        // A top wider than the foot's length leans the end walls outwards:
        // their curves reach beyond the foot's ends on the pipe's crest, by
        // tan(b) (X - D) / 2 = 4.1667 here.
        ConditionCase{"outwardEndReachesPast", Box0,
                      SetBox<k052000>(&BP::footLength, 150, &BP::position, 79.1), &Check<k052000>,
                      "111111111111111010", 0},
        ConditionCase{"outwardEndClear", Box0, SetBox<k052000>(&BP::footLength, 150, &BP::position, 79.2),
                      &Check<k052000>, "111111111111111111", 1},
        // The top shifted by 200 leans the +z end wall outwards by 25.
        ConditionCase{"shiftedEndReachesPast", Box2,
                      SetBox<k052200>(&BP::topShift, 200, &BP::position, 825.1), &Check<k052200>,
                      "111111111111111100", 0},
        ConditionCase{"shiftedEndClear", Box2, SetBox<k052200>(&BP::topShift, 200, &BP::position, 824.9),
                      &Check<k052200>, "111111111111111111", 1},
        // ---- the vertical saddles: no stop; 13 and 14 are hints.
        ConditionCase{"saddleDefaults053000", Saddle0, nullptr, &Check<k053000>, "11111111111111111111", 1},
        ConditionCase{"saddleDefaults053200", Saddle2, nullptr, &Check<k053200>, "11111111111111111111", 1},
        ConditionCase{"topWiderThanFootIsAHint", Saddle0, SetSaddle<k053000>(&SP::topDiameter, 260),
                      &Check<k053000>, "11111111111110111111", 1},
        ConditionCase{"topAsWideAsPipeIsAHint", Saddle0, SetSaddle<k053000>(&SP::topDiameter, 400),
                      &Check<k053000>, "11111111111110011111", 1},
        // The foot test's flag is its own, whatever the rows before it give.
        ConditionCase{"footFlagIsItsOwn", Saddle2, SetSaddle<k053200>(&SP::pipeWall, 0), &Check<k053200>,
                      "11011111111111111111", 0},
        // The foot's ends beyond the tangents from the top circle.
        ConditionCase{"footOffThePipe", Saddle0, SetSaddle<k053000>(&SP::footLength, 380), &Check<k053000>,
                      "11111111111111111011", 0},
        ConditionCase{"footBeforeThePipe", Saddle0, SetSaddle<k053000>(&SP::position, 100), &Check<k053000>,
                      "11111111111111111001", 0},
        ConditionCase{"footBeyondThePipe", Saddle2, SetSaddle<k053200>(&SP::position, 900), &Check<k053200>,
                      "11111111111111111010", 0},
        ConditionCase{"lowTop", Saddle0, SetSaddle<k053000>(&SP::height, 150), &Check<k053000>,
                      "11111111111111110011", 0},
        // ---- the special saddle: row 14 stops and gates 15 to 18.
        ConditionCase{"specialDefaults", SpecialInput, nullptr, &Check<k055000>, "1111111111111111111", 1},
        ConditionCase{"notKinkedStops", SpecialInput, SetSpecial(&XP::alpha, 45, &XP::beta, 45), &Check<k055000>,
                      "1111111111111100000", 0},
        ConditionCase{"kinkGates", SpecialInput, SetSpecial(&XP::branchWall, 0), &Check<k055000>,
                      "1110111111111110000", 0},
        // Narrower outside, wider inside (a thicker pipe wall).
        ConditionCase{"branchWiderInside", SpecialInput,
                      SetSpecial(&XP::branchDiameter, 390, &XP::pipeWall, 10), &Check<k055000>,
                      "1111111111111010000", 0},
        // The lower curve's lowest point at z = -142.265.
        ConditionCase{"holeBeforeThePipe", SpecialInput, SetSpecial(&XP::position, 142.2), &Check<k055000>,
                      "1111111111111110111", 0},
        ConditionCase{"holeJustOnThePipe", SpecialInput, SetSpecial(&XP::position, 142.3), &Check<k055000>,
                      "1111111111111111111", 1},
        // The upper curve's highest point at z = 230.940.
        ConditionCase{"holeBeyondThePipe", SpecialInput, SetSpecial(&XP::position, 769.1), &Check<k055000>,
                      "1111111111111111011", 0},
        // Top end at 280.940 clears the pipe, at 315.470 the knee.
        ConditionCase{"topInsideTheKnee", SpecialInput, SetSpecial(&XP::upperLength, 300), &Check<k055000>,
                      "1111111111111111110", 0},
        ConditionCase{"topInsideThePipe", SpecialInput, SetSpecial(&XP::upperLength, 280), &Check<k055000>,
                      "1111111111111111100", 0}),
    [](const testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

// ---- counts ------------------------------------------------------------------------------

// What a figure's exports give at a division setting.
struct Exports {
    std::function<Input()> input;
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*space)(fw::CalcInput*, fw::SpaceResult*);
    int (*tech)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*);
    void (*bendLines)(const fw::CalcInput*, fw::Point3**, fw::Point3**, int);
    // Branch sheets' generators by e, the hole's points by e, the surfaces
    // of each body, the bend-line callback's points left by n.
    std::vector<std::function<int(int)>> branchSegments;
    std::function<int(int)> holePoints;
    std::vector<int> surfaces;
    std::function<int(int)> callbackLeft;
};

template <const auto& F>
Exports ExportsOf(std::function<Input()> input, std::vector<std::function<int(int)>> segments,
                  std::function<int(int)> hole, std::vector<int> surfaces, std::function<int(int)> left) {
    return {input, &Plugin<F>::Plane, &Plugin<F>::Space, &Plugin<F>::Technology, &Plugin<F>::BendLineContours,
            segments, hole, surfaces, left};
}

struct CountCase {
    const char* name;
    Exports (*figure)();
    int bodyOption, branchOption;  // options 17 and 18
    int nB, e;                      // the counts they give
};
void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }

Exports Box052000() {
    return ExportsOf<k052000>(Box0, {[](int e) { return 6 * e + 8; }}, [](int e) { return 6 * e + 9; }, {13, 4},
                              [](int n) { return 4 * n + 10; });
}
Exports Saddle053200() {
    return ExportsOf<k053200>(Saddle2, {[](int e) { return 8 * e; }}, [](int e) { return 8 * e + 1; }, {12, 4},
                              [](int n) { return 4 * n + 6; });
}
Exports Special055000() {
    return ExportsOf<k055000>(SpecialInput, {[](int e) { return 2 * e + 1; }, [](int e) { return e + 2; }},
                              [](int e) { return 2 * e + 3; }, {13, 4, 5}, [](int n) { return 2 * n + 3; });
}

class PipeSaddleCounts : public testing::TestWithParam<CountCase> {};

TEST_P(PipeSaddleCounts, FollowTheDivisions) {
    const CountCase& c = GetParam();
    const Exports x = c.figure();
    Input in = x.input();
    in.options[17].intValue = c.bodyOption;
    in.options[18].intValue = c.branchOption;
    test::Plane plane;
    ASSERT_EQ(x.plane(&in.in, &plane.result), 0);
    ASSERT_EQ(plane.result.sheets.count, 1 + int(x.branchSegments.size()));
    const fw::PlaneSheet& pipe = plane.sheet(0);
    EXPECT_EQ(pipe.outline.count, 2 * c.nB + 3);
    ASSERT_EQ(pipe.groups.count, 1);
    EXPECT_EQ(pipe.groups.items[0].points.count, x.holePoints(c.e));
    for (size_t s = 0; s < x.branchSegments.size(); ++s)
        EXPECT_EQ(plane.sheet(int(s) + 1).outline.count, 2 * x.branchSegments[s](c.e) + 3) << s;
    test::Space space;
    ASSERT_EQ(x.space(&in.in, &space.result), 0);
    ASSERT_EQ(space.result.bodies.count, int(x.surfaces.size()));
    for (size_t b = 0; b < x.surfaces.size(); ++b) {
        const fw::SpaceBody& body = space.result.bodies.items[b];
        EXPECT_EQ(body.surfaces.count, x.surfaces[b]) << b;
        for (int s = 0; s < body.surfaces.count; ++s) EXPECT_GT(body.surfaces.items[s].triangles.count, 0) << b;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PipeSaddles, PipeSaddleCounts,
    testing::Values(CountCase{"box", &Box052000, 8, 8, 32, 8}, CountCase{"boxLeast", &Box052000, 0, 1, 4, 1},
                    CountCase{"boxMost", &Box052000, 200, 200, 720, 180},
                    CountCase{"saddle", &Saddle053200, 8, 8, 32, 8},
                    CountCase{"saddleLeast", &Saddle053200, -3, 0, 4, 1},
                    CountCase{"saddleMost", &Saddle053200, 180, 180, 720, 180},
                    CountCase{"special", &Special055000, 8, 8, 32, 8},
                    CountCase{"specialLeast", &Special055000, 1, 1, 4, 1},
                    CountCase{"specialMost", &Special055000, 400, 400, 720, 180}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// ---- the bend-line callbacks ----------------------------------------------------------

// Each callback leaves the generators of the development surface's curves
// with one division more, less those of the plane faces, in ring order; the
// same set for the reversed curves of option 7.
struct CallbackCase {
    const char* name;
    std::function<Input()> input;
    void (*bendLines)(const fw::CalcInput*, fw::Point3**, fw::Point3**, int);
    std::function<void(const fw::CalcInput*, fw::Point3*, fw::Point3*, int)> curves;
    std::function<int(int)> points;          // of the curves with b divisions
    std::function<bool(int, int)> kept;      // index i of the curves with b divisions
};
void PrintTo(const CallbackCase& c, std::ostream* out) { *out << c.name; }

class PipeSaddleCallbacks : public testing::TestWithParam<CallbackCase> {};

TEST_P(PipeSaddleCallbacks, LeaveTheBendGenerators) {
    const CallbackCase& c = GetParam();
    for (int face : {0, 1}) {
        for (int n : {0, 1, 4}) {
            Input in = c.input();
            in.options[7].choiceIndex = face;
            const int b = n + 1;
            std::vector<fw::Point3> p(size_t(c.points(b))), q(p.size()), cp(p.size()), cq(p.size());
            c.curves(&in.in, cp.data(), cq.data(), b);
            fw::Point3 *pp = p.data(), *qq = q.data();
            c.bendLines(&in.in, &pp, &qq, n);
            int k = 0;
            for (int i = 0; i < c.points(b); ++i) {
                if (!c.kept(i, b)) continue;
                EXPECT_EQ(Distance(p[size_t(k)], cp[size_t(i)]), 0) << face << " " << n << " " << i;
                EXPECT_EQ(Distance(q[size_t(k)], cq[size_t(i)]), 0) << face << " " << n << " " << i;
                ++k;
            }
            const int left[] = {4 * n + 10, 4 * n + 6, 2 * n + 3, n + 4};
            EXPECT_TRUE(k == left[0] || k == left[1] || k == left[2] || k == left[3]) << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PipeSaddles, PipeSaddleCallbacks,
    testing::Values(
        CallbackCase{"box", Box2, &Plugin<k052200>::BendLineContours,
                     [](const fw::CalcInput* in, fw::Point3* a, fw::Point3* b, int n) {
                         BuildBoxRings(k052200, in, kDevelopmentSurface, a, b, n);
                     },
                     [](int b) { return 6 * b + 9; },
                     [](int i, int b) {
                         return !((i >= b + 2 && i <= 2 * b + 2) || i == 3 * b + 4 || (i >= 4 * b + 6 && i <= 5 * b + 6));
                     }},
        // The saddle's own curves, its flat foot in the plane x = R: the
        // bend values come from the surface that is developed.
        CallbackCase{"verticalSaddle", Saddle0, &Plugin<k053000>::BendLineContours,
                     [](const fw::CalcInput* in, fw::Point3* a, fw::Point3* b, int n) {
                         BuildVerticalSaddleCurves(k053000, in, kDevelopmentSurface, a, b, n);
                     },
                     [](int b) { return 8 * b + 1; },
                     [](int i, int b) { return (i >= b && i <= 3 * b) || (i >= 5 * b && i <= 7 * b); }},
        CallbackCase{"specialUpper", SpecialInput, &Plugin<k055000>::BendLineContours,
                     [](const fw::CalcInput* in, fw::Point3* a, fw::Point3* b, int n) {
                         BuildUpperPiece(k055000, in, kDevelopmentSurface, a, b, n);
                     },
                     [](int b) { return 2 * b + 2; }, [](int i, int b) { return i != b; }},
        CallbackCase{"specialLower", SpecialInput, &SpecialSaddleForm<k055000>::SecondBendLineContours,
                     [](const fw::CalcInput* in, fw::Point3* a, fw::Point3* b, int n) {
                         BuildLowerPiece(k055000, in, kDevelopmentSurface, a, b, n);
                     },
                     [](int b) { return b + 3; }, [](int, int) { return true; }}),
    [](const testing::TestParamInfo<CallbackCase>& info) { return std::string(info.param.name); });

// ---- developments -----------------------------------------------------------------------


using Curves = std::vector<std::pair<Ring, Ring>>;

// The 3D curves of each plane sheet, P and Q as developed, and the sheets.
struct DevelopCase {
    const char* name;
    std::function<Input()> input;
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    std::function<Curves(const fw::CalcInput*)> curves;
};
void PrintTo(const DevelopCase& c, std::ostream* out) { *out << c.name; }

template <typename Build>
std::pair<Ring, Ring> Pair(int points, Build build) {
    std::pair<Ring, Ring> out{Ring(size_t(points)), Ring(size_t(points))};
    build(out.first.data(), out.second.data());
    return out;
}

template <const BoxFigure& F>
Curves BoxCurves(const fw::CalcInput* in) {
    const int nB = roundbodies::BodyCount(in), e = QuarterDivisions(in);
    return {Pair(nB + 1, [&](fw::Point3* a, fw::Point3* b) { BuildBoxPipeRings(F, in, 0, a, b, nB); }),
            Pair(6 * e + 9, [&](fw::Point3* a, fw::Point3* b) { BuildBoxRings(F, in, 0, a, b, e); })};
}
template <const VerticalSaddleFigure& F>
Curves SaddleCurves(const fw::CalcInput* in) {
    const int nB = roundbodies::BodyCount(in), e = QuarterDivisions(in);
    return {Pair(nB + 1, [&](fw::Point3* a, fw::Point3* b) { BuildVerticalSaddlePipeRings(F, in, 0, a, b, nB); }),
            Pair(8 * e + 1, [&](fw::Point3* a, fw::Point3* b) { BuildVerticalSaddleCurves(F, in, 0, b, a, e); })};
}
Curves SpecialCurves(const fw::CalcInput* in) {
    const int nB = roundbodies::BodyCount(in), e = QuarterDivisions(in);
    return {Pair(nB + 1, [&](fw::Point3* a, fw::Point3* b) { BuildSpecialPipeRings(k055000, in, 0, a, b, nB); }),
            Pair(2 * e + 2, [&](fw::Point3* a, fw::Point3* b) { BuildUpperPiece(k055000, in, 0, a, b, e); }),
            Pair(e + 3, [&](fw::Point3* a, fw::Point3* b) { BuildLowerPiece(k055000, in, 0, a, b, e); })};
}

class PipeSaddleDevelopments : public testing::TestWithParam<DevelopCase> {};

// Every generator and every edge step of every sheet is as long developed
// as in 3D, on either face and at few and many divisions.
TEST_P(PipeSaddleDevelopments, KeepEveryLengthOfThe3DCurves) {
    const DevelopCase& c = GetParam();
    for (int face : {0, 1}) {
        for (int divisions : {1, 8, 45}) {
            Input in = c.input();
            in.options[7].choiceIndex = face;
            in.options[18].intValue = divisions;
            test::Plane plane;
            ASSERT_EQ(c.plane(&in.in, &plane.result), 0);
            const Curves curves = c.curves(&in.in);
            ASSERT_EQ(plane.result.sheets.count, int(curves.size()));
            for (size_t s = 0; s < curves.size(); ++s) {
                const auto& [p, q] = curves[s];
                const int n = int(p.size()) - 1;
                const fw::List<fw::Point2>& o = plane.sheet(int(s)).outline;
                ASSERT_EQ(o.count, 2 * n + 3);
                for (int j = 0; j <= n; ++j) {
                    const fw::Point2 &pj = o.items[j], &qj = o.items[2 * n + 1 - j];
                    EXPECT_NEAR(Distance(pj, qj), Distance(p[size_t(j)], q[size_t(j)]), 1e-9) << s << " " << j;
                    if (j == n) continue;
                    EXPECT_NEAR(Distance(pj, o.items[j + 1]), Distance(p[size_t(j)], p[size_t(j) + 1]), 1e-9) << j;
                    EXPECT_NEAR(Distance(qj, o.items[2 * n - j]), Distance(q[size_t(j)], q[size_t(j) + 1]), 1e-9)
                        << j;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PipeSaddles, PipeSaddleDevelopments,
    testing::Values(DevelopCase{"box052000", Box0, &Plugin<k052000>::Plane, &BoxCurves<k052000>},
                    DevelopCase{"box052200", Box2, &Plugin<k052200>::Plane, &BoxCurves<k052200>},
                    DevelopCase{"saddle053000", Saddle0, &Plugin<k053000>::Plane, &SaddleCurves<k053000>},
                    DevelopCase{"saddle053200", Saddle2, &Plugin<k053200>::Plane, &SaddleCurves<k053200>},
                    DevelopCase{"special", SpecialInput, &Plugin<k055000>::Plane, &SpecialCurves}),
    [](const testing::TestParamInfo<DevelopCase>& info) { return std::string(info.param.name); });

// The developed points of generators first .. last on the first curve (P)
// of sheet s, and of their common second point.
std::vector<fw::Point2> DevelopedFace(const fw::PlaneSheet& sheet, int n, int first, int last) {
    std::vector<fw::Point2> out;
    for (int j = first; j <= last; ++j) out.push_back(sheet.outline.items[j]);
    out.push_back(sheet.outline.items[2 * n + 1 - first]);
    return out;
}

// A plane face of a sheet develops to its 3D shape: all its points keep
// their distances, whichever two are taken.
void ExpectFaceKeepsItsShape(const fw::PlaneSheet& sheet, const Ring& p, const Ring& q, int first, int last) {
    const int n = int(p.size()) - 1;
    std::vector<fw::Point3> face(p.begin() + first, p.begin() + last + 1);
    face.push_back(q[size_t(first)]);
    for (int j = first; j <= last; ++j) EXPECT_EQ(Distance(q[size_t(j)], q[size_t(first)]), 0) << j;
    const std::vector<fw::Point2> developed = DevelopedFace(sheet, n, first, last);
    for (size_t i = 0; i < face.size(); ++i)
        for (size_t k = i + 1; k < face.size(); ++k)
            EXPECT_NEAR(Distance(developed[i], developed[k]), Distance(face[i], face[k]), 1e-9) << i << " " << k;
}

// The box's side wall +y (from the seam to the corner +y +z) and its +z
// end wall: the side wall's edges in closed form, each wall's points at
// their 3D distances.
TEST(PipeSaddleWalls, BoxWallsDevelopTo3D) {
    Input in = Box2();
    test::Plane plane;
    ASSERT_EQ(Plugin<k052200>::Plane(&in.in, &plane.result), 0);
    const Curves curves = BoxCurves<k052200>(&in.in);
    const auto& [foot, top] = curves[1];
    const int n = 8, N = 6 * n + 8;
    const fw::PlaneSheet& box = plane.sheet(1);
    // Development surface: D 398, w 238, l 298, d 198; the long sides at
    // x = X / 2, X = sqrt(398^2 - 238^2); the top 40 along the pipe.
    const double X = std::sqrt(398.0 * 398 - 238.0 * 238), rise = 400 - X / 2, across = 99 - 119.0;
    const std::vector<fw::Point2> side = DevelopedFace(box, N, 0, 1);
    EXPECT_NEAR(Distance(side[0], side[1]), 149, 1e-9);
    EXPECT_NEAR(Distance(side[1], side[2]), std::sqrt(rise * rise + across * across + 109.0 * 109), 1e-9);
    EXPECT_NEAR(Distance(side[0], side[2]), std::sqrt(rise * rise + across * across + 40.0 * 40), 1e-9);
    ExpectFaceKeepsItsShape(box, foot, top, n + 2, 2 * n + 2);
    ExpectFaceKeepsItsShape(box, foot, top, 4 * n + 6, 5 * n + 6);
}

// The vertical saddle's plane face at z = -u, from the seam over its first
// half: its points keep their distances, and the seam generator from the
// top point (X, 0, Z - r) to (R, 0, -u) is sqrt((X - R)^2 + (Z - r + u)^2).
TEST(PipeSaddleWalls, VerticalSaddleFaceDevelopsTo3D) {
    Input in = Saddle2();
    test::Plane plane;
    ASSERT_EQ(Plugin<k053200>::Plane(&in.in, &plane.result), 0);
    const Curves curves = SaddleCurves<k053200>(&in.in);
    const auto& [foot, top] = curves[1];
    const fw::PlaneSheet& saddle = plane.sheet(1);
    ExpectFaceKeepsItsShape(saddle, foot, top, 0, 8);
    ExpectFaceKeepsItsShape(saddle, foot, top, 24, 40);
    const std::vector<fw::Point2> face = DevelopedFace(saddle, 64, 0, 0);
    EXPECT_NEAR(Distance(face[0], face[1]), std::hypot(400 - 199.0, 40 - 99 + 124.0), 1e-9);
}

// The lower piece's first and last steps are flat triangles on the side
// lines y = -r and y = +r: from the upper intersection x cot(alpha) down to
// the lower x cot(beta) + z_beta, x = sqrt(R^2 - r^2).
TEST(PipeSaddleWalls, SpecialSideTrianglesDevelopTo3D) {
    Input in = SpecialInput();
    test::Plane plane;
    ASSERT_EQ(Plugin<k055000>::Plane(&in.in, &plane.result), 0);
    const Curves curves = SpecialCurves(&in.in);
    const auto& [body, knee] = curves[2];
    const fw::PlaneSheet& lower = plane.sheet(2);
    const double x = std::sqrt(199.0 * 199 - 99.0 * 99), a = 60 * kPi / 180, b = 30 * kPi / 180;
    const double zBeta = (100 * std::sin(b) + 200) * (1 / std::tan(a) - 1 / std::tan(b));
    const double step = x / std::tan(a) - (x / std::tan(b) + zBeta);
    const int e = 8, n = e + 2;
    for (int first : {0, n - 1}) {
        const std::vector<fw::Point2> face = DevelopedFace(lower, n, first, first + 1);
        EXPECT_NEAR(Distance(face[0], face[1]), step, 1e-9) << first;
    }
    ExpectFaceKeepsItsShape(lower, body, std::vector<fw::Point3>(knee.begin(), knee.end()), 0, 1);
}

// 052200 with its top unshifted is 052000: the same sheets, bodies and
// technology result, number for number.
TEST(PipeSaddleBox, UnshiftedTopGivesTheSameBox) {
    Input a = Box0(), b = Box2();
    b.Param(k052200.at.topShift, 0);
    test::Results ra, rb;
    ASSERT_EQ(Plugin<k052000>::Plane(&a.in, &ra.plane), 0);
    ASSERT_EQ(Plugin<k052200>::Plane(&b.in, &rb.plane), 0);
    ASSERT_EQ(ra.plane.sheets.count, rb.plane.sheets.count);
    for (int s = 0; s < ra.plane.sheets.count; ++s) {
        const auto &oa = ra.plane.sheets.items[s].outline, &ob = rb.plane.sheets.items[s].outline;
        ASSERT_EQ(oa.count, ob.count);
        EXPECT_EQ(std::memcmp(oa.items, ob.items, sizeof(fw::Point2) * size_t(oa.count)), 0) << s;
    }
    ASSERT_EQ(Plugin<k052000>::Technology(&a.in, &ra.plane, &ra.tech), 0);
    ASSERT_EQ(Plugin<k052200>::Technology(&b.in, &rb.plane, &rb.tech), 0);
    ASSERT_EQ(ra.tech.sheets.count, rb.tech.sheets.count);
    for (int s = 0; s < ra.tech.sheets.count; ++s) {
        const fw::TechSheet &ta = ra.tech.sheets.items[s], &tb = rb.tech.sheets.items[s];
        ASSERT_EQ(ta.parts.count, tb.parts.count);
        ASSERT_EQ(ta.contours.count, tb.contours.count);
        for (int c = 0; c < ta.contours.count; ++c) {
            const auto &va = ta.contours.items[c].vertices, &vb = tb.contours.items[c].vertices;
            ASSERT_EQ(va.count, vb.count);
            EXPECT_EQ(std::memcmp(va.items, vb.items, sizeof(fw::ContourVertex) * size_t(va.count)), 0);
        }
    }
    test::Space sa, sb;
    ASSERT_EQ(Plugin<k052000>::Space(&a.in, &sa.result), 0);
    ASSERT_EQ(Plugin<k052200>::Space(&b.in, &sb.result), 0);
    ASSERT_EQ(sa.result.bodies.count, sb.result.bodies.count);
    for (int i = 0; i < sa.result.bodies.count; ++i) {
        const fw::SpaceBody &x = sa.result.bodies.items[i], &y = sb.result.bodies.items[i];
        ASSERT_EQ(x.surfaces.count, y.surfaces.count);
        for (int k = 0; k < x.surfaces.count; ++k) {
            const auto &tx = x.surfaces.items[k].triangles, &ty = y.surfaces.items[k].triangles;
            ASSERT_EQ(tx.count, ty.count);
            EXPECT_EQ(std::memcmp(tx.items, ty.items, sizeof(fw::Triangle) * size_t(tx.count)), 0) << i << " " << k;
        }
    }
}

// With option 7 at 1 the developments are laid out from the other face:
// the pipe's development is the mirror of the first face's, its generators
// in the other order, and the hole with it: each of its points as far from
// the ends of a generator as on the first face.
TEST(PipeSaddleHoles, OtherFaceMirrorsTheHole) {
    // The box's and the saddle's holes are their reversed foot curves.
    for (const auto& [name, input, plane, reversed] :
         {std::tuple{"box", &Box2, &Plugin<k052200>::Plane, true},
          std::tuple{"saddle", &Saddle2, &Plugin<k053200>::Plane, true},
          std::tuple{"special", &SpecialInput, &Plugin<k055000>::Plane, false}}) {
        test::Plane faces[2];
        for (int face : {0, 1}) {
            Input in = input();
            in.options[7].choiceIndex = face;
            ASSERT_EQ(plane(&in.in, &faces[face].result), 0);
        }
        const fw::PlaneSheet &a = faces[0].sheet(0), &b = faces[1].sheet(0);
        ASSERT_EQ(a.outline.count, b.outline.count);
        const int n = (a.outline.count - 3) / 2;
        const auto &ha = a.groups.items[0].points, &hb = b.groups.items[0].points;
        ASSERT_EQ(ha.count, hb.count);
        for (int i = 0; i < ha.count; ++i)
            for (auto [other, first] : {std::pair{0, n}, std::pair{n, 0}, std::pair{n + 1, 2 * n + 1},
                                        std::pair{2 * n + 1, n + 1}})
                EXPECT_NEAR(Distance(hb.items[i], b.outline.items[other]),
                            Distance(ha.items[reversed ? ha.count - 1 - i : i], a.outline.items[first]), 1e-9)
                    << name << " " << i << " " << other;
    }
}

// ---- the technology export ---------------------------------------------------------------

struct TechCase {
    const char* name;
    std::function<Input()> input;
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*tech)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*);
    int groups;
};
void PrintTo(const TechCase& c, std::ostream* out) { *out << c.name; }

class PipeSaddleTechnology : public testing::TestWithParam<TechCase> {};

// Pipe, then each branch sheet, one group each in that order, side by
// side with gaps of 4 % of the whole width, each centred on y = 0; the
// hole a closed cut; the surface flag from option 7.
TEST_P(PipeSaddleTechnology, LaysOutPipeAndBranchSheets) {
    const TechCase& c = GetParam();
    for (int face : {0, 1}) {
        Input in = c.input();
        in.options[7].choiceIndex = face;
        test::Results r;
        ASSERT_EQ(c.plane(&in.in, &r.plane), 0);
        ASSERT_EQ(c.tech(&in.in, &r.plane, &r.tech), 0);
        EXPECT_EQ(r.tech.surface, face);
        ASSERT_EQ(r.tech.sheets.count, c.groups);
        // Before the layout every sheet starts at x = 0: the whole width is
        // the widest sheet's.
        double width = 0;
        for (int s = 0; s < c.groups; ++s) {
            const fw::TechSheet& sheet = r.tech.sheets.items[s];
            EXPECT_EQ(sheet.group, s + 1);
            EXPECT_NEAR(fw::GetTechSheetMinY(&sheet) + fw::GetTechSheetMaxY(&sheet), 0, 1e-9) << s;
            width = std::max(width, fw::GetTechSheetMaxX(&sheet) - fw::GetTechSheetMinX(&sheet));
        }
        EXPECT_NEAR(fw::GetTechSheetMinX(&r.tech.sheets.items[0]), 0, 1e-9);
        const double gap = 0.04 * width;
        for (int s = 1; s < c.groups; ++s)
            EXPECT_NEAR(fw::GetTechSheetMinX(&r.tech.sheets.items[s]) - fw::GetTechSheetMaxX(&r.tech.sheets.items[s - 1]),
                        gap, 1e-6)
                << s;
        const fw::TechSheet& pipe = r.tech.sheets.items[0];
        int holes = 0;
        for (int k = 0; k < pipe.parts.count; ++k) {
            const fw::TechPart& part = pipe.parts.items[k];
            EXPECT_EQ(part.kind, fw::kKindCut);
            const auto& o = part.outline;
            if (part.elementClass == fw::kClassEdgeSeamLines && o.count > 2 && o.items[0].x == o.items[o.count - 1].x &&
                o.items[0].y == o.items[o.count - 1].y)
                ++holes;
        }
        EXPECT_EQ(holes, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PipeSaddles, PipeSaddleTechnology,
    testing::Values(TechCase{"box", Box0, &Plugin<k052000>::Plane, &Plugin<k052000>::Technology, 2},
                    TechCase{"saddle", Saddle2, &Plugin<k053200>::Plane, &Plugin<k053200>::Technology, 2},
                    TechCase{"special", SpecialInput, &Plugin<k055000>::Plane, &Plugin<k055000>::Technology, 3}),
    [](const testing::TestParamInfo<TechCase>& info) { return std::string(info.param.name); });

// The pipe pass's joint marks on the hole, of the box and of the vertical
// saddle, sit at its quarter points where the branch pass marks the foot:
// the vertices nearest the directions across (box: the end walls' middles)
// or along (saddle: the half circles' middles) the development from the
// hole's centre (with the top unshifted, the hole symmetric about it).  The
// quarter count of the round holes would put them at other vertices.
struct QuarterCase {
    const char* name;
    std::function<Input()> input;
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    const tech::TechnologyVariant& variant;
    bool alongX;  // marks at the hole's ends along the development's x
    bool atQuarterPoints;
};
void PrintTo(const QuarterCase& c, std::ostream* out) { *out << c.name; }

class PipeSaddleHoleQuarters : public testing::TestWithParam<QuarterCase> {};

TEST_P(PipeSaddleHoleQuarters, SitAtTheHolesQuarterPoints) {
    const QuarterCase& c = GetParam();
    for (int divisions : {1, 2, 8, 9}) {
        Input in = c.input();
        in.options[18].intValue = divisions;
        in.options[182].choiceIndex = 1;
        in.options[183].choiceIndex = 0;
        in.options[184].value = 10;
        test::Results r;
        ASSERT_EQ(c.plane(&in.in, &r.plane), 0);
        tech::RunPartTechnology(c.variant, &in.in, &r.plane.sheets.items[0], &r.tech);
        ASSERT_EQ(r.tech.sheets.count, 1);
        const fw::TechSheet& sheet = r.tech.sheets.items[0];
        ASSERT_GE(sheet.parts.count, 1);
        const auto& o = sheet.parts.items[0].outline;
        test::Box box;
        for (int i = 0; i < o.count; ++i) box.Add(o.items[i].x, o.items[i].y);
        const double cx = (box.minX + box.maxX) / 2, cy = (box.minY + box.maxY) / 2;
        // The marks start at the marked vertices; the cut outline keeps a
        // part of the hole's vertices.
        std::vector<fw::Point2> marks;
        for (int g = 0; g < sheet.annotationGroups.count; ++g) {
            const fw::AnnotationGroup& group = sheet.annotationGroups.items[g];
            if (group.elementClass != fw::kClassMarks) continue;
            for (int l = 0; l < group.lines.count; ++l) marks.push_back({group.lines.items[l].start.x, group.lines.items[l].start.y});
        }
        if (c.atQuarterPoints) {
            ASSERT_EQ(marks.size(), 2u) << divisions;
        }
        // Off the centre line through the marked end, and the least on that
        // side.
        auto off = [&](double x, double y) { return c.alongX ? std::abs(y - cy) : std::abs(x - cx); };
        auto end = [&](double x, double y) { return c.alongX ? x > cx : y > cy; };
        bool sound = marks.size() == 2 && end(marks[0].x, marks[0].y) != end(marks[1].x, marks[1].y);
        for (const fw::Point2& m : marks)
            for (int i = 0; i < o.count; ++i)
                if (end(o.items[i].x, o.items[i].y) == end(m.x, m.y) &&
                    off(o.items[i].x, o.items[i].y) < off(m.x, m.y) - 1e-9)
                    sound = false;
        EXPECT_EQ(sound, c.atQuarterPoints) << divisions;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PipeSaddles, PipeSaddleHoleQuarters,
    testing::Values(QuarterCase{"box", Box0, &Plugin<k052000>::Plane, kBodyBox, true, true},
                    QuarterCase{"saddle", Saddle0, &Plugin<k053000>::Plane, kBodyVerticalSaddle, false, true},
                    QuarterCase{"boxByRoundCount", Box0, &Plugin<k052000>::Plane, tech::kBodyRound, true, false},
                    QuarterCase{"saddleByRoundCount", Saddle0, &Plugin<k053000>::Plane, tech::kBodyRound, false,
                                false}),
    [](const testing::TestParamInfo<QuarterCase>& info) { return std::string(info.param.name); });

// The hole's outline is unrolled onto the pipe's development of nB chords:
// a point of the hole on a generator of the pipe lies on that generator
// developed.  Here the hole's point at the angle 0 (the crest, on the
// middle generator nB / 2): the arc length would put it (pi R - nB R
// sin(pi / nB)), 1.0 mm here, beside it.
TEST(PipeSaddleHoles, OutlineLiesOnTheDevelopedGenerators) {
    struct Case {
        const char* name;
        std::function<Input()> input;
        int (*plane)(fw::CalcInput*, fw::PlaneResult*);
        int crest;  // a point of the hole at the angle 0 (on either face), 8 divisions
    };
    for (const Case& c : {Case{"box", Box2, &Plugin<k052200>::Plane, 8 + 2 + 4},
                          Case{"saddle", Saddle2, &Plugin<k053200>::Plane, 4 * 8},
                          Case{"special", SpecialInput, &Plugin<k055000>::Plane, 4}}) {
        for (int face : {0, 1}) {
            Input in = c.input();
            in.options[7].choiceIndex = face;
            test::Plane plane;
            ASSERT_EQ(c.plane(&in.in, &plane.result), 0);
            const fw::PlaneSheet& pipe = plane.sheet(0);
            const int nB = 32;
            const fw::Point2 hole = pipe.groups.items[0].points.items[c.crest];
            const fw::Point2 &a = pipe.outline.items[nB / 2], &b = pipe.outline.items[2 * nB + 1 - nB / 2];
            // On the line through the developed generator's two ends.
            const double cross = (b.x - a.x) * (hole.y - a.y) - (b.y - a.y) * (hole.x - a.x);
            EXPECT_NEAR(cross / Distance(a, b), 0, 1e-9) << c.name << " " << face;
        }
    }
}

// End walls as long as the top is wide (l = d) stand upright: the end
// curves lie in the planes z = +r and z = -r of the top circle's ends.
TEST(PipeSaddleBox, UprightEndWallsLieInTheTopsEndPlanes) {
    for (int side : {1, 0, -1}) {
        Input in = Box0();
        in.Param(k052000.at.footLength, 200);
        ASSERT_EQ(Plugin<k052000>::Check(&in.in), 1);
        std::vector<fw::Point3> foot(6 * 8 + 9), top(foot.size());
        BuildBoxRings(k052000, &in.in, side, foot.data(), top.data(), 8);
        const double r = (200 - (1 - side) * 2) / 2.0;
        for (int j = 0; j <= 8; ++j) {
            EXPECT_NEAR(foot[size_t(8 + 2 + j)].z, r, 1e-9) << side << " " << j;
            EXPECT_NEAR(foot[size_t(4 * 8 + 6 + j)].z, -r, 1e-9) << side << " " << j;
        }
    }
}

// Bend points instead of lines: the ends of both fans' lines (2m + 2 each,
// the end lines included) on both edges of the saddle, put there as the
// horizontal saddle's are, by its fans; the two end lines beside the plane
// face at z = +u share its one top point.
TEST(PipeSaddleBendPoints, VerticalSaddleMarksBothEndsOfEveryLine) {
    for (int m : {1, 2, 5}) {
        Input in = Saddle0();
        in.options[131].choiceIndex = 1;
        in.options[132].choiceIndex = 2;
        in.options[138].intValue = m;
        test::Results r;
        ASSERT_EQ(Plugin<k053000>::Plane(&in.in, &r.plane), 0);
        ASSERT_EQ(Plugin<k053000>::Technology(&in.in, &r.plane, &r.tech), 0);
        ASSERT_EQ(r.tech.sheets.count, 2);
        const fw::TechSheet& saddle = r.tech.sheets.items[1];
        int points = 0;
        auto count = [&](const fw::List<fw::ContourVertex>& v) {
            for (int i = 0; i + 1 < v.count; ++i) points += (v.items[i].flags & fw::kVertexBendStop) != 0;
        };
        count(saddle.outline);
        for (int k = 0; k < saddle.parts.count; ++k) count(saddle.parts.items[k].outline);
        for (int k = 0; k < saddle.contours.count; ++k) count(saddle.contours.items[k].vertices);
        EXPECT_EQ(points, 2 * (4 * m + 4) - 1) << m;
    }
}

// A foot almost as wide as the pipe under a narrow top: its corners lie
// behind the pipe's curvature, seen from the top circle.  Each fan's foot
// points move up their generators to where these first meet the pipe, so
// they no longer coincide, and the end curves span only the projected
// width; the last condition refuses the figure.
TEST(PipeSaddleBox, HiddenCornersSpreadAlongThePipe) {
    Input in = Box0();
    in.Param(k052000.at.footWidth, 390).Param(k052000.at.topDiameter, 100);
    EXPECT_EQ(Plugin<k052000>::Check(&in.in), 0);
    EXPECT_EQ(in.Flags().substr(17, 1), "0");
    const int n = 8;
    std::vector<fw::Point3> foot(6 * n + 9), top(foot.size());
    BuildBoxRings(k052000, &in.in, kOuterSurface, foot.data(), top.data(), n);
    EXPECT_GT(Distance(foot[1], foot[n + 1]), 1);
    for (int i = 1; i <= n + 1; ++i) EXPECT_NEAR(std::hypot(foot[size_t(i)].x, foot[size_t(i)].y), 200, 1e-9) << i;
    EXPECT_LT(foot[n + 2].y, 195 - 1);
    EXPECT_EQ(foot[n + 2].y, foot[n + 1].y);
    EXPECT_EQ(foot[2 * n + 2].y, -foot[n + 1].y);
}

}  // namespace
}  // namespace fig::saddles
