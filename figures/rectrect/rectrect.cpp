/*
 * Builds the paired outlines of a transition between two rectangular ends, with corners given by
 * the sheet thickness or by entered radii, and tests the entered values. ReadParams copies the
 * host's input into a plain struct, from which the end sizes, the contours and the conditions are
 * all worked out. The contour builders lay both rings out in full and then pass them to recttrans,
 * which cuts or finishes them, so the arrays need room for a whole ring even when the wanted piece
 * is shorter. A figure's placement selects both how its second end is posed and which conditions
 * are added to its own.
 */
#include "rectrect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "lists.h"
#include "plugin_input.h"

namespace fig::rectrect {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2;

double Radians(double degrees) { return degrees * kPi / 180; }

// Sides and corner radius of an end with outer sides a and b: the inner
// surface sharp, the outer one with arcs of the thickness, the development
// surface by the end's DevelopmentFibre (inner, middle, outer, or the
// entered sides with sharp corners for any other choice).
EndSizes SizesOf(double a, double b, double t, int side, int fibre) {
    // The side decides first, and the fibre counts only on the development surface. With a = 400,
    // b = 300 and t = 2, the inner surface is 396 by 296 and sharp, the middle fibre 398 by 298
    // with radius 1, and the outer surface 400 by 300 with radius 2.
    switch (side) {
        case recttrans::kInnerSurface: return {a - 2 * t, b - 2 * t, 0.0};
        case recttrans::kOuterSurface: return {a, b, t};
        case recttrans::kDevelopmentSurface: break;
        default: return {a, b, 0.0};
    }
    switch (fibre) {
        case 0: return {a - 2 * t, b - 2 * t, 0.0};
        case 1: return {a - t, b - t, t / 2};
        case 2: return {a, b, t};
        default: return {a, b, 0.0};
    }
}

// The ring of one end in its own plane, handed point by point to `put`.
template <typename Put>
void RingPoints(const EndSizes& s, int n, Put put) {
    // Each quarter of the ring is a side middle followed by the n + 1 points of one arc, so Mk has
    // index k * (n + 2) and the closed ring has 4n + 9 points. For n = 2 the middles are points 0,
    // 4, 8 and 12, the arcs are 1 to 3, 5 to 7, 9 to 11 and 13 to 15, and point 16 closes the
    // ring.
    const double ha = s.a / 2, hb = s.b / 2, r = s.r;
    // Side middles M0 .. M3 and the corner centres of arcs C0 .. C3.
    const double middle[4][2] = {{-ha, 0.0}, {0.0, -hb}, {ha, 0.0}, {0.0, hb}};
    // Each centre lies r inside both of its sides. With r = 0 it is the corner itself and all n +
    // 1 arc points coincide there, so the point count depends on n alone and a sharp end still
    // pairs with a rounded one.
    const double centre[4][2] = {{-ha + r, -hb + r}, {ha - r, -hb + r}, {ha - r, hb - r}, {-ha + r, hb - r}};
    int i = 0;
    for (int k = 0; k < 4; ++k) {
        put(i++, middle[k][0], middle[k][1]);
        for (int j = 0; j <= n; ++j) {
            // The cosine as the sine of the complement, so that the arc's
            // ends meet the sides exactly.
            const double sn = std::sin((j * kHalfPi) / n), cs = std::sin(((n - j) * kHalfPi) / n);
            double dx = -cs, dy = -sn;  // arc C0 runs from the -x side to the -y side
            // Turns the direction by k quarter turns counter-clockwise, swapping and negating
            // components so that no rounding is added. The start of C0, (-1, 0), becomes (0, -1)
            // for C1, which therefore leaves from the -y side.
            for (int q = 0; q < k; ++q) {
                const double x = dx;
                dx = -dy, dy = x;
            }
            put(i++, centre[k][0] + r * dx, centre[k][1] + r * dy);
        }
    }
    // The closing point is computed from the same middle as point 0, so the two are exactly equal.
    put(i, middle[0][0], middle[0][1]);
}

// Option 7 at 1 reverses the development outlines only.
template <typename Params>
bool ReversedOn(const Params& p, int side) {
    // The inner and outer surfaces keep their direction whatever the option says.
    return side == recttrans::kDevelopmentSurface && p.reverse;
}

// The conditions of a tilted second end after a figure's own, for either
// kind of figure (V reads the row and the view as v.figure and v.p): the
// tilt's limits, then the lowest point of the outer second end above the
// first end's plane and, turned, the turn's limits; or, tilted about two
// axes, the second tilt's limits and every point of that outline above the
// plane at the entered division count (the lowest point has no simple
// formula then).
template <typename V>
struct TiltChecks {
    static bool EndPlaneAbove(const V& v) {
        // The entered count is clamped before it sizes the arrays, and the same n is then used to
        // fill them.
        const int n = fw::ClampLoopCount(v.p.divisions);
        recttrans::OutlineBlocks outline(recttrans::RingCount(n));
        const int count = outline.ok() ? BuildCheckContours(*v.figure, v.p, recttrans::kOuterSurface,
                                                            &outline.first, &outline.second, n)
                                       : 0;
        // A count of 0, from failed allocation or a refused build, makes the condition fail
        // instead of passing with nothing compared.
        bool above = count > 0;
        // Points are compared pair by pair and strictly, so a second end that merely touches the
        // first end's plane is refused.
        for (int i = 0; i < count; ++i) above = above && outline.first[i].z < outline.second[i].z;
        return above;
    }
    // Both limits are strict: at 90 degrees either way the end would stand upright, and that value
    // already fails.
    static constexpr std::array<Check<V>, 2> kLimits{{
        {"tiltbelow", [](const V& v) { return v.p.tilt < 90; }},
        {"tiltabove", [](const V& v) { return v.p.tilt > -90; }},
    }};
    // Half of A2 times the sine of the tilt is how far the tilted edge drops below the end's
    // centre at height H. With A2 = 200 and a tilt of 30 degrees the drop is 100 * 0.5 = 50, so H
    // = 60 passes and H = 40 fails.
    static constexpr std::array<Check<V>, 1> kEndAbove{{
        {"endabove", [](const V& v) { return v.p.H > std::fabs(std::sin(v.p.tilt * kPi / 180)) * (v.p.A2 * 0.5); }},
    }};
    // The same field beta is a turn here and a second tilt in kSecondTilt, which is why its limits
    // are 45 degrees in one table and 90 in the other.
    static constexpr std::array<Check<V>, 2> kTurn{{
        {"turnbelow", [](const V& v) { return v.p.beta < 45; }},
        {"turnabove", [](const V& v) { return v.p.beta > -45; }},
    }};
    static constexpr std::array<Check<V>, 3> kSecondTilt{{
        {"tilt2below", [](const V& v) { return v.p.beta < 90; }},
        {"tilt2above", [](const V& v) { return v.p.beta > -90; }},
        {"endplane", &EndPlaneAbove},
    }};
};

// A figure's own conditions, followed by those of its second end's
// placement.
template <typename V, size_t N>
struct PlacedChecks {
    using T = TiltChecks<V>;
    // The array sizes declared below must match these joins: limits and end height add 2 + 1 = 3,
    // the turn adds 2 more, and the two-tilt set adds 2 + 3 = 5. A condition added to one of the
    // TiltChecks tables needs the matching size raised as well.
    explicit constexpr PlacedChecks(const std::array<Check<V>, N>& own)
        : offset(own),
          tilted(Join(Join(own, T::kLimits), T::kEndAbove)),
          turned(Join(Join(Join(own, T::kLimits), T::kEndAbove), T::kTurn)),
          twoTilts(Join(Join(own, T::kLimits), T::kSecondTilt)) {}
    // A placement not named in the switch gets the conditions of the single tilt.
    Checks<V> For(Placement placement) const {
        switch (placement) {
            case Placement::kOffset: return offset;
            case Placement::kTurned: return turned;
            case Placement::kTwoTilts: return twoTilts;
            default: return tilted;
        }
    }
    std::array<Check<V>, N> offset;
    std::array<Check<V>, N + 3> tilted;
    std::array<Check<V>, N + 5> turned;
    std::array<Check<V>, N + 5> twoTilts;
};

}  // namespace

// Angles stay in degrees and the division count stays as entered; the conversion to radians and
// the clamping happen where the values are used.
RectRectParams ReadParams(const RectRectFigure& f, const fw::CalcInput* in) {
    const RectRectPositions& at = f.at;
    RectRectParams p{};
    p.A1 = Param(in, at.A1), p.B1 = Param(in, at.B1), p.A2 = Param(in, at.A2), p.B2 = Param(in, at.B2);
    p.H = Param(in, at.H), p.xc = Param(in, at.xc), p.yc = Param(in, at.yc), p.t = Param(in, at.t);
    p.tilt = Param(in, at.tilt), p.beta = Param(in, at.beta);
    p.seam = Choice(in, at.seam);
    // A negative position means that the figure has no such parameter, and choice 0 then stands
    // for it.
    p.faceDiagonal = at.faceDiagonal < 0 ? 0 : recttrans::FaceDiagonalOf(in, at.faceDiagonal);
    p.fibreFirst = Choice(in, at.fibreFirst), p.fibreSecond = Choice(in, at.fibreSecond);
    // Choice 1 alone reverses; any other value leaves the direction as built.
    p.reverse = fw::OptionChoice(in, recttrans::kOptionOuterSurface) == 1;
    p.divisions = fw::OptionInt(in, recttrans::kOptionDivisions);
    return p;
}

EndSizes FirstEndSizes(const RectRectParams& p, int side) {
    return SizesOf(p.A1, p.B1, p.t, side, p.fibreFirst);
}
EndSizes SecondEndSizes(const RectRectParams& p, int side) {
    return SizesOf(p.A2, p.B2, p.t, side, p.fibreSecond);
}

// Fills both rings with the same n, so that point i of one end belongs to point i of the other.
// Each array must hold 4n + 9 points; a null array or n below 1 leaves both untouched. The first
// end lies in the plane z = 0 about the origin, and the second is drawn flat in u and v and then
// placed by its pose.
void BuildRing(const RectRectFigure& f, const RectRectParams& p, int side, fw::Point3* first,
               fw::Point3* second, int n) {
    if (!first || !second || n < 1) return;
    RingPoints(FirstEndSizes(p, side), n, [&](int i, double x, double y) { first[i] = {x, y, 0.0}; });
    const EndPose pose = MakeEndPose(p.xc, p.yc, p.H, Radians(p.tilt), Radians(p.beta));
    RingPoints(SecondEndSizes(p, side), n,
               [&](int i, double u, double v) { second[i] = PlaceEnd(f.placement, pose, u, v); });
}

// The whole ring is written into the caller's arrays before CutPiece takes the requested piece
// from them, starting at the point the seam choice gives. The return value is CutPiece's count, or
// 0 for d below 1.
int BuildContours(const RectRectFigure& f, const RectRectParams& p, SeamLayout layout, int piece,
                  int side, fw::Point3* first, fw::Point3* second, int d) {
    if (d < 1) return 0;
    BuildRing(f, p, side, first, second, d);
    const int start = recttrans::SeamStart(recttrans::SeamTable::kRectRectSeams, layout, p.seam, d);
    return recttrans::CutPiece(layout, start, piece, first, second, d, ReversedOn(p, side));
}

// Works like BuildContours, but passes the addresses of the array pointers on together with the
// face diagonal choice. Callers should therefore go on with *first and *second after the call, not
// with copies of the pointers taken before it.
int BuildTiltedContours(const RectRectFigure& f, const RectRectParams& p, SeamLayout layout,
                        int piece, int side, fw::Point3** first, fw::Point3** second, int d) {
    if (!first || !second || !*first || !*second || d < 1) return 0;
    BuildRing(f, p, side, *first, *second, d);
    return recttrans::CutTiltedPiece(recttrans::SeamTable::kRectRectSeams, layout, p.seam, piece,
                                     p.faceDiagonal, ReversedOn(p, side), first, second, d);
}

// The outline for the conditions is the whole ring finished with the face diagonal but not cut, so
// the seam choice has no influence on whether the values are accepted.
int BuildCheckContours(const RectRectFigure& f, const RectRectParams& p, int side,
                       fw::Point3** first, fw::Point3** second, int n) {
    if (!first || !second || !*first || !*second || n < 1) return 0;
    BuildRing(f, p, side, *first, *second, n);
    return recttrans::FinishTiltedPiece(SeamLayout::kWhole, p.faceDiagonal, ReversedOn(p, side), first,
                                        second, n);
}

namespace {

using RV = RectRectValues;
// The wall conditions keep the inner sides of SizesOf positive: with t = 2 a side of 4 leaves an
// inner side of 0 and fails, while 5 leaves 1 and passes.
constexpr PlacedChecks<RV, 10> kRectRectChecks{std::array<Check<RV>, 10>{{
    {"height", [](const RV& v) { return v.p.H > 0; }},
    {"thickness", [](const RV& v) { return v.p.t > 0; }},
    {"A1", [](const RV& v) { return v.p.A1 > 0; }},
    {"B1", [](const RV& v) { return v.p.B1 > 0; }},
    {"A2", [](const RV& v) { return v.p.A2 > 0; }},
    {"B2", [](const RV& v) { return v.p.B2 > 0; }},
    {"A1wall", [](const RV& v) { return v.p.A1 > 2 * v.p.t; }},
    {"B1wall", [](const RV& v) { return v.p.B1 > 2 * v.p.t; }},
    {"A2wall", [](const RV& v) { return v.p.A2 > 2 * v.p.t; }},
    {"B2wall", [](const RV& v) { return v.p.B2 > 2 * v.p.t; }},
}}};

}  // namespace

Checks<RectRectValues> Conditions(const RectRectFigure& f) { return kRectRectChecks.For(f.placement); }

// Replaces the caller's two arrays by newly allocated ones, which the caller then owns, and moves
// five points of the side-quarter piece to their front. The arrays passed in are released here, so
// they must come from the same allocator and no other pointer to them may be used afterwards.
void BuildSideQuarterSideLines(recttrans::TiltedContourBuilder build, int sheet, const fw::CalcInput* input,
                               fw::Point3** first, fw::Point3** second) {
    if (!first || !second) return;
    const int n = fw::ClampLoopCount(fw::OptionInt(input, recttrans::kOptionDivisions));
    // Two counts are in play: n, the entered divisions, locates the wanted points, while d, the
    // count for this layout, sizes the arrays and drives the build.
    const int d = recttrans::TiltedDivisions(SeamLayout::kSideQuarters, input);
    const int64_t ring = recttrans::RingCount(d);
    auto* p = static_cast<fw::Point3*>(fw::AllocArray(ring, sizeof(fw::Point3)));
    auto* q = static_cast<fw::Point3*>(fw::AllocArray(ring, sizeof(fw::Point3)));
    // Both allocations are settled before the old arrays are released, so a failure leaves the
    // caller with what it had.
    if (!p || !q) {
        fw::ReleaseArray(p);
        fw::ReleaseArray(q);
        return;
    }
    fw::ReleaseArray(*first);
    fw::ReleaseArray(*second);
    *first = p, *second = q;
    // The copy below reads up to index n + 4, so a shorter piece is left as the builder made it.
    if (build(sheet, input, recttrans::kDevelopmentSurface, first, second, d) < n + 5) return;
    // For n = 2, points 2 to 6 move to 0 to 4. The ranges may overlap, which std::copy allows
    // because the destination begins before the source.
    std::copy(*first + n, *first + n + 5, *first);
    std::copy(*second + n, *second + n + 5, *second);
}

int CheckConditions(const RectRectFigure& f, fw::CalcInput* input) {
    return RunChecks(input, RectRectValues{&f, ReadParams(f, input)}, Conditions(f));
}

// ---- the rounded figures ------------------------------------------------------------

RoundedParams ReadParams(const RoundedRectFigure& f, const fw::CalcInput* in) {
    const RoundedPositions& at = f.at;
    RoundedParams p{};
    p.A1 = Param(in, at.A1), p.B1 = Param(in, at.B1), p.A2 = Param(in, at.A2), p.B2 = Param(in, at.B2);
    p.H = Param(in, at.H), p.xc = Param(in, at.xc), p.yc = Param(in, at.yc), p.t = Param(in, at.t);
    // The radii are stored by corner in ring order, -x-y, +x-y, +x+y, -x+y, the order
    // ParameterNames uses for its labels.
    for (int c = 0; c < 4; ++c) p.r1[c] = Param(in, at.r1[c]), p.r2[c] = Param(in, at.r2[c]);
    p.tilt = Param(in, at.tilt), p.beta = Param(in, at.beta);
    p.seam = Choice(in, at.seam);
    p.faceDiagonal = at.faceDiagonal < 0 ? 0 : recttrans::FaceDiagonalOf(in, at.faceDiagonal);
    p.reverse = fw::OptionChoice(in, recttrans::kOptionOuterSurface) == 1;
    p.divisions = fw::OptionInt(in, recttrans::kOptionDivisions);
    return p;
}

// No fibre choice is read for the rounded figures, so the surface, the thickness and the four
// radii settle the size of an end.
recttrans::RoundedEnd FirstEnd(const RoundedParams& p, int side) {
    return recttrans::RoundedEndOn(p.A1, p.B1, p.r1, p.t, side);
}
recttrans::RoundedEnd SecondEnd(const RoundedParams& p, int side) {
    return recttrans::RoundedEndOn(p.A2, p.B2, p.r2, p.t, side);
}
recttrans::RoundedPose SecondEndPose(const RoundedRectFigure& f, const RoundedParams& p) {
    return {f.placement, MakeEndPose(p.xc, p.yc, p.H, Radians(p.tilt), Radians(p.beta))};
}

int BuildContours(const RoundedRectFigure& f, const RoundedParams& p, SeamLayout layout, int piece, int side,
                  fw::Point3* first, fw::Point3* second, int d) {
    return recttrans::BuildRoundedPiece(FirstEnd(p, side), SecondEnd(p, side), SecondEndPose(f, p), layout, p.seam,
                                        piece, ReversedOn(p, side), first, second, d);
}

int BuildTiltedContours(const RoundedRectFigure& f, const RoundedParams& p, SeamLayout layout, int piece,
                        int side, fw::Point3** first, fw::Point3** second, int d) {
    return recttrans::BuildTiltedRoundedPiece(FirstEnd(p, side), SecondEnd(p, side), SecondEndPose(f, p),
                                              layout, p.seam, piece, p.faceDiagonal, ReversedOn(p, side),
                                              first, second, d);
}

// Guards its arguments and finishes the whole ring as the sharp-cornered overload does, so
// EndPlaneAbove can serve both kinds of figure.
int BuildCheckContours(const RoundedRectFigure& f, const RoundedParams& p, int side, fw::Point3** first,
                       fw::Point3** second, int n) {
    if (!first || !second || !*first || !*second || n < 1) return 0;
    recttrans::BuildRoundedRings(FirstEnd(p, side), SecondEnd(p, side), SecondEndPose(f, p), *first,
                                 *second, n);
    return recttrans::FinishTiltedPiece(SeamLayout::kWhole, p.faceDiagonal, ReversedOn(p, side), first,
                                        second, n);
}

namespace {

using OV = RoundedRectValues;

// The largest radius of an end; with a radius per corner at least 0, with
// one per end the radius itself (a negative one lowers the limits).
double LargestRadius(const RoundedRectFigure& f, const double (&r)[4]) {
    // The starting value matters only when the radii are negative: per corner the result then
    // stays 0, while a single radius is passed through with its sign.
    double R = RadiusPerCorner(f) ? 0.0 : r[0];
    for (int c = 0; c < 4; ++c) R = std::max(R, r[c]);
    return R;
}
// A radius of 0 is accepted.
bool RadiiKept(const double (&r)[4]) { return r[0] >= 0 && r[1] >= 0 && r[2] >= 0 && r[3] >= 0; }
double R1(const OV& v) { return LargestRadius(*v.figure, v.p.r1); }
double R2(const OV& v) { return LargestRadius(*v.figure, v.p.r2); }

// The arc conditions use the largest radius of the end for every side, even one whose own corners
// are smaller. With radii 5, 10, 15 and 20 and t = 2, each side must exceed 2 * (20 + 2) = 44.
constexpr PlacedChecks<OV, 12> kRoundedChecks{std::array<Check<OV>, 12>{{
    {"height", [](const OV& v) { return v.p.H > 0; }},
    {"R1", [](const OV& v) { return RadiiKept(v.p.r1); }},
    {"R2", [](const OV& v) { return RadiiKept(v.p.r2); }},
    {"thickness", [](const OV& v) { return v.p.t > 0; }},
    {"A1", [](const OV& v) { return v.p.A1 > 0; }},
    {"B1", [](const OV& v) { return v.p.B1 > 0; }},
    {"A2", [](const OV& v) { return v.p.A2 > 0; }},
    {"B2", [](const OV& v) { return v.p.B2 > 0; }},
    {"A1arc", [](const OV& v) { return v.p.A1 > 2 * (R1(v) + v.p.t); }},
    {"B1arc", [](const OV& v) { return v.p.B1 > 2 * (R1(v) + v.p.t); }},
    {"A2arc", [](const OV& v) { return v.p.A2 > 2 * (R2(v) + v.p.t); }},
    {"B2arc", [](const OV& v) { return v.p.B2 > 2 * (R2(v) + v.p.t); }},
}}};

}  // namespace

Checks<RoundedRectValues> Conditions(const RoundedRectFigure& f) { return kRoundedChecks.For(f.placement); }

int CheckConditions(const RoundedRectFigure& f, fw::CalcInput* input) {
    return RunChecks(input, RoundedRectValues{&f, ReadParams(f, input)}, Conditions(f));
}

// Lists the names with their positions, grouped by meaning rather than sorted by position. Outside
// the radii, entries with a negative position are dropped, so a figure without a tilt yields no
// tilt entry.
std::vector<NamedPosition> ParameterNames(const RoundedRectFigure& f) {
    const RoundedPositions& at = f.at;
    std::vector<NamedPosition> out;
    for (const NamedPosition& p :
         {NamedPosition{"A1", at.A1}, NamedPosition{"B1", at.B1}, NamedPosition{"A2", at.A2},
          NamedPosition{"B2", at.B2}, NamedPosition{"H", at.H}, NamedPosition{"xc", at.xc},
          NamedPosition{"yc", at.yc}, NamedPosition{"t", at.t}})
        if (p.at >= 0) out.push_back(p);
    if (RadiusPerCorner(f)) {
        // By corner in ring order: -x-y, +x-y, +x+y, -x+y.
        static constexpr const char* kFirst[4] = {"R1mm", "R1pm", "R1pp", "R1mp"};
        static constexpr const char* kSecond[4] = {"R2mm", "R2pm", "R2pp", "R2mp"};
        for (int c = 0; c < 4; ++c) out.push_back({kFirst[c], at.r1[c]});
        for (int c = 0; c < 4; ++c) out.push_back({kSecond[c], at.r2[c]});
    } else {
        // With one radius per end, the position of corner 0 stands for the whole end.
        out.push_back({"R1", at.r1[0]});
        out.push_back({"R2", at.r2[0]});
    }
    // The second angle is named after its role in the placement, "tilt2" with two tilts and "turn"
    // otherwise, although both are read from at.beta.
    for (const NamedPosition& p :
         {NamedPosition{"tilt", at.tilt},
          NamedPosition{f.placement == Placement::kTwoTilts ? "tilt2" : "turn", at.beta},
          NamedPosition{"Seam", at.seam}, NamedPosition{"Fd", at.faceDiagonal}})
        if (p.at >= 0) out.push_back(p);
    return out;
}

}  // namespace fig::rectrect
