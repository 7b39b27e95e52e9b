// The three-part form (091000, 091100): a trough-like band and two flat side
// pieces.
//
// In the x-z plane (circle centre at the origin) the band runs from a top
// corner down a tangent to the circle, round its lower arc and up the other
// tangent; the front piece closes the front down to the lower arc, the back
// piece the back down to the upper arc.
#pragma once

#include <array>
#include <cstdint>

#include "calc_input.h"
#include "figures/common/conditions.h"
#include "figure_input.h"
#include "records.h"
#include "technology_pass.h"

namespace fig::special {

struct ThreePartPositions {
    int8_t height = 0;     // H: top edge above the lowest point of the circle
    int8_t width = 1;      // W: distance of the two top corners
    int8_t diameter = 2;   // D
    int8_t thickness = 3;  // t
    int8_t length = 4;     // Lt: length along y at the top edge
    int8_t frontInset = 5; // f: inset of the front face at the circle's centre height
    int8_t backInset = 6;  // g: the same of the back face (091100)
};
inline constexpr ThreePartPositions kThreePart{};

struct ThreePartConditionValues {
    double H, W, D, t, L, f, g;
};
using ThreePartCheck = Check<ThreePartConditionValues>;

inline constexpr std::array<ThreePartCheck, 11> kThreePartChecks{{
    {"height", [](const ThreePartConditionValues& v) { return v.H > 0; }},
    {"length", [](const ThreePartConditionValues& v) { return v.L > 0; }},
    {"width", [](const ThreePartConditionValues& v) { return v.W > 0; }},
    {"diameter", [](const ThreePartConditionValues& v) { return v.D > 0; }},
    {"thickness", [](const ThreePartConditionValues& v) { return v.t > 0; }},
    {"heightwall", [](const ThreePartConditionValues& v) { return v.H > v.t; }},
    {"lengthwall", [](const ThreePartConditionValues& v) { return v.L > 2 * v.t; }},
    {"widthwall", [](const ThreePartConditionValues& v) { return v.W > 2 * v.t; }},
    {"heightdiameter", [](const ThreePartConditionValues& v) { return v.H > v.D; }},
    // The faces must not meet above the circle's lowest point (untested at
    // H = 0, which the first condition excludes).
    {"faces", [](const ThreePartConditionValues& v) { return v.H != 0 && v.f + v.g < v.L - v.L * (v.D / 2) / v.H; }},
    // The side pieces' circle and the band's inner one have the diameter
    // D - 2t: it must be positive.
    {"diameterwall", [](const ThreePartConditionValues& v) { return v.D > 2 * v.t; }},
}};

struct ThreePartFigure {
    const char* code;
    bool backInclined;  // the back face leans inwards by g (091100), else vertical
    ThreePartPositions at;
    Checks<ThreePartConditionValues> conditions;
    const tech::TechnologyVariant& variant;
    // The most steps along each arc (divided by four): 40000 calculate in
    // about 1.1 s within 680 MB with every switch on (count bench on the
    // loaded machine; 64000 took 1.6 s and 985 MB, 100000 2.6 to 2.8 s and
    // 1.5 GB).
    int32_t divisionsBound;
};

// The positions the figure reads, by the names of its data table.
std::vector<NamedPosition> ParameterNames(const ThreePartFigure& figure);

enum class SidePiece { kFront, kBack };

// Fills q + 3 points per array: the first top corner, the lower arc (q
// steps from the left tangent point to the right one), the second top
// corner; the first array on the front face, the second on the back face.
void BuildBandContours(const ThreePartFigure& figure, const fw::CalcInput* input, int side,
                       fw::Point3* front, fw::Point3* back, int q);
// Fills q + 1 points per array: the piece's top edge and its arc, paired
// along rays from the tangents' crossing point.
void BuildSidePieceContours(const ThreePartFigure& figure, const fw::CalcInput* input, int side,
                            fw::Point3* top, fw::Point3* arc, int q, SidePiece piece);

int CheckThreePart(const ThreePartFigure& figure, fw::CalcInput* input);
// Three sheets: back piece, front piece, band.
int DevelopThreePart(const ThreePartFigure& figure, fw::CalcInput* input, fw::PlaneResult* plane);
// Three bodies: back piece, front piece, band.
int MeshThreePart(const ThreePartFigure& figure, fw::CalcInput* input, fw::SpaceResult* space);

}  // namespace fig::special
