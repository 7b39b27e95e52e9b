// The horizontal saddles on a round pipe: an oblong duct standing on the
// +x side of a pipe about the z axis, the long axis of its section along
// the pipe, its top in the plane x = H.  The top is round (050000, 050100,
// 050200) or oblong (051000, 051100, 051200); the saddle is centred on the
// pipe, offset sideways, or its top is shifted along the pipe.  The pipe is
// the body and the saddle the branch of the branch-on-body method.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "bend_lines.h"
#include "branch_on_body.h"
#include "branch_on_body_binding.h"
#include "calc_input.h"
#include "figures/common/conditions.h"
#include "figure_input.h"
#include "part_variants.h"
#include "records.h"
#include "saddle_plugin.h"

namespace fig::saddles {

enum class SaddleTop : int32_t { kRound, kOblong };
enum class SaddlePlacement : int32_t { kCentred, kOffset, kShifted };

// Parameter positions; -1 where the figure has none.
struct SaddlePositions {
    int8_t pipeDiameter, wall, top, topLength, pipeLength, position, shift, footLength, footWidth, offset,
        height, pipeWall;

    static constexpr auto Names() {
        using P = SaddlePositions;
        return std::to_array<PositionName<P>>(
            {{&P::pipeDiameter, "D"}, {&P::wall, "s"}, {&P::top, "a"}, {&P::topLength, "b"}, {&P::pipeLength, "L"},
             {&P::position, "p"}, {&P::shift, "v"}, {&P::footLength, "l"}, {&P::footWidth, "w"}, {&P::offset, "e"},
             {&P::height, "H"}, {&P::pipeWall, "t"}});
    }
};

// The values a check reads.
struct SaddleValues {
    const fw::CalcInput* input;
    roundbodies::BranchOnBody method;
    double D, s, a, b, L, p, v, l, w, e, H, t;
    double u;  // the top edge's distance from the pipe's axis plane y = 0 that the flare limit reads
};

using SaddleChecks = Checks<SaddleValues>;

struct HorizontalSaddleFigure {
    const char* code;
    SaddleTop top;
    SaddlePlacement placement;
    SaddlePositions at;
    SaddleChecks conditions;
    const tech::TechnologyVariant& variant = tech::kBranchSaddle;  // the saddle sheet's pass
    const tech::TechnologyVariant& bodyVariant = tech::kBodySaddle;
};

// Divisions of each half circle of the saddle ring from option 18: twice
// the value clamped to 1 .. 180 (2 to 360).
int HalfCircleDivisions(const fw::CalcInput* input);
// The saddle ring's count as the method's branch count: 2f + 4.
inline int SaddleRingCount(int f) { return 2 * f + 4; }
// Points of each saddle ring.
inline int SaddleRingPoints(int f) { return 2 * f + 5; }

// The saddle's rings for the surface side, f divisions per half circle,
// 2f + 5 points each: the foot ring on the plane x = 0 (the section
// extended down to the pipe's axis plane) and the top ring on x = H.  Point
// 0 is the middle of the +y side, 1 to f + 1 the half circle over +z, f + 2
// the middle of the -y side, f + 3 to 2f + 3 the half circle over -z.
void BuildSaddleRings(const HorizontalSaddleFigure& f, const fw::CalcInput* input, int side, fw::Point3* foot,
                      fw::Point3* top, int divisions);

// The pipe's rings.
void BuildSaddleBodyRings(const HorizontalSaddleFigure& f, const fw::CalcInput* input, int side, fw::Point3* a,
                          fw::Point3* b, int count);

SaddleValues SaddleValuesOf(const HorizontalSaddleFigure& f, const roundbodies::BranchOnBody& method,
                            const fw::CalcInput* input);

// The limit of the foot width at which the side, running from the top's
// edge at distance u from the plane y = 0 down to the crest level, is as
// steep as the tangent from that edge to the pipe.
double FlareLimit(const SaddleValues& v);

// Within the flare limit: the side is steeper than the tangent and, where
// the sizes give rings at all, every generator of each surface crosses the
// faceted pipe (at the limit, or with the foot beyond the pipe's ends, some
// pass it or only touch it where the foot ring lies on it).
bool WithinFlareLimit(const SaddleValues& v);

int CheckHorizontalSaddle(const HorizontalSaddleFigure& f, const roundbodies::BranchOnBody& method,
                          fw::CalcInput* input);

// ---- the conditions, in the order of the description files' records ------------------

namespace detail {

using V = SaddleValues;
using C = Check<V>;

// The shared tail: the flare limit and the foot on the pipe's length.
inline constexpr std::array<C, 3> kTail{{
    {"flare", &WithinFlareLimit},
    {"positionstart", [](const V& v) { return v.p > v.l / 2; }},
    {"positionend", [](const V& v) { return v.p < v.L - v.l / 2; }},
}};

// ---- the plain bounds: a round top has a diameter a, an oblong one its
// length b before and its wall bound before the others'.
inline constexpr std::array<C, 1> kPipeDiameter{{{"pipediameter", [](const V& v) { return v.D > 0; }}}};
inline constexpr std::array<C, 1> kTopLength{{{"toplength", [](const V& v) { return v.b > 0; }}}};
inline constexpr std::array<C, 9> kSizes{{
    {"top", [](const V& v) { return v.a > 0; }},
    {"pipewall", [](const V& v) { return v.t > 0; }},
    {"wall", [](const V& v) { return v.s > 0; }},
    {"position", [](const V& v) { return v.p > 0; }},
    {"pipelength", [](const V& v) { return v.L > 0; }},
    {"height", [](const V& v) { return v.H > 0; }},
    {"footlength", [](const V& v) { return v.l > 0; }},
    {"footwidth", [](const V& v) { return v.w > 0; }},
    {"pipediameterwall", [](const V& v) { return v.D > 2 * v.t; }},
}};
inline constexpr std::array<C, 1> kTopLengthWall{{{"toplengthwall", [](const V& v) { return v.b > 2 * v.s; }}}};
inline constexpr std::array<C, 3> kWalls{{
    {"topwall", [](const V& v) { return v.a > 2 * v.s; }},
    {"footlengthwall", [](const V& v) { return v.l > 2 * v.s; }},
    {"footwidthwall", [](const V& v) { return v.w > 2 * v.s; }},
}};
inline constexpr auto kRoundTopBounds = Join(Join(kPipeDiameter, kSizes), kWalls);
inline constexpr auto kOblongTopBounds =
    Join(Join(Join(Join(kPipeDiameter, kTopLength), kSizes), kTopLengthWall), kWalls);

// ---- round tops (050000, 050100, 050200)
inline constexpr std::array<C, 4> kRoundTopShape{{
    {.name = "footwider", .holds = [](const V& v) { return v.a < v.w; }, .hint = true},
    {.name = "topnarrower", .holds = [](const V& v) { return v.a < v.D; }, .hint = true},
    {"footoblong", [](const V& v) { return v.l > v.w; }},
    {"topabove", [](const V& v) { return v.H > v.D / 2; }},
}};
// The shifted saddle allows the equal sizes; its top must still lie above
// the crest, since at H = D/2 the outer surface's section grows without
// bound towards the foot.
inline constexpr std::array<C, 4> kShiftedRoundTopShape{{
    {.name = "footwider", .holds = [](const V& v) { return v.a <= v.w; }, .hint = true},
    {.name = "topnarrower", .holds = [](const V& v) { return v.a <= v.D; }, .hint = true},
    {"footoblong", [](const V& v) { return v.l >= v.w; }},
    {"topabove", [](const V& v) { return v.H > v.D / 2; }},
}};

// ---- oblong tops (051000, 051100, 051200)
inline constexpr std::array<C, 6> kOblongTopShape{{
    {.name = "footlonger", .holds = [](const V& v) { return v.l > v.b; }, .hint = true},
    {.name = "footwider", .holds = [](const V& v) { return v.w > v.a; }, .hint = true},
    {.name = "topnarrower", .holds = [](const V& v) { return v.a < v.D; }, .hint = true},
    {"topoblong", [](const V& v) { return v.a < v.b; }},
    {"footoblong", [](const V& v) { return v.w < v.l; }},
    {"topabove", [](const V& v) { return v.H > v.D / 2; }},
}};

}  // namespace detail

inline constexpr auto kRoundTopChecks = Join(Join(detail::kRoundTopBounds, detail::kRoundTopShape), detail::kTail);
inline constexpr auto kShiftedRoundTopChecks =
    Join(Join(detail::kRoundTopBounds, detail::kShiftedRoundTopShape), detail::kTail);
inline constexpr auto kOblongTopChecks = Join(Join(detail::kOblongTopBounds, detail::kOblongTopShape), detail::kTail);

// ---- the figures ------------------------------------------------------------------
//                                                              D  s  a  b   L  p  v   l  w  e   H  t
inline constexpr HorizontalSaddleFigure k050000{"050000", SaddleTop::kRound, SaddlePlacement::kCentred,
                                                {0, 1, 2, -1, 3, 4, -1, 5, 6, -1, 7, 8}, kRoundTopChecks};
inline constexpr HorizontalSaddleFigure k050100{"050100", SaddleTop::kRound, SaddlePlacement::kOffset,
                                                {0, 1, 2, -1, 3, 4, -1, 5, 6, 7, 8, 9}, kRoundTopChecks};
inline constexpr HorizontalSaddleFigure k050200{"050200", SaddleTop::kRound, SaddlePlacement::kShifted,
                                                {0, 1, 2, -1, 3, 4, 5, 6, 7, -1, 8, 9}, kShiftedRoundTopChecks};
inline constexpr HorizontalSaddleFigure k051000{"051000", SaddleTop::kOblong, SaddlePlacement::kCentred,
                                                {0, 1, 2, 3, 4, 5, -1, 6, 7, -1, 8, 9}, kOblongTopChecks};
inline constexpr HorizontalSaddleFigure k051100{"051100", SaddleTop::kOblong, SaddlePlacement::kOffset,
                                                {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10}, kOblongTopChecks};
inline constexpr HorizontalSaddleFigure k051200{"051200", SaddleTop::kOblong, SaddlePlacement::kShifted,
                                                {0, 1, 2, 6, 3, 4, 5, 7, 8, -1, 9, 10}, kOblongTopChecks};

// ---- the exports of each plug-in, bound to its row ---------------------------------
template <const HorizontalSaddleFigure& F>
struct Plugin<F> : roundbodies::BranchOnBodyExports<Plugin<F>> {
    static constexpr const char* kCode = F.code;
    static constexpr const tech::TechnologyVariant& kBodyVariant = F.bodyVariant;
    static constexpr const tech::TechnologyVariant& kBranchVariant = F.variant;
    static constexpr int kHoleOffsetParameter = -1;
    static int BranchCount(const fw::CalcInput* in) { return SaddleRingCount(HalfCircleDivisions(in)); }
    static void BuildBodyRings(const fw::CalcInput* in, int side, fw::Point3* a, fw::Point3* b, int n) {
        BuildSaddleBodyRings(F, in, side, a, b, n);
    }
    // The method's count 2f + 4 back to f divisions per half circle.
    static void BuildBranchRings(const fw::CalcInput* in, int side, fw::Point3* foot, fw::Point3* top, int count) {
        BuildSaddleRings(F, in, side, foot, top, (count - 4) / 2);
    }
    static int IsOnBranchSide(const fw::CalcInput* in, const fw::Point3* p) {
        return roundbodies::IsOnRoundBodyBranchSide(in, p);
    }
    static void BuildRings(const fw::CalcInput* in, int side, fw::Point3* foot, fw::Point3* top, int f) {
        BuildSaddleRings(F, in, side, foot, top, f);
    }
    // The saddle sheet's bend lines: the rings of n + 1 divisions per half
    // circle less the middle of the second straight side (the rings' middle
    // index, also when option 7 reversed them), 2n + 6 points.
    static void BendLineContours(const fw::CalcInput* in, fw::Point3** foot, fw::Point3** top, int n) {
        BuildBendLineContours(BendLineForm::kOblong, &BuildRings, in, foot, top, n);
    }
    static int Check(fw::CalcInput* input) {
        return CheckHorizontalSaddle(F, roundbodies::BranchOnBodyOf<Plugin>(), input);
    }
};

}  // namespace fig::saddles
