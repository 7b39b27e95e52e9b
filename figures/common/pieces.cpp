/*
 * Turns the two end outlines of a ruled strip into flat sheets or space bodies. The four entry
 * functions adapt their builder to one call shape and hand it to a shared template, which works
 * out the point counts, lets the builder fill scratch outlines piece by piece and appends a record
 * for each piece. The development asks for one surface, while the space form asks twice per piece,
 * for the outer and the inner one. An append that returns null ends the run and leaves what was
 * appended before in the caller's result.
 */
#include "pieces.h"

#include <vector>

#include "develop.h"
#include "extents.h"
#include "lists.h"
#include "orient.h"
#include "result_codes.h"
#include "results.h"

namespace fig {
namespace {

// Points of the whole ring and segments of one piece.
struct PieceCounts {
    int b, count, segments;
};
PieceCounts CountsOf(const fw::CalcInput* input, OutlineForm form, PieceLayout layout) {
    const int pieces = layout.pieces == 2 || layout.pieces == 4 ? layout.pieces : 1;
    const int b = BuilderCount(form, layout.divisionFactor * DivisionValue(input));
    const int count = PointCount(form, b);
    // A rectangle with division value 2 and factor 1 has b = 2 and count = 17, so four pieces get
    // 4 segments, that is 5 points, each. count - 1 is a multiple of 4 in every outline form, so
    // the division leaves no remainder.
    return {b, count, (count - 1) / pieces};
}

template <typename Build>
int Develop(const fw::CalcInput* input, fw::PlaneResult* plane, OutlineForm form, PieceLayout layout,
            Build&& build) {
    const PieceCounts c = CountsOf(input, form, layout);
    // Taken from the counts, not from the layout, because CountsOf treats anything but 2 or 4 as
    // one piece: a layout of 3 runs the loop once.
    const int pieces = (c.count - 1) / c.segments;
    std::vector<fw::Point3> first(static_cast<size_t>(c.count)), second(first.size());
    for (int k = 0; k < pieces; ++k) {
        build(k, kDevelopmentSurface, first.data(), second.data(), c.b);
        fw::PlaneSheet* sheet = fw::AppendPlaneSheet(plane);
        if (!sheet) return fw::kExportDone;
        fw::DevelopStrip(first.data(), c.segments, 0, second.data(), c.segments, 0, sheet);
        fw::OrientSheet(sheet);
        // The sheet taken again from the result: the append may move the array.
        const int index = plane->sheets.count - 1;
        // The moves come after the orientation so that it is the final position that touches both
        // axes.
        fw::MoveToMinX(&plane->sheets.items[index], 0.0);
        fw::MoveToMinY(&plane->sheets.items[index], 0.0);
    }
    return fw::kExportDone;
}

template <typename Build>
int Mesh(const fw::CalcInput* input, fw::SpaceResult* space, OutlineForm form, PieceLayout layout,
         Build&& build) {
    const PieceCounts c = CountsOf(input, form, layout);
    const int pieces = (c.count - 1) / c.segments;
    const size_t n = size_t(c.count);
    std::vector<fw::Point3> o1(n), o2(n), i1(n), i2(n);
    for (int k = 0; k < pieces; ++k) {
        fw::SpaceBody* body = fw::AppendSpaceBody(space);
        if (!body) return fw::kExportDone;
        build(k, kOuterSurface, o1.data(), o2.data(), c.b);
        // Built with the same b as the outer surface, so that point i of both outlines can be
        // joined in the rims.
        build(k, kInnerSurface, i1.data(), i2.data(), c.b);
        // Inner wall, outer wall, rim of the first end, rim of the second end.
        const std::vector<fw::Point3>* strips[4][2] = {{&i1, &i2}, {&o1, &o2}, {&i1, &o1}, {&o2, &i2}};
        // The rims take the same arrays as the walls, so adjoining surfaces start from identical
        // edge points.
        for (auto& strip : strips) {
            fw::SpaceSurface* surface = fw::AppendSpaceSurface(body);
            if (!surface) return fw::kExportDone;
            fw::BuildStripMesh(strip[0]->data(), c.segments, 0, strip[1]->data(), c.segments, 0, surface);
        }
    }
    return fw::kExportDone;
}

}  // namespace

int DevelopPieces(const fw::CalcInput* input, fw::PlaneResult* plane, OutlineForm form, PieceLayout layout,
                  PieceBuilder build) {
    return Develop(input, plane, form, layout, [&](int k, int side, fw::Point3* a, fw::Point3* b, int n) {
        build(k, input, side, a, b, n);
    });
}

int MeshPieces(const fw::CalcInput* input, fw::SpaceResult* space, OutlineForm form, PieceLayout layout,
               PieceBuilder build) {
    return Mesh(input, space, form, layout, [&](int k, int side, fw::Point3* a, fw::Point3* b, int n) {
        build(k, input, side, a, b, n);
    });
}

int DevelopFigure(const fw::CalcInput* input, fw::PlaneResult* plane, OutlineForm form,
                  ContourBuilder build) {
    // The empty layout means one piece and factor 1, so the piece number is always 0 and is
    // dropped.
    return Develop(input, plane, form, {}, [&](int, int side, fw::Point3* a, fw::Point3* b, int n) {
        build(input, side, a, b, n);
    });
}

int MeshFigure(const fw::CalcInput* input, fw::SpaceResult* space, OutlineForm form,
               ContourBuilder build) {
    return Mesh(input, space, form, {}, [&](int, int side, fw::Point3* a, fw::Point3* b, int n) {
        build(input, side, a, b, n);
    });
}

}  // namespace fig
