// Placement of a figure's second end: the end outline, built flat about its
// own centre (u along its first axis, v along its second), moved into place
// over the first end.  Written once for every family that places an end.
#pragma once

#include <cmath>

#include "records.h"

namespace fig {

enum class Placement {
    kOffset,    // parallel to the first end at the height, shifted by dx, dy
    kTilted,    // tilted by the tilt angle about the y axis, then shifted
    kTurned,    // tilted about y, turned by the turn angle about the vertical, then shifted
    kTwoTilts,  // turned by the turn angle about its first axis, tilted about y, then shifted
};

// The order in which a turned placement sums its terms.  Both give the same
// point; each family keeps the order its results were made with, so that
// they stay bit for bit.
enum class PoseOrder {
    kShiftFirst,  // dx + u cos(tilt) cos(turn) - v sin(turn); two tilts: v sin(tilt) sin(turn)
    kShiftLast,   // u cos(tilt) cos(turn) - v sin(turn) + dx; two tilts: v sin(turn) sin(tilt)
};

// Where the end goes: shift, height of its centre, and the cosines and sines
// of the tilt and turn angles.
struct EndPose {
    double dx, dy, height;
    double cosTilt, sinTilt, cosTurn, sinTurn;
};

// The pose for angles in radians.
inline EndPose MakeEndPose(double dx, double dy, double height, double tilt, double turn) {
    return {dx, dy, height, std::cos(tilt), std::sin(tilt), std::cos(turn), std::sin(turn)};
}

fw::Point3 PlaceEnd(Placement placement, const EndPose& pose, double u, double v,
                    PoseOrder order = PoseOrder::kShiftFirst);

}  // namespace fig
