// The plane and space drivers of the ruled-strip figures and the
// end-crossing contour test.
//
// Such a figure is a ruled strip between two closed end outlines: the
// builder of the figure fills both outlines (point i of the first and point
// i of the second array are the ends of generator i, the seam lies on
// generator 0) and the drivers here develop or mesh that strip in one, two
// or four pieces.  Every working array is released before a driver returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc_input.h"
#include "figure_input.h"
#include "lists.h"
#include "parallel.h"
#include "records.h"
#include "rings.h"

namespace fig {

// Steps of all pieces together from which MakeSheets and MakeBodies make
// the pieces' sheets or bodies side by side.
inline constexpr int64_t kSheetStepsBesideFrom = 1500;

// Calls each(begin, end) for ranges of `count` pieces: side by side on
// threads when they have `steps` steps together from kSheetStepsBesideFrom
// on, else one range.
template <typename Each>
void ForPieces(int64_t count, int64_t steps, Each&& each) {
    fw::ForRanges(count, steps >= kSheetStepsBesideFrom ? 1 : count + 1, each);
}

// Appends `count` records to a list of a result with append() (false when
// memory ran out), then calls make(begin, end, records) for the ranges of
// ForPieces over them (records[i] is new record i).  make may write only
// the records of its range and state of its own, and read shared data, so
// that every record is made by the same code either way.  The number of
// records appended: fewer than count when memory ran out (those appended
// are made).
template <typename T, typename Append, typename Make>
int MakeRecords(fw::List<T>& list, int count, int64_t steps, Append&& append, Make&& make) {
    const int base = list.count;
    int appended = 0;
    while (appended < count && append()) ++appended;
    T* records = list.items + base;
    ForPieces(appended, steps, [&](int64_t begin, int64_t end) { make(int(begin), int(end), records); });
    return appended;
}

// The pieces' sheets of a plane result and bodies of a space result.
template <typename Make>
int MakeSheets(fw::PlaneResult* plane, int count, int64_t steps, Make&& make) {
    return MakeRecords(plane->sheets, count, steps, [&] { return fw::AppendPlaneSheet(plane) != nullptr; }, make);
}
template <typename Make>
int MakeBodies(fw::SpaceResult* space, int count, int64_t steps, Make&& make) {
    return MakeRecords(space->bodies, count, steps, [&] { return fw::AppendSpaceBody(space) != nullptr; }, make);
}

// Fills `first` and `second` with the figure's outline pair for `side`;
// the caller sizes both arrays to PointCount(form, b).  For the development
// side with option 7 at 1 both arrays come back reversed.
using ContourBuilder = void (*)(const fw::CalcInput* input, int side, fw::Point3* first,
                                fw::Point3* second, int b);

// The builder of a figure cut into pieces: fills the outline pair of piece
// `piece` at the start of arrays sized to the whole ring, PointCount(form, b),
// with (PointCount(form, b) - 1) / pieces + 1 points.
using PieceBuilder = void (*)(int piece, const fw::CalcInput* input, int side, fw::Point3* first,
                              fw::Point3* second, int b);

// The drivers' division of the ring: `pieces` of 1, 2 or 4, and the factor
// on the division value (2 where every corner arc needs a middle point).
struct PieceLayout {
    int pieces = 1;
    int divisionFactor = 1;
};

// Plane geometry: develops each piece of the development surface into a
// sheet of its own, oriented and moved to touch both axes from the positive
// side (the pieces overlap; the technology pass lays them out).
int DevelopPieces(const fw::CalcInput* input, fw::PlaneResult* plane, OutlineForm form, PieceLayout layout,
                  PieceBuilder build);
// Space geometry: one body per piece of four surfaces (inner wall, outer
// wall, rim of the first end, rim of the second end).
int MeshPieces(const fw::CalcInput* input, fw::SpaceResult* space, OutlineForm form, PieceLayout layout,
               PieceBuilder build);

// The same for a figure of one piece.
int DevelopFigure(const fw::CalcInput* input, fw::PlaneResult* plane, OutlineForm form,
                  ContourBuilder build);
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

}  // namespace fig
