/*
 * Maps a point of a flat end outline to its place in space, from cosines and sines worked out once
 * per pose, so that a whole ring can be placed without further trigonometry.
 */
#include "placement.h"

namespace fig {

fw::Point3 PlaceEnd(Placement placement, const EndPose& p, double u, double v, PoseOrder order) {
    const double ca = p.cosTilt, sa = p.sinTilt, cb = p.cosTurn, sb = p.sinTurn;
    switch (placement) {
        case Placement::kOffset:
            return {p.dx + u, p.dy + v, p.height};
        case Placement::kTilted:
            return {p.dx + u * ca, p.dy + v, p.height - u * sa};
        case Placement::kTurned:
            if (order == PoseOrder::kShiftLast)
                return {u * ca * cb - v * sb + p.dx, u * ca * sb + v * cb + p.dy, p.height - u * sa};
            return {p.dx + u * ca * cb - v * sb, p.dy + u * ca * sb + v * cb, p.height - u * sa};
        case Placement::kTwoTilts:
            // The turn lifts v out of the plane by v sin(turn), and the tilt then splits that
            // height between x and z.
            if (order == PoseOrder::kShiftFirst)
                return {p.dx + u * ca + v * sa * sb, p.dy + v * cb, p.height - u * sa + v * ca * sb};
            return {u * ca + v * sb * sa + p.dx, v * cb + p.dy, p.height + v * sb * ca - u * sa};
    }
    // Reached only by a value outside the enumeration, which is placed like kOffset.
    return {p.dx + u, p.dy + v, p.height};
}

}  // namespace fig
