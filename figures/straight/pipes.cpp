#include "pipes.h"

#include <cmath>

#include "orient.h"
#include "plugin_input.h"

namespace fig {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180.0;

double Param(const fw::CalcInput* in, int8_t at) { return at < 0 ? 0.0 : fw::ParamValue(in, at); }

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

// Cross-section points (z = 0) of the section in outline order; the
// arrays hold PointCount(form, b) points.
void RoundSection(const SectionSize& s, double seam, int m, fw::Point3* p) {
    const double ax = s.xs / 2, ay = s.ys / 2;
    for (int i = 0; i <= m; ++i) {
        const double phi = (m > 0 ? 2 * kPi * i / m : 0.0) - kPi + seam;
        p[i] = {ax * std::cos(phi), ay * std::sin(phi), 0.0};
    }
    // The last point closes the outline on the seam exactly.
    if (m > 0) p[m] = p[0];
}

void RectangleSection(const SectionSize& s, int b, fw::Point3* p) {
    const double hx = s.xs / 2, hy = s.ys / 2, r = s.r;
    int i = 0;
    auto put = [&](double x, double y) { p[i++] = {x, y, 0.0}; };
    auto arc = [&](int j) { return b > 0 ? j * (kPi / 2) / b : 0.0; };
    put(-hx, 0);
    for (int j = 0; j <= b; ++j) put(-hx + r - r * std::cos(arc(j)), -hy + r - r * std::sin(arc(j)));
    put(0, -hy);
    for (int j = 0; j <= b; ++j) put(hx - r + r * std::sin(arc(j)), -hy + r - r * std::cos(arc(j)));
    put(hx, 0);
    for (int j = 0; j <= b; ++j) put(hx - r + r * std::cos(arc(j)), hy - r + r * std::sin(arc(j)));
    put(0, hy);
    for (int j = 0; j <= b; ++j) put(-hx + r - r * std::sin(arc(j)), hy - r + r * std::cos(arc(j)));
    put(-hx, 0);
}

void OblongSection(const SectionSize& s, double length, double width, int b, fw::Point3* p) {
    const double rs = s.ys / 2;
    // The straight sides keep their length A - B on every surface.
    const double e = (length - width) / 2;
    int i = 0;
    auto put = [&](double x, double y) { p[i++] = {x, y, 0.0}; };
    auto step = [&](int j) { return b > 0 ? j * kPi / b : 0.0; };
    put(0, -rs);
    for (int j = 0; j <= b; ++j) put(e + rs * std::cos(step(j) - kPi / 2), rs * std::sin(step(j) - kPi / 2));
    put(0, rs);
    for (int j = 0; j <= b; ++j) put(-e + rs * std::cos(step(j) + kPi / 2), rs * std::sin(step(j) + kPi / 2));
    put(0, -rs);
}

// Height of an end plane over the point (x, y): inclined by `incline`
// degrees, falling in the direction turned by `turn` degrees about the axis.
double PlaneHeight(double incline, double turn, double x, double y) {
    const double g = turn * kDegree;
    return std::tan(incline * kDegree) * (x * std::cos(g) + y * std::sin(g));
}

}  // namespace

int PipeParameterCount(const PipeFigure& f) {
    int n = 0;
    for (int8_t at : {f.at.length, f.at.sizeX, f.at.sizeY, f.at.thickness, f.at.radius, f.at.fibre,
                      f.at.offsetX, f.at.offsetY, f.at.incline2, f.at.incline1, f.at.turn2,
                      f.at.turn1})
        if (at + 1 > n) n = at + 1;
    return n;
}

void BuildPipeContours(const PipeFigure& f, const fw::CalcInput* in, int side, fw::Point3* first,
                       fw::Point3* second, int b) {
    const OutlineForm form = FormOf(f.section);
    const int count = PointCount(form, b);
    if (!first || !second || b < 0 || count < 1) return;
    const SectionSize size = SizeFor(f, in, side);
    switch (form) {
        case OutlineForm::kRound:
            RoundSection(size, f.seamAngle ? fw::OptionValue(in, kOptionSeamAngle) * kDegree : 0.0, b,
                         first);
            break;
        case OutlineForm::kRectangle:
            RectangleSection(size, b, first);
            break;
        case OutlineForm::kOblong:
            OblongSection(size, Param(in, f.at.sizeX), Param(in, f.at.sizeY), b, first);
            break;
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
    if (side == kDevelopmentSurface && fw::OptionChoice(in, kOptionOuterSurface) == 1) {
        fw::ReversePoints(first, count);
        fw::ReversePoints(second, count);
    }
}

namespace {

// The simple conditions of each section, in their fixed order; the first
// (L > 0) is shared by all.
int SimpleConditions(const PipeFigure& f, const fw::CalcInput* in, bool* holds) {
    const double L = Param(in, f.at.length);
    const double x = Param(in, f.at.sizeX), y = Param(in, f.at.sizeY);
    const double t = Param(in, f.at.thickness), r = Param(in, f.at.radius);
    int k = 0;
    holds[k++] = L > 0;
    switch (f.section) {
        case Section::kRound:
            holds[k++] = x > 0;
            holds[k++] = t > 0;
            holds[k++] = x > 2 * t;
            break;
        case Section::kElliptic:
            holds[k++] = x > 0;
            holds[k++] = y > 0;
            holds[k++] = t > 0;
            holds[k++] = x > 2 * t;
            holds[k++] = y > 2 * t;
            break;
        case Section::kRectFolded:
            holds[k++] = t > 0;
            holds[k++] = y > 0;
            holds[k++] = x > 0;
            holds[k++] = y > 2 * t;
            holds[k++] = x > 2 * t;
            break;
        case Section::kRectRadius:
            holds[k++] = r >= 0;
            holds[k++] = t > 0;
            holds[k++] = y > 0;
            holds[k++] = x > 0;
            holds[k++] = y > 2 * (r + t);
            holds[k++] = x > 2 * (r + t);
            break;
        case Section::kOblong:
            holds[k++] = t > 0;
            holds[k++] = x > 0;
            holds[k++] = y > 0;
            holds[k++] = x > 2 * t;
            holds[k++] = y > 2 * t;
            holds[k++] = x > y;
            break;
    }
    return k;
}

bool Inclined(const PipeFigure& f) { return f.ends == Ends::kInclined || f.ends == Ends::kTurned; }

}  // namespace

int PipeConditionCount(const PipeFigure& f) {
    bool holds[8];
    return SimpleConditions(f, nullptr, holds) + (Inclined(f) ? 5 : 0);
}

int CheckPipeConditions(const PipeFigure& f, fw::CalcInput* in) {
    fw::ClearConditions(in);
    bool holds[8];
    const int simple = SimpleConditions(f, in, holds);
    bool all = true;
    int k = 0;
    for (; k < simple; ++k) all = fw::SetCondition(in, k, holds[k]) && all;
    if (!Inclined(f)) return all ? 1 : 0;

    const double b2 = Param(in, f.at.incline2), b1 = Param(in, f.at.incline1);
    all = fw::SetCondition(in, k++, b2 > -90) && all;
    all = fw::SetCondition(in, k++, b2 < 90) && all;
    all = fw::SetCondition(in, k++, b1 > -90) && all;
    if (!fw::SetCondition(in, k++, b1 < 90)) return 0;
    // The ends must not cross; tested only when everything else holds.
    if (!all) return 0;
    bool apart;
    if (f.ends == Ends::kInclined) {
        // The end planes meet at x = -L / (tan b1 + tan b2): outside the
        // outer section when L > |tan b2 + tan b1| times half its x extent.
        const double L = Param(in, f.at.length);
        apart = L > std::fabs(std::tan(b2 * kDegree) + std::tan(b1 * kDegree)) *
                        Param(in, f.at.sizeX) / 2;
    } else {
        apart = EndsApart(in, FormOf(f.section), [&](int side, fw::Point3* a, fw::Point3* c, int b) {
            BuildPipeContours(f, in, side, a, c, b);
        });
    }
    return fw::SetCondition(in, k, apart) ? 1 : 0;
}

}  // namespace fig
