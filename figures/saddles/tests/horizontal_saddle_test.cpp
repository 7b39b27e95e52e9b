// The horizontal saddles on a round pipe, on their description files'
// defaults: rings and counts, the conditions by cases, the eccentricity
// sweep against the foot curve, the developments against the 3D model, and
// the technology export's groups, quarter marks and bend lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc_input_builder.h"
#include "develop.h"
#include "extents.h"
#include "figure_files.h"
#include "figure_walk.h"
#include "meshcut.h"
#include "result_owners.h"
#include "results.h"
#include "saddles.h"

namespace fig::saddles {
namespace {

using test::Input;

// A row with its plug-in's functions.
struct Saddle {
    const char* code;
    const HorizontalSaddleFigure* row;
    int parameters;  // the description file's parameter records
    int (*check)(fw::CalcInput*);
    int (*plane)(fw::CalcInput*, fw::PlaneResult*);
    int (*space)(fw::CalcInput*, fw::SpaceResult*);
    int (*technology)(fw::CalcInput*, fw::PlaneResult*, fw::TechResult*);
    int (*branchCount)(const fw::CalcInput*);
    roundbodies::BranchOnBody method;
    void (*bendLines)(const fw::CalcInput*, fw::Point3**, fw::Point3**, int);
};
void PrintTo(const Saddle& s, std::ostream* out) { *out << s.code; }

template <const HorizontalSaddleFigure& F>
Saddle Of(int parameters) {
    using P = Plugin<F>;
    return {F.code,        &F,          parameters, &P::Check, &P::Plane, &P::Space, &P::Technology,
            &P::BranchCount, roundbodies::BranchOnBodyOf<P>(), &P::BendLineContours};
}

// The description file's parameter records, by figure code: an entry for
// every horizontal saddle of the family's declaration.
struct Records {
    const char* code;
    int parameters;
};
const Records kRecords[] = {{"050000", 9}, {"050100", 10}, {"050200", 10},
                            {"051000", 10}, {"051100", 11}, {"051200", 11}};
TEST(HorizontalSaddleFacts, EveryDeclaredFigureHasItsRecords) {
    test::ExpectFactsOfEveryFigure<Records, HorizontalSaddleFigure>(kFigures, kRecords);
}
const std::vector<Saddle> kSaddles =
    test::EachRowOf<HorizontalSaddleFigure, Saddle, kFigures>([]<const HorizontalSaddleFigure& F>() {
        const Records* r = test::FactsFor<Records>(F.code, kRecords);
        return Of<F>(r ? r->parameters : -1);
    });
const Saddle& ByCode(const std::string& code) {
    return *std::find_if(std::begin(kSaddles), std::end(kSaddles), [&](const Saddle& s) { return s.code == code; });
}

// A figure's description file read as the host reads it; In() copies its
// records for a case to change.
class SaddleFile : public test::FigureFileTest<Saddle> {
protected:
    Input In() { return Input(input); }
};

bool Centred(const Saddle& s) { return s.row->placement != SaddlePlacement::kOffset; }

struct Tech {
    Tech() = default;
    Tech(const Tech&) = delete;
    ~Tech() { fw::FreeTechResult(&result); }
    fw::TechResult result{};
};

double Distance(const fw::Point3& a, const fw::Point3& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }
double Distance2(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// The foot curve of a surface side as the method finds it, and the number
// of generators that met the pipe.
struct Foot {
    std::vector<fw::Point3> bodyA, bodyB, foot, top, curve;
    int hits = 0;
};
Foot FootCurve(const Saddle& s, const fw::CalcInput* in, int side) {
    const int nB = roundbodies::BodyCount(in), nR = s.branchCount(in);
    const size_t size = size_t(std::max(nB, nR)) + 1;
    Foot f{std::vector<fw::Point3>(size), std::vector<fw::Point3>(size), std::vector<fw::Point3>(size),
           std::vector<fw::Point3>(size), std::vector<fw::Point3>(size)};
    s.method.buildBodyRings(in, side, f.bodyA.data(), f.bodyB.data(), nB);
    s.method.buildBranchRings(in, side, f.foot.data(), f.top.data(), nR);
    fw::SpaceSurface mesh{};
    fw::BuildStripMesh(f.bodyA.data(), nB, 0, f.bodyB.data(), nB, 0, &mesh);
    f.hits = fw::IntersectGeneratorsWithMesh(&mesh, f.foot.data(), f.top.data(), nR, f.curve.data());
    fw::FreeSpaceSurface(&mesh);
    return f;
}

// ---- rings and counts ---------------------------------------------------------------------

// On every side the generators cut the crest plane x = Dk/2 in the foot's
// section (w by l, less the walls) and the top plane in the top's; the
// section's centre line passes y = e and z = 0 at the crest, z = v at the
// top.  A round top's points 2f + 3, 2f + 4, 0 and 1 coincide, as do f + 1
// to f + 3; only the development surface's rings are reversed by option 7.
TEST_P(SaddleFile, RingsHaveTheSectionsAtCrestAndTop) {
    const Saddle& c = GetParam();
    const HorizontalSaddleFigure& f = *c.row;
    ASSERT_NO_FATAL_FAILURE(Read());
    Input in = In();
    in.Param(f.at.pipeDiameter, 400).Param(f.at.wall, 1).Param(f.at.top, 100).Param(f.at.topLength, 160);
    in.Param(f.at.shift, 30).Param(f.at.footLength, 240).Param(f.at.footWidth, 150).Param(f.at.offset, 40);
    in.Param(f.at.height, 300).Param(f.at.pipeWall, 2);
    const bool oblong = f.top == SaddleTop::kOblong;
    const double y = f.placement == SaddlePlacement::kOffset ? 40 : 0;
    const double v = f.placement == SaddlePlacement::kShifted ? 30 : 0;
    auto at = [](const fw::Point3& a, const fw::Point3& b, double x) {
        const double t = (x - a.x) / (b.x - a.x);
        return fw::Point3{x, a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    };
    const int fd = 6;
    for (int face : {0, 1}) {
        in.options[7].choiceIndex = face;
        for (int side : {1, 0, -1}) {
            SCOPED_TRACE("face " + std::to_string(face) + " side " + std::to_string(side));
            std::vector<fw::Point3> foot(SaddleRingPoints(fd) + 1, {7, 7, 7}), top(foot);
            BuildSaddleRings(f, &in.in, side, foot.data(), top.data(), fd);
            // Exactly 2f + 5 points written.
            EXPECT_EQ(foot.back().x, 7);
            EXPECT_EQ(top.back().x, 7);
            if (face == 1 && side == 0) {
                std::reverse(foot.begin(), foot.end() - 1);
                std::reverse(top.begin(), top.end() - 1);
            }
            const double k = 1 - side, crest = (400 - 2 * k) / 2;
            const int tipZ = fd / 2 + 1, tipMinusZ = fd + 3 + fd / 2;
            const fw::Point3 plusY = at(foot[0], top[0], crest), minusY = at(foot[fd + 2], top[fd + 2], crest);
            const fw::Point3 plusZ = at(foot[tipZ], top[tipZ], crest);
            const fw::Point3 minusZ = at(foot[tipMinusZ], top[tipMinusZ], crest);
            EXPECT_NEAR(plusY.y - minusY.y, 150 - k, 1e-9);
            EXPECT_NEAR(plusZ.z - minusZ.z, 240 - k, 1e-9);
            EXPECT_NEAR((plusY.y + minusY.y) / 2, y, 1e-9);
            EXPECT_NEAR((plusZ.z + minusZ.z) / 2, 0, 1e-9);
            EXPECT_NEAR(foot[3].x, 0, 0);
            EXPECT_NEAR(top[3].x, 300, 0);
            EXPECT_NEAR(top[0].y - top[fd + 2].y, 100 - k, 1e-9);
            EXPECT_NEAR(top[tipZ].z - top[tipMinusZ].z, (oblong ? 160 : 100) - k, 1e-9);
            EXPECT_NEAR((top[0].z + top[fd + 2].z) / 2, v, 1e-9);
            // Positive sense about +x: from +y over +z.
            EXPECT_GT(top[1].y, top[tipZ].y);
            EXPECT_GT(top[tipZ].z, top[0].z - 1e-12);
            EXPECT_EQ(foot[2 * fd + 4].y, foot[0].y);
            EXPECT_EQ(foot[2 * fd + 4].z, foot[0].z);
            if (!oblong) {
                for (int i : {2 * fd + 3, 2 * fd + 4, 1}) EXPECT_LT(Distance(top[i], top[0]), 1e-12) << i;
                for (int i : {fd + 1, fd + 3}) EXPECT_LT(Distance(top[i], top[fd + 2]), 1e-12) << i;
                EXPECT_GT(Distance(foot[1], foot[0]), 1);
            }
        }
    }
}

// Divisions: option 18 gives f per half circle (2 to 360), the method's
// branch count 2f + 4; option 17 the pipe's 4 to 720.  The bend-line
// callback of n lines leaves the rings of n + 1 divisions less the middle
// of the second straight side; the model has the pipe's five surfaces and
// the saddle's four.
TEST_P(SaddleFile, CountsFollowTheOptions) {
    const Saddle& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(input.parameterCount, c.parameters);
    EXPECT_EQ(input.conditionCount, ConditionRecords(c.row->conditions));
    EXPECT_EQ(int(c.row->conditions.size()), c.row->top == SaddleTop::kOblong ? 24 : 20);
    Input in = In();
    const std::pair<int, int> branch[] = {{-3, 2}, {0, 2}, {1, 2}, {2, 4}, {8, 16}, {179, 358}, {180, 360}, {500, 360}};
    for (const auto& [value, f] : branch) {
        in.options[18].intValue = value;
        EXPECT_EQ(c.branchCount(&in.in), 2 * f + 4) << value;
    }
    const std::pair<int, int> body[] = {{0, 4}, {1, 4}, {8, 32}, {200, 720}};
    for (const auto& [value, n] : body) {
        in.options[17].intValue = value;
        EXPECT_EQ(roundbodies::BodyCount(&in.in), n) << value;
    }
    in.options[17].intValue = 8;
    in.options[18].intValue = 8;
    for (int face : {0, 1}) {
        in.options[7].choiceIndex = face;
        for (int n : {0, 1, 5}) {
            SCOPED_TRACE("face " + std::to_string(face) + " n " + std::to_string(n));
            auto* first = static_cast<fw::Point3*>(fw::AllocArray(2 * n + 7, sizeof(fw::Point3)));
            auto* second = static_cast<fw::Point3*>(fw::AllocArray(2 * n + 7, sizeof(fw::Point3)));
            c.bendLines(&in.in, &first, &second, n);
            std::vector<fw::Point3> foot(SaddleRingPoints(n + 1)), top(foot);
            BuildSaddleRings(*c.row, &in.in, 0, foot.data(), top.data(), n + 1);
            for (int j = 0; j < 2 * n + 6; ++j) {
                const int from = j < n + 3 ? j : j + 1;
                EXPECT_EQ(Distance(first[j], foot[size_t(from)]), 0) << j;
                EXPECT_EQ(Distance(second[j], top[size_t(from)]), 0) << j;
            }
            fw::ReleaseArray(first);
            fw::ReleaseArray(second);
        }
    }
    test::Space space;
    ASSERT_EQ(c.space(&in.in, &space.result), 0);
    ASSERT_EQ(space.result.bodies.count, 2);
    EXPECT_EQ(space.result.bodies.items[0].surfaces.count, 5);
    EXPECT_EQ(space.result.bodies.items[1].surfaces.count, 4);
}

// ---- conditions ---------------------------------------------------------------------------

struct ConditionCase {
    const char* name;
    const char* code;
    std::function<void(Input&, const SaddlePositions&)> change;
    const char* flags;
    int result;
};
void PrintTo(const ConditionCase& c, std::ostream* out) { *out << c.name; }

class Conditions : public test::FigureFileTest<ConditionCase> {};

TEST_P(Conditions, FollowTheFigure) {
    const ConditionCase& c = GetParam();
    const Saddle& s = ByCode(c.code);
    ReadFile(test::DescriptionPath(c.code));
    if (HasFatalFailure()) return;
    Input in(input);
    if (c.change) c.change(in, s.row->at);
    for (auto& r : in.conditions) r.ok = 1;
    EXPECT_EQ(s.check(&in.in), c.result);
    EXPECT_EQ(in.Flags(), std::string(c.flags) + "1");
}

using P = const SaddlePositions&;
// Defaults: D 400, a 200, b 300, L 1000, p 500, l 400, w 260, H 400.
INSTANTIATE_TEST_SUITE_P(
    Saddles, Conditions,
    testing::Values(
        ConditionCase{"defaults050000", "050000", nullptr, "11111111111111111111", 1},
        ConditionCase{"defaults050100", "050100", nullptr, "11111111111111111111", 1},
        ConditionCase{"defaults050200", "050200", nullptr, "11111111111111111111", 1},
        ConditionCase{"defaults051000", "051000", nullptr, "111111111111111111111111", 1},
        ConditionCase{"defaults051100", "051100", nullptr, "111111111111111111111111", 1},
        ConditionCase{"defaults051200", "051200", nullptr, "111111111111111111111111", 1},
        // The foot on the pipe's length, strictly.
        ConditionCase{"atTheStart", "050000", [](Input& in, P p) { in.Param(p.position, 200); },
                      "11111111111111111101", 0},
        ConditionCase{"atTheEnd", "051200", [](Input& in, P p) { in.Param(p.position, 800); },
                      "111111111111111111111110", 0},
        ConditionCase{"justInside", "051000", [](Input& in, P p) { in.Param(p.position, 200.001); },
                      "111111111111111111111111", 1},
        // A hint that fails leaves the result 1.
        ConditionCase{"topAsWideAsTheFoot", "050000", [](Input& in, P p) { in.Param(p.footWidth, 200); },
                      "11111111111110111111", 1},
        ConditionCase{"shiftedTopAsWideAsTheFoot", "050200", [](Input& in, P p) { in.Param(p.footWidth, 200); },
                      "11111111111111111111", 1},
        ConditionCase{"topAsWideAsThePipe", "050100", [](Input& in, P p) { in.Param(p.top, 400); },
                      "11111111111110011111", 1},
        ConditionCase{"shiftedTopAsWideAsThePipe", "050200", [](Input& in, P p) { in.Param(p.top, 400); },
                      "11111111111110111111", 1},
        ConditionCase{"roundFoot", "050000", [](Input& in, P p) { in.Param(p.footLength, 260); },
                      "11111111111111101111", 0},
        ConditionCase{"shiftedRoundFoot", "050200", [](Input& in, P p) { in.Param(p.footLength, 260); },
                      "11111111111111111111", 1},
        // The top at the crest's height: the shifted saddle refuses it too,
        // since its outer section would grow without bound towards the foot.
        ConditionCase{"topAtTheCrest", "050000", [](Input& in, P p) { in.Param(p.height, 200); },
                      "11111111111111110011", 0},
        ConditionCase{"shiftedTopAtTheCrest", "050200", [](Input& in, P p) { in.Param(p.height, 200); },
                      "11111111111111110011", 0},
        ConditionCase{"shiftedTopJustAbove", "050200", [](Input& in, P p) { in.Param(p.height, 300); },
                      "11111111111111111111", 1},
        ConditionCase{"roundTop", "051000", [](Input& in, P p) { in.Param(p.topLength, 200); },
                      "111111111111111111011111", 0},
        ConditionCase{"roundFootUnderOblongTop", "051100", [](Input& in, P p) { in.Param(p.footLength, 260); },
                      "111111111111111011101111", 0},
        ConditionCase{"footShorterThanTop", "051000", [](Input& in, P p) { in.Param(p.footLength, 290); },
                      "111111111111111011111111", 1},
        ConditionCase{"footNarrowerThanTop", "051000", [](Input& in, P p) { in.Param(p.footWidth, 190); },
                      "111111111111111101111111", 1},
        ConditionCase{"wallsTooThick", "051000", [](Input& in, P p) { in.Param(p.wall, 100); },
                      "111111111111011111111111", 0},
        ConditionCase{"pipeWallTooThick", "050000", [](Input& in, P p) { in.Param(p.pipeWall, 200); },
                      "11111111101111111111", 0},
        ConditionCase{"noDiameter", "050000", [](Input& in, P p) { in.Param(p.pipeDiameter, 0); },
                      "01111111101111011011", 0},
        // The flare: beyond the tangent from the top's edge to the pipe.
        // Only the flare limit reads the offset; nothing reads the shift.
        ConditionCase{"flaredTooFar", "050000", [](Input& in, P p) { in.Param(p.footWidth, 310); },
                      "11111111111111111011", 0},
        ConditionCase{"flareOfTheOffset", "050100", [](Input& in, P p) { in.Param(p.offset, -60); },
                      "11111111111111111011", 0},
        ConditionCase{"offsetWithin", "051100", [](Input& in, P p) { in.Param(p.offset, -20); },
                      "111111111111111111111111", 1},
        ConditionCase{"shift", "051200", [](Input& in, P p) { in.Param(p.shift, -150); },
                      "111111111111111111111111", 1},
        // Leaning that far, the saddle's generators run past the pipe's
        // end: the flare limit's hit test refuses it.
        ConditionCase{"shiftPastTheEnd", "051200", [](Input& in, P p) { in.Param(p.shift, -2000); },
                      "111111111111111111111011", 0},
        // At the flare limit the side line only grazes the circle and passes
        // beside the faceted pipe (and the foot ring's edge lies on it).
        ConditionCase{"grazing", "051100",
                      [](Input& in, P p) {
                          in.Param(p.footWidth, 210).Param(p.offset, -90);
                          in.options[18].intValue = 4;
                      },
                      "111111111111111111111011", 0}),
    [](const testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

// A condition table shorter than the figure's list gets only its own flags.
TEST(SaddleConditions, ShortTableGetsItsOwnFlags) {
    Input in(11, 185, 3);
    in.Param(k051100.at.pipeDiameter, 400);
    for (auto& r : in.conditions) r.ok = 1;
    EXPECT_EQ(Plugin<k051100>::Check(&in.in), 0);
    EXPECT_EQ(in.Flags(), "100");
}

// The flare limit is the width at the crest of the side that runs from the
// top's edge along the tangent to the pipe: that tangent line's distance
// from the pipe's axis is the radius.
TEST(SaddleConditions, FlareLimitIsTheTangent) {
    for (const double u : {50.0, 100.0, 180.0}) {
        SaddleValues v{};
        v.D = 400, v.a = 200, v.H = 400, v.u = u;
        const double R = 200, w = FlareLimit(v);
        // Through (H, u) and (R, u + (w - a)/2), in the plane z = 0.
        const double dx = R - v.H, dy = (w - v.a) / 2;
        const double distance = std::abs(v.H * dy - u * dx) / std::hypot(dx, dy);
        EXPECT_NEAR(distance, R, 1e-9) << u;
    }
}

// ---- the eccentricity sweep -----------------------------------------------------------------

// Whenever every condition holds, every generator of each surface side
// meets the pipe: no point of the foot curve is left on the foot ring.
class EccentricitySweep : public SaddleFile {};

TEST_P(EccentricitySweep, NoFootPointOnTheFootRingWhileTheConditionsHold) {
    const Saddle& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    int held = 0, refused = 0;
    for (const double w : {210.0, 260.0, 300.0}) {
        for (const double H : {260.0, 400.0}) {
            for (double e = -260; e <= 260; e += 2.5) {
                Input in = In();
                in.Param(c.row->at.footWidth, w).Param(c.row->at.height, H).Param(c.row->at.offset, e);
                in.options[18].intValue = 4;
                if (c.check(&in.in) != 1) {
                    ++refused;
                    continue;
                }
                ++held;
                for (int side : {1, 0, -1}) {
                    const Foot f = FootCurve(c, &in.in, side);
                    const int nR = c.branchCount(&in.in);
                    EXPECT_EQ(f.hits, nR + 1) << "w " << w << " H " << H << " e " << e << " side " << side;
                    for (int i = 0; i <= nR; ++i)
                        ASSERT_GT(Distance(f.curve[size_t(i)], f.foot[size_t(i)]), 1e-6)
                            << "w " << w << " H " << H << " e " << e << " side " << side << " i " << i;
                }
            }
        }
    }
    EXPECT_GT(held, 20);
    EXPECT_GT(refused, 20);
}

INSTANTIATE_TEST_SUITE_P(Saddles, EccentricitySweep, testing::Values(ByCode("051100"), ByCode("050100")),
                         [](const auto& info) { return std::string(info.param.code); });

// ---- developments ---------------------------------------------------------------------------

// The saddle's development: every generator, from the foot curve to the
// top, as long as in 3D; the pipe's: its length by the development
// surface's perimeter, with the foot curve as one closed hole whose tips
// along the pipe, for a saddle on the pipe's axis plane, lie at the foot
// length less a sheet thickness about the saddle's position.
TEST_P(SaddleFile, DevelopmentsKeepTheModelsLengths) {
    const Saddle& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    for (const int divisions : {1, 8, 45}) {
        SCOPED_TRACE("divisions " + std::to_string(divisions));
        Input in = In();
        in.options[17].intValue = divisions;
        in.options[18].intValue = divisions;
        in.Param(c.row->at.position, 430);
        ASSERT_EQ(c.check(&in.in), 1);
        test::Plane plane;
        ASSERT_EQ(c.plane(&in.in, &plane.result), 0);
        ASSERT_EQ(plane.result.sheets.count, 2);
        const Foot f = FootCurve(c, &in.in, 0);
        const int nR = c.branchCount(&in.in), nB = roundbodies::BodyCount(&in.in);
        ASSERT_EQ(f.hits, nR + 1);

        const fw::PlaneSheet& saddle = plane.result.sheets.items[1];
        ASSERT_EQ(saddle.outline.count, 2 * nR + 3);
        const auto& o = saddle.outline.items;
        for (int i = 0; i <= nR; ++i) {
            const fw::Point2 &a = o[i], &b = o[2 * nR + 1 - i];
            EXPECT_NEAR(Distance2(a.x, a.y, b.x, b.y), Distance(f.curve[size_t(i)], f.top[size_t(i)]), 1e-9) << i;
        }

        const fw::PlaneSheet& body = plane.result.sheets.items[0];
        const double L = 1000, rho = (400.0 - 2) / 2;
        EXPECT_NEAR(fw::GetPlaneSheetMaxX(&body) - fw::GetPlaneSheetMinX(&body), L, 1e-9);
        EXPECT_NEAR(fw::GetPlaneSheetMaxY(&body) - fw::GetPlaneSheetMinY(&body),
                    nB * 2 * rho * std::sin(std::numbers::pi / nB), 1e-9);
        ASSERT_EQ(body.groups.count, 1);
        const auto& hole = body.groups.items[0].points;
        ASSERT_EQ(hole.count, nR + 1);
        EXPECT_EQ(hole.items[0].x, hole.items[nR].x);
        EXPECT_EQ(hole.items[0].y, hole.items[nR].y);
        if (Centred(c)) {
            double lo = 1e30, hi = -1e30;
            for (int32_t k = 0; k < hole.count; ++k) lo = std::min(lo, hole.items[k].x), hi = std::max(hi, hole.items[k].x);
            EXPECT_NEAR(lo, 430 - (400 - 1) / 2.0, 1e-9);
            EXPECT_NEAR(hi, 430 + (400 - 1) / 2.0, 1e-9);
        }
    }
}

// ---- technology ---------------------------------------------------------------------------

const fw::AnnotationGroup* MarkGroup(const fw::TechSheet& sheet) {
    for (int32_t g = 0; g < sheet.annotationGroups.count; ++g)
        if (sheet.annotationGroups.items[g].elementClass == fw::kClassMarks) return &sheet.annotationGroups.items[g];
    return nullptr;
}

// A closed chain of a sheet's cut outlines (parts and contours) and the
// vertices on it where two mark lines start.
struct MarkedChain {
    std::vector<fw::Point2> chain;  // closed: the last vertex repeats the first
    size_t first = 0, second = 0;
    double Length() const { return Along(0, 0); }
    // Forwards from vertex i to vertex j, once round when they are the same.
    double Along(size_t i, size_t j) const {
        const size_t n = chain.size() - 1;
        double length = 0;
        size_t k = i;
        do {
            length += Distance2(chain[k].x, chain[k].y, chain[k + 1].x, chain[k + 1].y);
            k = (k + 1) % n;
        } while (k != j);
        return length;
    }
    double ShorterSplit() const { return std::min(Along(first, second), Along(second, first)); }
};

bool FindMarks(const fw::List<fw::ContourVertex>& v, const fw::AnnotationGroup& marks, MarkedChain& out) {
    if (v.count < 3) return false;
    auto at = [&](const fw::LineRecord& line) -> int {
        for (int32_t k = 0; k + 1 < v.count; ++k)
            if (Distance2(v.items[k].x, v.items[k].y, line.start.x, line.start.y) < 1e-6 ||
                Distance2(v.items[k].x, v.items[k].y, line.end.x, line.end.y) < 1e-6)
                return k;
        return -1;
    };
    const int a = at(marks.lines.items[0]), b = at(marks.lines.items[1]);
    if (a < 0 || b < 0) return false;
    out.chain.clear();
    for (int32_t k = 0; k < v.count; ++k) out.chain.push_back({v.items[k].x, v.items[k].y});
    if (Distance2(out.chain.front().x, out.chain.front().y, out.chain.back().x, out.chain.back().y) > 1e-9)
        return false;
    out.first = size_t(a), out.second = size_t(b);
    return true;
}

bool FindMarkedChain(const fw::TechSheet& sheet, const fw::AnnotationGroup& marks, MarkedChain& out) {
    for (int32_t k = 0; k < sheet.parts.count; ++k)
        if (FindMarks(sheet.parts.items[k].outline, marks, out)) return true;
    for (int32_t k = 0; k < sheet.contours.count; ++k)
        if (FindMarks(sheet.contours.items[k].vertices, marks, out)) return true;
    return FindMarks(sheet.outline, marks, out);
}

// Body (group 1) at x = 0, the saddle (group 2) 4 % of the wider sheet's
// width to its right, both centred on y = 0, the surface flag from option
// 7.  With the joint marks on, the pipe's two marks sit on the hole at the
// feet of the generators through the tips of the saddle's half circles,
// where the saddle's own marks sit on its foot edge: the hole's marks split
// it as those generators split the foot curve in 3D, the saddle's marks
// bound the developed foot edge's stretch without the seam, and on a
// saddle over the pipe's axis plane the hole's marks are its ends along the
// pipe.
TEST_P(SaddleFile, TechnologyLaysOutBodyAndSaddleWithMatchingQuarterMarks) {
    const Saddle& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    for (int face : {0, 1}) {
        SCOPED_TRACE("face " + std::to_string(face));
        Input in = In();
        in.options[7].choiceIndex = face;
        in.options[182].choiceIndex = 1;  // joint marks
        in.options[183].choiceIndex = 0;  // punched
        in.options[184].value = 5;
        test::Plane plane;
        ASSERT_EQ(c.plane(&in.in, &plane.result), 0);
        const double widest = std::max(fw::GetPlaneSheetMaxX(&plane.result.sheets.items[0]),
                                       fw::GetPlaneSheetMaxX(&plane.result.sheets.items[1]));
        Tech tech;
        ASSERT_EQ(c.technology(&in.in, &plane.result, &tech.result), 0);
        const fw::TechResult& r = tech.result;
        EXPECT_EQ(r.surface, face);
        ASSERT_EQ(r.sheets.count, 2);
        const fw::TechSheet &body = r.sheets.items[0], &saddle = r.sheets.items[1];
        EXPECT_EQ(body.group, 1);
        EXPECT_EQ(saddle.group, 2);
        EXPECT_NEAR(fw::GetTechSheetMinX(&body), 0, 1e-9);
        EXPECT_NEAR(fw::GetTechSheetMinX(&saddle) - fw::GetTechSheetMaxX(&body), 0.04 * widest, 1e-6);
        for (const fw::TechSheet* s : {&body, &saddle})
            EXPECT_NEAR(fw::GetTechSheetMinY(s) + fw::GetTechSheetMaxY(s), 0, 1e-9);

        const fw::AnnotationGroup* bodyMarks = MarkGroup(body);
        const fw::AnnotationGroup* saddleMarks = MarkGroup(saddle);
        ASSERT_TRUE(bodyMarks && saddleMarks);
        ASSERT_EQ(bodyMarks->lines.count, 2);
        ASSERT_EQ(saddleMarks->lines.count, 2);
        MarkedChain hole, edge;
        ASSERT_TRUE(FindMarkedChain(body, *bodyMarks, hole));
        ASSERT_TRUE(FindMarkedChain(saddle, *saddleMarks, edge));

        // The foot curve in 3D: its length, and the stretch between the
        // tips over the -y side (the one without the saddle's seam).
        const Foot f = FootCurve(c, &in.in, 0);
        const int nR = c.branchCount(&in.in), half = (nR - 4) / 2;
        double footLength = 0, minusY = 0;
        for (int i = 0; i < nR; ++i) {
            const double d = Distance(f.curve[size_t(i)], f.curve[size_t(i) + 1]);
            footLength += d;
            if (i >= half / 2 + 1 && i < half + 3 + half / 2) minusY += d;
        }
        EXPECT_NEAR(hole.Length(), footLength, 1e-3 * footLength);
        EXPECT_NEAR(hole.ShorterSplit(), std::min(minusY, footLength - minusY), 1e-3 * footLength);
        EXPECT_NEAR(edge.ShorterSplit(), minusY, 1e-6 * footLength);
        if (Centred(c)) {
            double minX = 1e30, maxX = -1e30;
            for (const fw::Point2& p : hole.chain) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            const auto [lo, hi] = std::minmax(hole.chain[hole.first].x, hole.chain[hole.second].x);
            EXPECT_NEAR(lo, minX, 1e-9);
            EXPECT_NEAR(hi, maxX, 1e-9);
        }
    }
}

// Bend lines on both sheets (option 131 and its body twin 80): the
// saddle's two half-circle fans of m + 2 lines each (every generator of the
// callback's half circles) and the pipe's one fan of m, every value a
// finite bend between 0 and 180 degrees, also where a round top's
// generators meet in one point.
TEST_P(SaddleFile, BendLinesHaveFiniteValues) {
    const Saddle& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Read());
    for (int m : {2, 5}) {
        Input in = In();
        in.options[131].choiceIndex = 1;
        in.options[138].intValue = m;
        in.options[80].choiceIndex = 1;
        in.options[87].intValue = m;
        test::Plane plane;
        ASSERT_EQ(c.plane(&in.in, &plane.result), 0);
        Tech tech;
        ASSERT_EQ(c.technology(&in.in, &plane.result, &tech.result), 0);
        ASSERT_EQ(tech.result.sheets.count, 2);
        for (int s : {0, 1}) {
            const fw::TechSheet& sheet = tech.result.sheets.items[s];
            int lines = 0;
            for (int32_t g = 0; g < sheet.annotationGroups.count; ++g) {
                const fw::AnnotationGroup& group = sheet.annotationGroups.items[g];
                if (group.elementClass != fw::kClassBendLines) continue;
                for (int32_t k = 0; k < group.lines.count; ++k) {
                    ++lines;
                    const double v = group.lines.items[k].value;
                    EXPECT_TRUE(std::isfinite(v) && v > 0 && v <= 180) << s << " " << k << " " << v;
                }
            }
            EXPECT_EQ(lines, s == 0 ? m : 2 * m + 4) << "sheet " << s << " m " << m;
        }
    }
}

// A shifted saddle with a round foot under its round top (l = w allowed):
// the rings' straight sides have no length, so generators 0 and 1 (and
// f + 1 to f + 3) coincide.  The developments and the bend lines stay
// finite, and no bend value is made from a facet without area.
TEST(SaddleRoundFoot, CoincidentGeneratorsGiveFiniteResults) {
    const Saddle& c = ByCode("050200");
    Input in(c.parameters, 185, 21);
    const SaddlePositions& p = c.row->at;
    in.Param(p.pipeDiameter, 400).Param(p.wall, 1).Param(p.top, 200).Param(p.pipeLength, 1000);
    in.Param(p.position, 500).Param(p.shift, 50).Param(p.footLength, 260).Param(p.footWidth, 260);
    in.Param(p.height, 400).Param(p.pipeWall, 2);
    in.options[17].intValue = 8;
    in.options[18].intValue = 8;
    in.options[19].value = 0.1;
    in.options[131].choiceIndex = 1;
    in.options[138].intValue = 3;
    ASSERT_EQ(c.check(&in.in), 1);
    test::Plane plane;
    ASSERT_EQ(c.plane(&in.in, &plane.result), 0);
    for (int32_t s = 0; s < plane.result.sheets.count; ++s) {
        const fw::PlaneSheet& sheet = plane.result.sheets.items[s];
        for (int32_t k = 0; k < sheet.outline.count; ++k)
            ASSERT_TRUE(std::isfinite(sheet.outline.items[k].x) && std::isfinite(sheet.outline.items[k].y)) << s;
    }
    Tech tech;
    ASSERT_EQ(c.technology(&in.in, &plane.result, &tech.result), 0);
    ASSERT_EQ(tech.result.sheets.count, 2);
    const fw::TechSheet& saddle = tech.result.sheets.items[1];
    int lines = 0;
    for (int32_t g = 0; g < saddle.annotationGroups.count; ++g) {
        const fw::AnnotationGroup& group = saddle.annotationGroups.items[g];
        if (group.elementClass != fw::kClassBendLines) continue;
        for (int32_t k = 0; k < group.lines.count; ++k, ++lines) {
            const fw::LineRecord& line = group.lines.items[k];
            EXPECT_TRUE(std::isfinite(line.value) && line.value >= 0 && line.value <= 180) << k;
            EXPECT_TRUE(std::isfinite(line.start.x) && std::isfinite(line.end.y)) << k;
        }
    }
    EXPECT_GT(lines, 0);
    test::Space space;
    ASSERT_EQ(c.space(&in.in, &space.result), 0);
    for (int32_t b = 0; b < space.result.bodies.count; ++b)
        for (int32_t s = 0; s < space.result.bodies.items[b].surfaces.count; ++s) {
            const auto& t = space.result.bodies.items[b].surfaces.items[s].triangles;
            for (int32_t k = 0; k < t.count; ++k)
                ASSERT_TRUE(std::isfinite(t.items[k].a.x) && std::isfinite(t.items[k].c.z)) << b << " " << s;
        }
}

INSTANTIATE_TEST_SUITE_P(Saddles, SaddleFile, testing::ValuesIn(kSaddles),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace fig::saddles
