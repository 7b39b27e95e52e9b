// Shared code of the straight figures: the outline forms, the plane and space
// drivers, the end-crossing contour test and the bend-line callbacks.
//
// A straight figure is one ruled strip between two closed end outlines: the
// builder of the figure fills both outlines (point i of the first and point
// i of the second array are the ends of generator i, the seam lies on
// generator 0) and the drivers here develop or mesh that strip.  Every
// working array is released before a driver returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc_input.h"
#include "records.h"

namespace fig {

// Which surface an outline builder describes.
enum SurfaceSide : int {
    kInnerSurface = -1,
    kDevelopmentSurface = 0,
    kOuterSurface = 1,
};

// Option positions the figure code reads.
inline constexpr int kOptionOuterSurface = 7;  // choice 1: lay the pattern out from the other face
inline constexpr int kOptionDivisions = 17;    // divisions per quarter arc
inline constexpr int kOptionSeamAngle = 19;    // degrees added to the seam's start angle

// The three outline forms and how their point counts follow from the
// division value n (at least 1) and from a builder count b.
enum class OutlineForm {
    kRound,      // b steps around the whole circumference: b + 1 points
    kRectangle,  // b divisions of each of the four corner arcs: 4b + 9 points
    kOblong,     // b divisions of each of the two semicircles: 2b + 5 points
};

constexpr int BuilderCount(OutlineForm form, int n) {
    return form == OutlineForm::kRound ? 4 * n : form == OutlineForm::kRectangle ? n : 2 * n;
}
constexpr int PointCount(OutlineForm form, int b) {
    return form == OutlineForm::kRound ? b + 1
           : form == OutlineForm::kRectangle ? 4 * b + 9
                                             : 2 * b + 5;
}
// Builder count of the end-crossing contour test (the outer outlines): the
// drivers' count, so that every generator of the development is tested.
// (n divisions per semicircle would miss the oblong's tips for an odd n.)
constexpr int ContourTestCount(OutlineForm form, int n) { return BuilderCount(form, n); }

// Fills `first` and `second` with the figure's outline pair for `side`;
// the caller sizes both arrays to PointCount(form, b).  For the development
// side with option 7 at 1 both arrays come back reversed.
using ContourBuilder = void (*)(const fw::CalcInput* input, int side, fw::Point3* first,
                                fw::Point3* second, int b);

// The division value n of the drivers and the contour test: the Divisions
// option, values below 2 counting as 1 (clamped in the shared place).
int DivisionValue(const fw::CalcInput* input);

// Plane geometry: develops the strip of the development surface into one new
// sheet, oriented and moved to touch both axes from the positive side.
int DevelopFigure(const fw::CalcInput* input, fw::PlaneResult* plane, OutlineForm form,
                  ContourBuilder build);

// Space geometry: one body of four surfaces (inner wall, outer wall, rim of
// the first end, rim of the second end).
int MeshFigure(const fw::CalcInput* input, fw::SpaceResult* space, OutlineForm form,
               ContourBuilder build);

// End-crossing contour test: true when on the outer surface the first end
// lies below the second end (strictly smaller z) at every outline index.
// `build(side, first, second, b)` fills the outline pair.
template <typename Build>
bool EndsApart(const fw::CalcInput* input, OutlineForm form, Build&& build) {
    const int b = ContourTestCount(form, DivisionValue(input));
    std::vector<fw::Point3> first(static_cast<size_t>(PointCount(form, b))), second(first.size());
    build(int(kOuterSurface), first.data(), second.data(), b);
    for (size_t i = 0; i < first.size(); ++i)
        if (!(first[i].z < second[i].z)) return false;
    return true;
}

// The bend-line callback the technology pass calls with two arrays it
// allocated for the form (round k + 2, rectangle 4k + 13, oblong 2k + 7
// points) and a bend-line count k.  The arrays are passed by reference: the
// rectangle and oblong forms remove points (the arrays are replaced by
// exactly sized blocks) and leave k + 2, 4k + 10 or 2k + 6 points; the
// folded-corner form leaves 4k + 2.
using BendLineContoursFn = void (*)(const fw::CalcInput* input, fw::Point3** first,
                                    fw::Point3** second, int k);

enum class BendLineForm { kRound, kRectangle, kFoldedCorners, kOblong };

// Points left per array by a bend-line callback of the form.
constexpr int BendLinePointCount(BendLineForm form, int k) {
    return form == BendLineForm::kRound           ? k + 2
           : form == BendLineForm::kRectangle     ? 4 * k + 10
           : form == BendLineForm::kFoldedCorners ? 4 * k + 2
                                                  : 2 * k + 6;
}

void BuildBendLineContours(BendLineForm form, ContourBuilder build, const fw::CalcInput* input,
                           fw::Point3** first, fw::Point3** second, int k);

// The technology export until the figure's technology pass is in place:
// the plane result converted as it is.
int ConvertPlaneResult(fw::PlaneResult* plane, fw::TechResult* tech);

}  // namespace fig
