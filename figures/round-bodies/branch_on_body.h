// The branch-on-body method: a branch (pipe, saddle or box) cut into the
// round body it stands on (a pipe, a transition element, a cone).
//
// Body and branch are ruled strips between two rings of points that the
// figure builds.  The branch's generators are intersected with the body's
// mesh; the plane geometry develops the body with that curve drawn on it as
// the hole and the branch from the curve to its far end; the space geometry
// cuts the hole out of both walls of the body and builds the branch from the
// two curves.  A figure supplies only its two ring builders and its side
// test, bound through the templates at the end.
//
// Ring rules every figure keeps:
//  - point i of ring A and point i of ring B are the ends of a straight
//    generator; a ring of count c has c + 1 points, point c repeating point 0;
//  - both rings run in the positive sense about the direction from ring A to
//    ring B, so that the strip's triangles face away from its axis;
//  - the body's rings are its two ends, its point 0 (the seam) at the angle
//    of option 20 from the side opposite the branch; the branch's ring B is
//    its far end, its ring A lies inside the body, so that every generator
//    crosses the body's surface once, on the branch side; its point 0 lies
//    at option 21 from the branch's own start angle;
//  - sizes follow the surface side (outer, middle of the sheet, inner), and
//    only the development surface's rings are reversed when option 7's
//    choice is 1 (ApplyOuterSurfaceRule);
//  - the side test gives 1 exactly in the half-space into which the
//    generators leave the body towards ring B.
#pragma once

#include <cstdint>

#include "calc_input.h"
#include "meshcut.h"
#include "records.h"

namespace fig::roundbodies {

// Which surface a ring builder describes.
enum SurfaceSide : int {
    kInnerSurface = -1,
    kDevelopmentSurface = 0,
    kOuterSurface = 1,
};

// Option positions the method reads.
inline constexpr int kOptionOuterSurface = 7;      // choice 1: lay the patterns out reversed
inline constexpr int kOptionBodyDivisions = 17;    // divisions per quarter of the body
inline constexpr int kOptionBranchDivisions = 18;  // divisions per quarter of the branch
inline constexpr int kOptionBodySeamAngle = 20;    // degrees
inline constexpr int kOptionBranchSeamAngle = 21;  // degrees
inline constexpr int kMaxQuarterDivisions = 180;

// Division counts of body and branch: four times the option's int value
// clamped to 1 .. 180 (4 to 720).
int BodyCount(const fw::CalcInput* input);
int BranchCount(const fw::CalcInput* input);

// Fills ringA[0 .. count] and ringB[0 .. count] for the surface side; the
// caller sizes both arrays for the largest count it passes.
using RingBuilder = void (*)(const fw::CalcInput* input, int side, fw::Point3* ringA,
                             fw::Point3* ringB, int count);

// The branch's division count of a figure whose branch ring is not a
// circle of BranchCount steps.
using CountOf = int (*)(const fw::CalcInput* input);

// Which part of the branch the figure makes.
enum class BranchPart : int {
    kBeyondCurve,  // from the curve to ring B: the branch stands on the body
    kBeforeCurve,  // from ring A to the curve: the branch hangs out of the
                   // body's wall, ring A its free end outside the body
};

// What a figure adds to the method.
struct BranchOnBody {
    RingBuilder buildBodyRings;
    RingBuilder buildBranchRings;
    fw::BranchSideTest isOnBranchSide;
    BranchPart part = BranchPart::kBeyondCurve;
    CountOf branchCount = nullptr;  // none: BranchCount
};

// The branch's division count of the figure.
int BranchCountOf(const fw::CalcInput* input, const BranchOnBody& figure);

// A round pipe about the z axis as the body: its parameter positions.  The
// rings lie at z = -position and z = length - position, radius half the
// diameter less 0, 1 or 2 walls for the outer, development and inner
// surface, point 0 (the seam) at the angle -pi plus option 20.
struct RoundPipeBody {
    int8_t diameter, wall, length, position;
};
void BuildRoundPipeBodyRings(const RoundPipeBody& pipe, const fw::CalcInput* input, int side, fw::Point3* ringA,
                             fw::Point3* ringB, int count);

// For a builder's last step: reverses both rings (count + 1 points each)
// when side is the development surface and option 7's choice is 1.
void ApplyOuterSurfaceRule(const fw::CalcInput* input, int side, fw::Point3* ringA,
                           fw::Point3* ringB, int count);

// The side test of the round bodies, whose branch leaves towards +x.
int IsOnRoundBodyBranchSide(const fw::CalcInput* input, const fw::Point3* point);

// The hit test of the figures' checks: every generator of the outer and of
// the inner branch surface meets the body's mesh (crosses it, or touches it,
// as the side line of a branch as wide as the body does where it starts).
// The strict test asks it of the development surface too, and takes no
// generator that only touches the body where it starts: its curve point
// would be its own first point.
enum class HitTest { kTouchCounts, kStrict };
bool BranchMeetsBody(const fw::CalcInput* input, const BranchOnBody& figure, HitTest test = HitTest::kTouchCounts);

// The body mesh of one wall (the outer or inner surface side) cut along the
// branch, as the space geometry cuts it before it removes the hole's
// triangles; out's triangles are released first.  1, or -1 for a figure
// without ring builders or when memory runs out.
int CutBodyWall(const fw::CalcInput* input, const BranchOnBody& figure, int side, fw::SpaceSurface* out);

// Plane geometry: appends two sheets, the body (its outline with the hole
// curve as one point group, two when the curve runs across the body's seam)
// and the branch (its part of the strip), each oriented and moved to touch
// both axes from the positive side.  Returns 0.
int DevelopBranchOnBody(const fw::CalcInput* input, fw::PlaneResult* plane,
                        const BranchOnBody& figure);

// Space geometry: appends the body with five surfaces (the cut outer wall,
// the cut inner wall, the rims of its first and second end, the cut face
// around the hole) and the branch with four (outer wall, inner wall, the rim
// on the body, the rim of the free end); the rims face out of the material
// for either branch part.  Returns 0.
int MeshBranchOnBody(const fw::CalcInput* input, fw::SpaceResult* space,
                     const BranchOnBody& figure);

// ---- binding a figure ------------------------------------------------------------
//
// Figure is a type with the static members BuildBodyRings, BuildBranchRings
// (RingBuilder) and IsOnBranchSide (fw::BranchSideTest), and optionally
// kBranchPart and BranchCount (CountOf).

template <typename Figure>
constexpr BranchOnBody BranchOnBodyOf() {
    BranchOnBody out{&Figure::BuildBodyRings, &Figure::BuildBranchRings, &Figure::IsOnBranchSide};
    if constexpr (requires { Figure::kBranchPart; }) out.part = Figure::kBranchPart;
    if constexpr (requires { &Figure::BranchCount; }) out.branchCount = &Figure::BranchCount;
    return out;
}

template <typename Figure>
int PlaneGeometry(const fw::CalcInput* input, fw::PlaneResult* plane) {
    return DevelopBranchOnBody(input, plane, BranchOnBodyOf<Figure>());
}

template <typename Figure>
int SpaceGeometry(const fw::CalcInput* input, fw::SpaceResult* space) {
    return MeshBranchOnBody(input, space, BranchOnBodyOf<Figure>());
}

}  // namespace fig::roundbodies
