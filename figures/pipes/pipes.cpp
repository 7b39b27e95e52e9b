#include "pipes.h"

#include <cmath>

#include "figure_input.h"
#include "pieces.h"
#include "plugin_input.h"

namespace fig::pipes {
namespace {

// Size of the cross-section on one surface: extents along x and y, corner
// radius (rectangles) and the half axes of rounds and ellipses.
struct SectionSize {
    double xs;
    double ys;
    double r;
};

SectionSize SizeFor(const PipeFigure& f, const fw::CalcInput* in, int side) {
    const double x = Param(in, f.at.sizeX);
    const double y = Param(in, f.at.sizeY);
    const double t = Param(in, f.at.thickness);
    switch (f.section) {
        case Section::kRound:
        case Section::kElliptic:
        case Section::kOblong: {
            // The given sizes are outer sizes; the development surface lies
            // half a wall inside them, the inner surface a whole wall.
            const double inset = side > 0 ? 0.0 : side == 0 ? t : 2 * t;
            return {x - inset, y - inset, 0.0};
        }
        case Section::kRectFolded:
            if (side == kOuterSurface) return {x, y, t};
            if (side == kInnerSurface) return {x - 2 * t, y - 2 * t, 0.0};
            if (side == kDevelopmentSurface) {
                switch (fw::ParamChoice(in, f.at.fibre)) {
                    case 0: return {x - 2 * t, y - 2 * t, 0.0};
                    case 1: return {x - t, y - t, t / 2};
                    case 2: return {x, y, t};
                    default: return {x, y, 0.0};
                }
            }
            return {x, y, 0.0};
        case Section::kRectRadius: {
            const double r = Param(in, f.at.radius);
            if (side == kOuterSurface) return {x, y, r + t};
            if (side == kInnerSurface) return {x - 2 * t, y - 2 * t, r};
            if (side == kDevelopmentSurface) return {x - t, y - t, r + t / 2};
            return {x, y, 0.0};
        }
    }
    return {x, y, 0.0};
}

// Height of an end plane over the point (x, y): inclined by `incline`
// degrees, falling in the direction turned by `turn` degrees about the axis.
double PlaneHeight(double incline, double turn, double x, double y) {
    const double g = turn * kDegree;
    return std::tan(incline * kDegree) * (x * std::cos(g) + y * std::sin(g));
}

}  // namespace

void BuildPipeContours(const PipeFigure& f, const fw::CalcInput* in, int side, fw::Point3* first,
                       fw::Point3* second, int b) {
    const OutlineForm form = FormOf(f.section);
    const int count = PointCount(form, b);
    if (!first || !second || b < 0 || count < 1) return;
    const SectionSize size = SizeFor(f, in, side);
    switch (form) {
        case OutlineForm::kRound:
            EllipseRing(size.xs / 2, size.ys / 2, f.seamAngle ? fw::OptionValue(in, kOptionSeamAngle) * kDegree : 0.0,
                        b, first);
            break;
        case OutlineForm::kRectangle: {
            const double rho[4] = {size.r, size.r, size.r, size.r};
            RoundedRectangleRing(size.xs / 2, size.ys / 2, rho, b, RingStart::kMinusX, ArcForm::kCentred, first);
            break;
        }
        case OutlineForm::kOblong: {
            // The straight sides keep their length A - B on every surface.
            const double e = (Param(in, f.at.sizeX) - Param(in, f.at.sizeY)) / 2;
            int i = 0;
            OblongRing(e, size.ys / 2, b, [&](double x, double y, double) { first[i++] = {x, y, 0.0}; });
            break;
        }
        case OutlineForm::kChamfered:  // no pipe section has chamfered corners (FormOf)
            return;
    }
    const double length = Param(in, f.at.length);
    const double ex = Param(in, f.at.offsetX), ey = Param(in, f.at.offsetY);
    const double b2 = Param(in, f.at.incline2), b1 = Param(in, f.at.incline1);
    const double g2 = Param(in, f.at.turn2), g1 = Param(in, f.at.turn1);
    for (int i = 0; i < count; ++i) {
        const double x = first[i].x, y = first[i].y;
        switch (f.ends) {
            case Ends::kSquare:
            case Ends::kOffset:
                first[i].z = 0.0;
                second[i] = {x + ex, y + ey, length};
                break;
            case Ends::kInclined:
            case Ends::kTurned:
                // Without turn angles the planes fall along x.
                first[i].z = -PlaneHeight(b1, g1, x, y);
                second[i] = {x, y, length + PlaneHeight(b2, g2, x, y)};
                break;
        }
    }
    ApplyDevelopmentFace(in, side, first, second, count);
}

// The end planes meet at x = -L / (tan b1 + tan b2): outside the outer
// section when L > |tan b2 + tan b1| times half its x extent.
bool EndsApartClosed(const PipeConditionValues& v) {
    return v.L > std::fabs(std::tan(v.b2 * kDegree) + std::tan(v.b1 * kDegree)) * v.x / 2;
}

bool EndsApartContour(const PipeConditionValues& v) {
    return EndsApart(v.input, FormOf(v.figure->section), [&](int side, fw::Point3* a, fw::Point3* c, int b) {
        BuildPipeContours(*v.figure, v.input, side, a, c, b);
    });
}

int CheckPipeConditions(const PipeFigure& f, fw::CalcInput* in) {
    const PipeConditionValues v{&f,
                       in,
                       Param(in, f.at.length),
                       Param(in, f.at.sizeX),
                       Param(in, f.at.sizeY),
                       Param(in, f.at.thickness),
                       Param(in, f.at.radius),
                       Param(in, f.at.incline2),
                       Param(in, f.at.incline1)};
    return RunChecks(in, v, f.conditions);
}

}  // namespace fig::pipes
