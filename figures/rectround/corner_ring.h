// The ring of the rectangle-to-round transitions: the rectangle end in the
// plane z = 0, centred at the origin with its sides along x and y and a
// corner arc of its own radius at each corner (radius 0: a sharp corner),
// paired point by point with the round end placed over it.
//
// 4n + 9 points (seams.h): the side middles M0 .. M3 at the plan angles 180,
// 270, 0 and 90 degrees, each followed by the n + 1 points of its corner
// arc, counter-clockwise seen from +z; the last point repeats the first.
// Each rectangle point pairs with the round point in the direction of the
// point from its arc centre (a side middle with the round point of the arc
// after it), so the last point of an arc, the following side middle and the
// first point of the next arc share one round point: each side is a flat
// triangle.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "figures/common/conditions.h"
#include "placement.h"
#include "records.h"

namespace fig::rectround {

struct CornerRing {
    double ha, hb;      // half sides along x and y
    double radius[4];   // corner radii of arcs C0 .. C3, at (-x, -y), (+x, -y), (+x, +y), (-x, +y)
    double R;           // radius of the round end
    Placement placement;
    EndPose pose;
    // The turned tilt: every round point's angle shifted back by
    // atan2(|cos tilt| sin turn, cos turn), so that the round points of the
    // -x and +x side middles stay on the line through the centre parallel
    // to x.
    bool shiftByTurn;
};

// Fills both arrays (4n + 9 points each) from the -x side middle; nothing
// for n < 1 or missing arrays.
void BuildCornerRing(const CornerRing& ring, fw::Point3* rectangle, fw::Point3* round, int n);

// The sampled test of a round end tilted about two axes: whether every
// round point lies above its rectangle point (strictly; a height that is
// not a number does not), on the whole outlines that build(rectangle, round,
// n) gives with n divisions per arc (n at least 1).
template <typename Build>
bool RoundEndAbove(Build&& build, int n) {
    std::vector<fw::Point3> rect(size_t(4 * n + 9)), round(rect.size());
    build(rect.data(), round.data(), n);
    for (size_t i = 0; i < rect.size(); ++i)
        if (!(rect[i].z < round[i].z)) return false;
    return true;
}

// The conditions of a tilted round end after a figure's own (V reads the
// entered values as v.p): the tilt's limits, then the lowest point of the
// tilted outer round end above the rectangle; or, tilted about two axes, the
// second tilt's limits and every point of the outer round outline above the
// rectangle plane (EndPlane: no simple formula gives the lowest point of a
// circle tilted about two axes).
template <typename V, bool (*EndPlane)(const V&)>
struct RoundEndTiltChecks {
    static constexpr std::array<Check<V>, 2> kLimits{{
        {"alphabelow", [](const V& v) { return v.p.alpha < 90; }},
        {"alphaabove", [](const V& v) { return v.p.alpha > -90; }},
    }};
    static constexpr std::array<Check<V>, 1> kEndAbove{{
        {"endabove",
         [](const V& v) { return v.p.H > std::fabs(std::sin(v.p.alpha * std::numbers::pi / 180)) * (v.p.D * 0.5); }},
    }};
    static constexpr std::array<Check<V>, 3> kSecondTilt{{
        {"betabelow", [](const V& v) { return v.p.beta < 90; }},
        {"betaabove", [](const V& v) { return v.p.beta > -90; }},
        {"endplane", EndPlane},
    }};
};

}  // namespace fig::rectround
