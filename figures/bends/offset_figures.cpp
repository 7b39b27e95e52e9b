/*
 * Turns a figure's table row and the entered values into conditions, flat patterns and space
 * bodies. Each entry point reads the input into a view; the geometry made from it yields the cut
 * curves that the layout and mesh drivers take. Positions a row lacks read as 0, so one path
 * serves all rows.
 */
#include "offset_figures.h"

#include <algorithm>

#include "plugin_input.h"

namespace fig::bends {
OffsetView ReadView(const OffsetFigure& f, const fw::CalcInput* in) {
    OffsetView v{};
    static_cast<CurveOptions&>(v) = ReadCurveOptions(in);
    v.L0 = Param(in, f.at.overall);
    v.S = Param(in, f.at.startLength);
    v.E = Param(in, f.at.endLength);
    v.D = Param(in, f.at.diameter);
    v.e1 = Param(in, f.at.offset1);
    v.t = Param(in, f.at.thickness);
    v.e2 = Param(in, f.at.offset2);
    v.startTilt = Param(in, f.at.startTilt);
    v.endTilt = Param(in, f.at.endTilt);
    v.startTurn = Param(in, f.at.startTurn);
    v.endTurn = Param(in, f.at.endTurn);
    return v;
}

OffsetGeometry GeometryOf(const OffsetView& v) {
    // Filled by position: thickness comes before e1 here but after it in the view, and a swap of
    // two doubles would still compile.
    return {v.L0,
            v.S,
            v.E,
            v.D,
            v.t,
            v.e1,
            v.e2,
            v.startTilt * kDegree,
            v.endTilt * kDegree,
            v.startTurn * kDegree,
            v.endTurn * kDegree,
            v.seam * kDegree,
            v.reverse};
}

std::vector<PieceCurves> OffsetPieces(const OffsetGeometry& g, int side, int k) {
    std::vector<PieceCurves> pieces(kOffsetPieces);
    for (int j = 0; j < kOffsetPieces; ++j) {
        pieces[size_t(j)].first.resize(size_t(k) + 1);
        pieces[size_t(j)].last.resize(size_t(k) + 1);
        OffsetPieceCurves(g, j, side, pieces[size_t(j)].first.data(), pieces[size_t(j)].last.data(), k);
    }
    return pieces;
}

// A row without a layout flag would read 0 and get single pieces.
bool OneSheetLayout(const OffsetFigure& f, const fw::CalcInput* in) { return ParamChoice(in, f.at.layout) != 0; }



int CheckConditions(const OffsetFigure& f, fw::CalcInput* in) { return RunChecks(in, ReadView(f, in), f.conditions); }

int Develop(const OffsetFigure& f, const fw::CalcInput* in, fw::PlaneResult* plane) {
    const OffsetView v = ReadView(f, in);
    const std::vector<PieceCurves> pieces = OffsetPieces(GeometryOf(v), kDevelopmentSurface, v.k);
    return DevelopChosenLayout(plane, pieces, in, OneSheetLayout(f, in), f.at.gap);
}

int Mesh(const OffsetFigure& f, const fw::CalcInput* in, fw::SpaceResult* space) {
    const OffsetView v = ReadView(f, in);
    const OffsetGeometry g = GeometryOf(v);
    // Both walls share k and seam, so the rims join points of equal angle.
    return MeshPieces(space, OffsetPieces(g, kOuterSurface, v.k), OffsetPieces(g, kInnerSurface, v.k),
                      RimOrder::kOffset);
}

namespace offset_checks {
// Times D / 2 this is the mitre's reach along the axis. L0 = 800, S = E = 200, e1 = 300, e2 = 0
// give (500 - 400) / 300 = 1/3; with D = 300 a square end must exceed 50.
double HalfIncline(const OffsetView& v) { return std::tan(ShapeOf(GeometryOf(v)).incline / 2); }
}  // namespace offset_checks

}  // namespace fig::bends
