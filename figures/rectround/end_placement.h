// Placement of a transition's second end: a point (u, v) of the end in its
// own frame, moved to its centre (xc, yc, H) and tilted or turned there.
//
// LOCAL STAND-IN: the same placement is written for the rectangle-to-oblong
// figures; it goes once the shared end placement of the figure families is
// in place, and this file is then replaced by it.
#pragma once

#include <cmath>

#include "records.h"

namespace rectround {

enum class Placement {
    kConcentric,    // the end above the first end's centre
    kOffset,        // shifted by xc, yc
    kTilted,        // tilted by alpha about the line through its centre parallel to y
    kOffsetTilted,  // shifted and tilted
    kTurned,        // shifted, tilted, then turned by beta about the vertical
    kTwoTilts,      // shifted, tilted by beta about its own x direction, then by alpha
};

// Angles in radians.
struct EndPose {
    double xc, yc, H, alpha, beta;
};

inline fw::Point3 PlaceEnd(Placement placement, const EndPose& e, double u, double v) {
    const double ca = std::cos(e.alpha), sa = std::sin(e.alpha);
    const double cb = std::cos(e.beta), sb = std::sin(e.beta);
    switch (placement) {
        case Placement::kConcentric:
        case Placement::kOffset:
            return {e.xc + u, e.yc + v, e.H};
        case Placement::kTilted:
        case Placement::kOffsetTilted:
            return {e.xc + u * ca, e.yc + v, e.H - u * sa};
        case Placement::kTurned:
            return {e.xc + u * ca * cb - v * sb, e.yc + u * ca * sb + v * cb, e.H - u * sa};
        case Placement::kTwoTilts:
            return {e.xc + u * ca + v * sb * sa, e.yc + v * cb, e.H - u * sa + v * sb * ca};
    }
    return {};
}

}  // namespace rectround
