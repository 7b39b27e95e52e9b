// The horizontal saddles on a round pipe: an oblong duct standing on the
// +x side of a pipe about the z axis, the long axis of its section along
// the pipe, its top in the plane x = H.  The top is round (050000, 050100,
// 050200) or oblong (051000, 051100, 051200); the saddle is centred on the
// pipe, offset sideways, or its top is shifted along the pipe.
#pragma once

#include <cstdint>

#include "calc_input.h"
#include "oblong_ring.h"
#include "records.h"

namespace fig::saddles {

enum class SaddleTop : int32_t { kRound, kOblong };
enum class SaddlePlacement : int32_t { kCentred, kOffset, kShifted };

// Parameter positions; -1 where the figure has none.
struct SaddlePositions {
    int8_t pipeDiameter, wall, top, topLength, pipeLength, position, shift, footLength, footWidth, offset,
        height, pipeWall;
};

struct HorizontalSaddleFigure {
    const char* code;
    SaddleTop top;
    SaddlePlacement placement;
    SaddlePositions at;
};

//                                          D  s  a  b   L  p  v   l  w  e   H  t
inline constexpr HorizontalSaddleFigure k050000{"050000", SaddleTop::kRound, SaddlePlacement::kCentred,
                                                {0, 1, 2, -1, 3, 4, -1, 5, 6, -1, 7, 8}};
inline constexpr HorizontalSaddleFigure k050100{"050100", SaddleTop::kRound, SaddlePlacement::kOffset,
                                                {0, 1, 2, -1, 3, 4, -1, 5, 6, 7, 8, 9}};
inline constexpr HorizontalSaddleFigure k050200{"050200", SaddleTop::kRound, SaddlePlacement::kShifted,
                                                {0, 1, 2, -1, 3, 4, 5, 6, 7, -1, 8, 9}};
inline constexpr HorizontalSaddleFigure k051000{"051000", SaddleTop::kOblong, SaddlePlacement::kCentred,
                                                {0, 1, 2, 3, 4, 5, -1, 6, 7, -1, 8, 9}};
inline constexpr HorizontalSaddleFigure k051100{"051100", SaddleTop::kOblong, SaddlePlacement::kOffset,
                                                {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10}};
inline constexpr HorizontalSaddleFigure k051200{"051200", SaddleTop::kOblong, SaddlePlacement::kShifted,
                                                {0, 1, 2, 6, 3, 4, 5, 7, 8, -1, 9, 10}};

inline constexpr const HorizontalSaddleFigure* kAllHorizontalSaddles[] = {&k050000, &k050100, &k050200,
                                                                          &k051000, &k051100, &k051200};

// The saddle's rings for the surface side, f divisions per half circle,
// 2f + 5 points each: the foot ring on the plane x = 0 (the section
// extended down to the pipe's axis plane) and the top ring on x = H.
void BuildSaddleRings(const HorizontalSaddleFigure& f, const fw::CalcInput* input, int side, fw::Point3* foot,
                      fw::Point3* top, int divisions);

}  // namespace fig::saddles
