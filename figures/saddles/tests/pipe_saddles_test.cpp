// The box, the vertical saddles and the special saddle on a round pipe:
// their conditions by cases, the counts of their sheets, curves, bodies and
// callbacks, their developments against the 3D curves, and the technology
// export's groups and quarter marks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "calc_input_builder.h"
#include "extents.h"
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
    Input in(BoxParameterCount(f), 187, 18);
    const BoxPositions& p = f.at;
    in.Param(p.pipeDiameter, 400).Param(p.boxWall, 2).Param(p.topDiameter, 200).Param(p.pipeLength, 1000);
    in.Param(p.position, 500).Param(p.topShift, 40).Param(p.footLength, 300).Param(p.footWidth, 240);
    in.Param(p.height, 400).Param(p.pipeWall, 2);
    SetOptions(in);
    return in;
}

// D 400, t 2, d 200, L 1000, p 500, Z 40, W 250, X 400, T 2, F 280.
Input SaddleInput(const VerticalSaddleFigure& f) {
    Input in(VerticalSaddleParameterCount(f), 187, 20);
    const VerticalSaddlePositions& p = f.at;
    in.Param(p.pipeDiameter, 400).Param(p.saddleWall, 2).Param(p.topDiameter, 200).Param(p.pipeLength, 1000);
    in.Param(p.position, 500).Param(p.topShift, 40).Param(p.footWidth, 250).Param(p.height, 400);
    in.Param(p.pipeWall, 2).Param(p.footLength, 280);
    SetOptions(in);
    return in;
}

// D 400, t 2, d 200, L 1000, p 400, alpha 60, beta 30, H 500, l 100, T 2.
Input SpecialInput() {
    Input in(SpecialSaddleParameterCount(k055000), 187, 19);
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

class Conditions : public testing::TestWithParam<ConditionCase> {};

TEST_P(Conditions, FollowTheFigure) {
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
    PipeSaddles, Conditions,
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

class Counts : public testing::TestWithParam<CountCase> {};

TEST_P(Counts, FollowTheDivisions) {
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
    PipeSaddles, Counts,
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

class Callbacks : public testing::TestWithParam<CallbackCase> {};

TEST_P(Callbacks, LeaveTheBendGenerators) {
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
    PipeSaddles, Callbacks,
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

}  // namespace
}  // namespace fig::saddles
