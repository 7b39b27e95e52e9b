#include "bend_figures.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "pieces.h"
#include "plugin_input.h"

namespace fig::bends {
namespace {

// The segment count as loops use it: 0 .. the shared bound.
int LoopSegments(int n) { return n <= 0 ? 0 : fw::ClampLoopCount(n); }

}  // namespace

BendView ReadView(const BendFigure& f, const fw::CalcInput* in) {
    BendView v{};
    static_cast<CurveOptions&>(v) = ReadCurveOptions(in);
    v.form = f.form;
    v.R = Param(in, f.at.radius);
    v.D = Param(in, f.at.diameter);
    v.startD = f.at.startDiameter >= 0 ? Param(in, f.at.startDiameter) : v.D;
    v.t = Param(in, f.at.thickness);
    v.angle = Param(in, f.at.angle);
    v.n = ParamInt(in, f.at.segments);
    if (f.segmentCap > 0) v.n = std::min(v.n, f.segmentCap);
    v.S = Param(in, f.at.startLength);
    v.E = Param(in, f.at.endLength);
    v.startTilt = Param(in, f.at.startTilt);
    v.endTilt = Param(in, f.at.endTilt);
    v.startTurn = Param(in, f.at.startTurn);
    v.endTurn = Param(in, f.at.endTurn);
    v.allowance = Param(in, f.at.allowance);
    return v;
}

BendGeometry GeometryOf(const BendView& v) {
    BendGeometry g{};
    g.startDiameter = v.startD;
    g.endDiameter = v.D;
    g.thickness = v.t;
    g.seam = v.seam * kDegree;
    g.reverse = v.reverse;
    switch (v.form) {
        case BendForm::kRightElbow:
            // One joint at 45 degrees between axes that meet at the origin.
            // Piece 1's end tilt is entered turning the other way round.
            g.angle = kPi / 2;
            g.startLength = v.S;
            g.endLength = v.E;
            g.startTilt = v.startTilt * kDegree;
            g.endTilt = -v.endTilt * kDegree;
            g.startTurn = v.startTurn * kDegree;
            g.endTurn = v.endTurn * kDegree;
            break;
        case BendForm::kInclinedElbow: {
            // The pipe turns by 2 gamma at the joint and by pi/4 - gamma at
            // each end plane; the end planes lie 2 R tan gamma plus a share
            // of the wall radius out along the axes.
            const double gamma = v.angle * kPi / 720;
            const double endTurn = kPi / 4 - gamma;
            g.angle = 2 * gamma;
            g.startLength = g.endLength = 2 * v.R * std::tan(gamma);
            g.lengthPerRadius = std::tan(endTurn) - std::tan(gamma);
            g.startTilt = g.endTilt = endTurn;
            g.frameTurn = endTurn;
            break;
        }
        case BendForm::kSegmented:
        case BendForm::kReducing:
            g.radius = v.R;
            g.angle = v.angle * kDegree;
            g.segments = LoopSegments(v.n);
            g.startLength = v.S;
            g.endLength = v.E;
            g.startTilt = v.startTilt * kDegree;
            g.endTilt = v.endTilt * kDegree;
            g.startTurn = v.startTurn * kDegree;
            g.endTurn = v.endTurn * kDegree;
            g.aboutY = v.form == BendForm::kReducing;
            break;
    }
    return g;
}

std::vector<int> LayoutOrder(const BendView& v) {
    std::vector<int> order(size_t(PieceCount(GeometryOf(v))));
    std::iota(order.begin(), order.end(), 0);
    // The reducing bend lays its pieces out from the end piece back.
    if (v.form == BendForm::kReducing) std::reverse(order.begin(), order.end());
    return order;
}

std::vector<int> BodyOrder(const BendView& v) {
    std::vector<int> order(size_t(PieceCount(GeometryOf(v))));
    std::iota(order.begin(), order.end(), 0);
    if (v.form == BendForm::kRightElbow || v.form == BendForm::kInclinedElbow) std::reverse(order.begin(), order.end());
    return order;
}

std::vector<PieceCurves> BendPieces(const BendGeometry& g, std::span<const int> order, int side, int k) {
    std::vector<PieceCurves> pieces(order.size());
    const GeneratorAngles angles(g, k);
    // Each piece fills its own curves: many steps side by side.
    const auto count = int64_t(order.size());
    ForPieces(count, count * std::max(k, 0), [&](int64_t begin, int64_t end) {
        for (auto j = size_t(begin); j < size_t(end); ++j) {
            pieces[j].first.resize(size_t(k) + 1);
            pieces[j].last.resize(size_t(k) + 1);
            BendPieceCurves(g, angles, order[j], side, pieces[j].first.data(), pieces[j].last.data(), k);
        }
    });
    return pieces;
}

bool OneSheetLayout(const BendFigure& f, const fw::CalcInput* in) {
    return f.at.layout >= 0 && ParamChoice(in, f.at.layout) != 0;
}

int JointCount(const BendFigure& f, const fw::CalcInput* in) {
    return PieceCount(GeometryOf(ReadView(f, in))) - 1;
}



int CheckConditions(const BendFigure& f, fw::CalcInput* in) { return RunChecks(in, ReadView(f, in), f.conditions); }

int Develop(const BendFigure& f, const fw::CalcInput* in, fw::PlaneResult* plane) {
    const BendView v = ReadView(f, in);
    const std::vector<int> order = LayoutOrder(v);
    const std::vector<PieceCurves> pieces = BendPieces(GeometryOf(v), order, kDevelopmentSurface, v.k);
    if (v.form == BendForm::kReducing) return DevelopNestedPieces(plane, pieces);
    if (f.at.allowance >= 0) return DevelopWithJointAllowance(plane, pieces, checks::Allowance(v), v.allowance);
    return DevelopChosenLayout(plane, pieces, in, OneSheetLayout(f, in), f.at.gap);
}

int Mesh(const BendFigure& f, const fw::CalcInput* in, fw::SpaceResult* space) {
    const BendView v = ReadView(f, in);
    const BendGeometry g = GeometryOf(v);
    const std::vector<int> order = BodyOrder(v);
    return MeshPieces(space, BendPieces(g, order, kOuterSurface, v.k), BendPieces(g, order, kInnerSurface, v.k),
                      RimOrder::kBend);
}

void ReducingBendLineContours(const BendFigure& f, int32_t sheet, const fw::CalcInput* in, fw::Point3** first,
                              fw::Point3** second, int m) {
    if (!first || !second || !*first || !*second || m < 0) return;
    const BendGeometry g = GeometryOf(ReadView(f, in));
    BendPieceCurves(g, g.segments + 1 - sheet, kDevelopmentSurface, *first, *second, m + 1);
}

double BendValueByFormula(int32_t /*line*/, int32_t lineCount) { return 180.0 - 360.0 / (lineCount + 1.0); }

namespace checks {

double HalfSegment(const BendView& v) {
    return v.angle * kPi / (360.0 * (v.n + 1.0));
}

bool EndClear(const BendView& v, double l, double tilt) {
    // In the piece's own frame the joint lies at tan(beta) (R + r sin w)
    // from the bend's start plane and the cut end at l + tan(tilt) r sin w
    // the other way: the end stays clear on both sides of the pipe when l
    // exceeds |tan tilt + tan beta| r - R tan beta.
    const double tb = std::tan(HalfSegment(v));
    return l > std::fabs(std::tan(tilt * kDegree) + tb) * v.D / 2 - v.R * tb;
}

double Allowance(const BendView& v) { return std::tan(0.5235987755982988) * std::min(v.allowance, 8.0); }

}  // namespace checks
}  // namespace fig::bends

namespace fig::bends {

int RunBendTechnology(const tech::TechnologyVariant& oneSheetPass, const tech::TechnologyVariant& piecesPass,
                      bool oneSheet, fw::CalcInput* input, fw::PlaneResult* plane, fw::TechResult* result) {
    if (oneSheet) return tech::RunPlaneTechnology(oneSheetPass, input, plane, result);
    tech::RunPlaneTechnology(piecesPass, input, plane, result);
    return tech::SheetsEnlarged(piecesPass, input) ? 0 : 1;
}

}  // namespace fig::bends
